#include "app/common/logic/ProgramOptions.h"

int HandleProgramOptions(const ProgramOptionsInfo_S& info, const std::vector<std::string>& args, FILE* out,
                         FILE* err) {
    // An unknown option is reported even when --help comes first: a script that passes a typo
    // learns of it from the exit code.
    for (const std::string& arg : args) {
        if (arg.empty() || arg[0] != '-' || arg == "--help" || arg == "--version") continue;
        if (info.isOwnOption && info.isOwnOption(arg)) continue;
        std::fprintf(err, "%s: unknown option \"%s\"\nTry \"%s --help\".\n", info.name, arg.c_str(), info.name);
        return 2;
    }
    for (const std::string& arg : args) {
        if (arg == "--help") {
            std::fprintf(out, "Usage: %s", info.usage);
            return 0;
        }
        if (arg == "--version") {
            std::fprintf(out, "%s %s\n", info.name, kRavletVersion);
            return 0;
        }
    }
    return -1;
}
