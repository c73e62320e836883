#pragma once
#include <functional>

// The start every window benchmark shares: takes --drinks=N from the
// arguments (else `drinks`), writes a synthetic database of that many drinks
// and `ingredients` ingredients into a temporary program folder (in a child
// process, so the generator's memory stays out of the figures), starts an
// offscreen application with scripted message boxes, lets `setUp` register
// windows and install further scripts, runs the benchmarks and unloads every
// window. Returns the program's exit code.
int RunWindowBenchmarks(int argc, char** argv, const char* name, int& drinks, int ingredients,
                        const std::function<void()>& setUp);
