// The options every program here answers before it starts anything (no display, no window, no
// settings or folders touched):
//   --help     prints the usage to standard output, exit code 0;
//   --version  prints "NAME VERSION" to standard output, exit code 0;
//   any other argument that starts with "-" and is not one of the program's own options is an
//   error on standard error ("NAME: unknown option ..." and a hint to --help), exit code 2.
// Arguments that do not start with "-" are left to the program.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The version both programs show.
inline constexpr const char* kRavletVersion = "1.2";

struct ProgramOptionsInfo_S {
    const char* name;   // the executable's name, "ravlet"
    const char* usage;  // the lines after "Usage: ", ending with "\n"
    // True when arg is one of the program's own options (its value is checked by the program).
    std::function<bool(const std::string& arg)> isOwnOption;
};

// -1 when the program goes on; otherwise the exit code, after the text was written.
int HandleProgramOptions(const ProgramOptionsInfo_S& info, const std::vector<std::string>& args, FILE* out,
                         FILE* err);
