/*
 * Runs the registered benchmark command named by the first argument. It passes the remaining
 * arguments to that command as strings and returns the command's result. With no argument, or a
 * name that matches no command, it prints the usage of every registered command and returns 2.
 */
#include <cstdio>
#include <cstring>

#include "bench/benchCommand.h"

namespace {

std::vector<benchCommand_S>& commands() {
    // A function-local static is constructed on its first call, so benchRegister can fill the list
    // even when it runs before main.
    static std::vector<benchCommand_S> list;
    return list;
}

void usage() {
    std::fprintf(stderr, "usage: ravlet-bench COMMAND ARGS...\n");
    for (const auto& c : commands()) std::fprintf(stderr, "  %s %s\n", c.name, c.usage);
}

}  // namespace

bool benchRegister(const benchCommand_S& command) {
    commands().push_back(command);
    return true;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        usage();
        return 2;
    }
    for (const auto& c : commands()) {
        if (std::strcmp(c.name, argv[1]) == 0) return c.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "ravlet-bench: unknown command \"%s\"\n", argv[1]);
    usage();
    return 2;
}
