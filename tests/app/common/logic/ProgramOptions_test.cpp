/*
 * Checks the return codes of HandleProgramOptions. It gives -1 with no output when every argument
 * is the program's own, and 0 after printing usage for --help or the version for --version, where
 * the first of the two answers. Any unknown option gives 2 with a message on the error stream,
 * even after --help.
 */
#include "app/common/logic/ProgramOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs the options on args; out and err get what was written.
int run(const std::vector<std::string>& args, std::string& out, std::string& err) {
    // The program's own arguments are those starting with "--size="; rfind at position 0 tests for
    // that prefix, so a bare "--size" counts as unknown.
    const ProgramOptionsInfo_S info{"prog", "prog [--size=N] FILE\n",
                                    [](const std::string& arg) { return arg.rfind("--size=", 0) == 0; }};
    FILE* o = std::tmpfile();
    FILE* e = std::tmpfile();
    const int code = HandleProgramOptions(info, args, o, e);
    for (auto [file, text] : {std::pair{o, &out}, std::pair{e, &err}}) {
        // Each temporary file is rewound so that what was written can be read back, and is then
        // closed.
        std::rewind(file);
        text->clear();
        for (int c; (c = std::fgetc(file)) != EOF;) text->push_back(char(c));
        std::fclose(file);
    }
    return code;
}

TEST(ProgramOptions, HelpVersionAndUnknownOptions) {
    struct case_S {
        std::vector<std::string> args;
        int code;
        const char* out;
        const char* err;
    };
    const std::vector<case_S> cases = {
        {{}, -1, "", ""},
        {{"map.bwm", "--size=3"}, -1, "", ""},  // the program's own arguments pass
        {{"--help"}, 0, "Usage: prog [--size=N] FILE\n", ""},
        {{"--size=3", "--version"}, 0, "prog 1.2\n", ""},
        {{"--version", "--help"}, 0, "prog 1.2\n", ""},  // the first one answers
        {{"--bogus"}, 2, "", "prog: unknown option \"--bogus\"\nTry \"prog --help\".\n"},
        {{"--help", "-x"}, 2, "", "prog: unknown option \"-x\"\nTry \"prog --help\".\n"},
        {{"--size"}, 2, "", "prog: unknown option \"--size\"\nTry \"prog --help\".\n"},
    };
    for (const case_S& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string out, err;
        EXPECT_EQ(c.code, run(c.args, out, err));
        EXPECT_EQ(c.out, out);
        EXPECT_EQ(c.err, err);
    }
}

}  // namespace
