/*
 * Formats a fatal message to standard output and ends the process with exit code 1. Assertion
 * failures take the same path.
 */
#include "base/vusys/vuFatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

void vuFatalError(const char* format, ...) {
    std::string message(1024, '\0');
    va_list args;
    va_start(args, format);
    va_list again;
    // vsnprintf consumes its va_list, so the second attempt needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(message.data(), message.size(), format, args);
    va_end(args);
    // Up to 1023 characters fit the first try. For a longer message, n is the needed length, and
    // the buffer grows to n + 1 for a second pass.
    if (n >= static_cast<int>(message.size())) {
        message.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(message.data(), message.size(), format, again);
    }
    va_end(again);
    // The string is trimmed to the exact length. A negative n, which means a formatting error,
    // leaves an empty message.
    message.resize(n < 0 ? 0 : static_cast<size_t>(n));
    std::fputs(message.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::exit(1);
}

void vuAssertFailed(const char* file, int line) {
    if (file) vuFatalError("Assertion failed in file %s, line %d.\n", file, line);
    // This is reached only when file is null, because the call above never returns.
    vuFatalError("Assertion failed.\n");
}
