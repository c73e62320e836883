#pragma once
#include <QString>

// Writes a new drink database at `path` (replacing any file there) with
// `drinks` drinks of `linesPerDrink` recipe lines each, drawn from
// `ingredients` ingredients, the 25 glass types and the Settings row. The same
// arguments give the same rows (with the same C++ standard library).
//
// Drink names are stored encoded and upper case, unique through a six-digit
// number ("KQT DRINK 000123"), and start with every letter A-Z and, for about
// one drink in twenty, a digit. About 30% of the ingredients are in stock and
// 25% non-alcoholic; the drinks' cached flags are all False. Every drink's
// directions hold "ice"; only every 10,000th drink's hold "absinthe".
void BuildSyntheticDatabase(const QString& path, const QString& password, int drinks, int ingredients,
                            int linesPerDrink, unsigned seed);

// The same, written by a child process, so that the generator's large page
// cache stays out of the measuring process's memory. False when it failed.
bool BuildSyntheticDatabaseApart(const QString& path, const QString& password, int drinks, int ingredients,
                                 int linesPerDrink, unsigned seed);

// Takes "--drinks=N" out of the arguments (before the benchmark library
// sees them); `fallback` when it is not given.
int TakeDrinksArgument(int& argc, char** argv, int fallback);
