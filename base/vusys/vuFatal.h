// Fatal errors and assertions: the message and a line break go to standard output, which is
// flushed, and the process ends with exit code 1. Nothing is saved.
#pragma once

[[noreturn]] void vuFatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "Assertion failed in file %s, line %d.\n", or "Assertion failed.\n" without a file.
[[noreturn]] void vuAssertFailed(const char* file, int line);

#define VU_ASSERT(cond) ((cond) ? (void)0 : vuAssertFailed(__FILE__, __LINE__))
