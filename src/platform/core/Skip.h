#pragma once
#include <exception>

// Runs one statement and swallows its failure: for the few places where a
// failing statement is to be skipped and the procedure goes on.
template <class F>
void SkipOnFailure(F&& statement) {
    try {
        statement();
    } catch (...) {
    }
}
