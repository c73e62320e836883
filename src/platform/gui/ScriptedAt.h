#pragma once
#include <QString>

// Where a test queued a scripted answer, so that one left unused is named.
// The scripts take it as trailing default arguments, which both compilers
// fill with the caller's file and line.
#define POURWISE_SCRIPTED_AT const char *file = __builtin_FILE(), int line = __builtin_LINE()

// "FileTests.cpp:12"
QString ScriptedAt(const char* file, int line);
