/*
 * Tests that HhLauncher_C either starts its handler once with exactly two arguments, "xdg-open"
 * and the target, or refuses with an error and starts nothing. The first test gives the launcher a
 * function that only records each argument vector, and runs a table of URLs, files and numbers to
 * dial through it. The second test uses the default launcher. A script named xdg-open is put first
 * on PATH, and the test checks that Dial runs it with the encoded tel URI and that no shell reads
 * the number. It then checks that HhSpawnDetached fails for a program that cannot be found.
 */
#include "app/handheld/platform/HhLauncher.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/testFolder.h"

namespace {

// One row of the table: kind chooses OpenUrl, OpenFile or Dial, and why labels the row in failure
// output.
struct launchCase {
    enum kind_E { url, file, dial } kind;
    std::u16string target;
    const char* argument;  // what the handler gets; null: refused
    const char* why;
};

// Rules 1 to 3: one argument vector, the target whole in one element, or a refusal.
TEST(HhLauncher, HandlerGetsOneArgumentOrNothing) {
    std::vector<std::vector<std::string>> started;
    // Nothing is started here: each vector is stored, and returning true reports the start as
    // done. The string parameter is left untouched.
    const HhLauncher_C launcher([&](const std::vector<std::string>& argv, std::string&) {
        started.push_back(argv);
        return true;
    });
    for (const launchCase& c : {
             // The blank and the semicolon survive because the URL travels as one vector element
             // and no shell splits it.
             launchCase{launchCase::url, u"https://example.org/a b?x=1;y", "https://example.org/a b?x=1;y", "kept whole"},
             launchCase{launchCase::url, u"mailto:a@b.c", "mailto:a@b.c", "any scheme"},
             launchCase{launchCase::url, u"--help", nullptr, "would read as an option"},
             launchCase{launchCase::url, u"www.example.org", nullptr, "no scheme"},
             launchCase{launchCase::url, u"", nullptr, "empty"},
             launchCase{launchCase::url, u"https://example.org/\nX-Header: 1", nullptr, "a line break"},
             launchCase{launchCase::url, u"https://example.org/\u0085a", nullptr, "a C1 control"},
             launchCase{launchCase::url, u"https://example.org/\x7f", nullptr, "DEL"},
             launchCase{launchCase::file, u"/cards/Tour/attachfile/a\tb.pdf", nullptr, "a tab in a file name"},
             launchCase{launchCase::file, u"/cards/Tour/attachfile/a $(rm -rf ~).pdf", "/cards/Tour/attachfile/a $(rm -rf ~).pdf",
                        "shell characters stay plain text"},
             launchCase{launchCase::file, u"attachfile/a.pdf", nullptr, "relative: would depend on the current folder"},
             launchCase{launchCase::file, u"-rf", nullptr, "an option"},
             launchCase{launchCase::dial, u"+1 (555) 123-4567", "tel:+1(555)123-4567", "blanks dropped, separators kept"},
             launchCase{launchCase::dial, u"555;reboot", "tel:555%3B%72%65%62%6F%6F%74", "other characters percent-encoded"},
             launchCase{launchCase::dial, u"*31#555", "tel:*31%23555", "star stays; hash would end the URI"},
             launchCase{launchCase::dial, u"n/a", nullptr, "no digit: nothing to dial"},
         }) {
        SCOPED_TRACE(c.why);
        // Cleared per row so the checks below see only this row's starts.
        started.clear();
        std::string error;
        bool ok = false;
        switch (c.kind) {
            case launchCase::url: ok = launcher.OpenUrl(c.target, error); break;
            case launchCase::file: ok = launcher.OpenFile(c.target, error); break;
            case launchCase::dial: ok = launcher.Dial(c.target, error); break;
        }
        // An accepted row must give exactly one start with exactly two elements. A refused row
        // must give no start and a non-empty error.
        if (c.argument) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ((std::vector<std::vector<std::string>>{{"xdg-open", c.argument}}), started);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(started.empty());
        }
    }
}

// Rule 4 with a real process: a stand-in handler on PATH records its arguments.
TEST(HhLauncher, RealHandlerRunsDetachedWithTheArgumentVector) {
    testFolder_C t("launcher");
    const std::string script = t.Native("xdg-open");
    // The script writes one argument per line to args.tmp and then renames it to args, so the poll
    // below never reads a half-written file.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.tmp\"\n"
                             "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args\"\n";
    ::chmod(script.c_str(), 0755);
    // An unset PATH is saved as empty. The test folder goes in front so that its xdg-open is found
    // before any other.
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (t.Native() + ":" + saved).c_str(), 1);

    std::string error;
    const bool ok = HhLauncher_C().Dial(u"0301 $(touch pwned)", error);
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(ok) << error;
    std::string got;
    // The handler runs detached, so Dial returns before the file exists. The test polls for up to
    // 200 × 20 ms = 4 s.
    for (int i = 0; i < 200 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        got = t.ReadBytes("args");
    }
    // The blank is dropped, the parentheses stay, and the other non-digits are percent-encoded.
    // The trailing newline comes from printf.
    EXPECT_EQ("tel:0301%24(%74%6F%75%63%68%70%77%6E%65%64)\n", got);
    // No file named pwned exists: the command substitution in the number was never run.
    EXPECT_NE(0, ::access(t.Native("pwned").c_str(), F_OK));

    EXPECT_FALSE(HhSpawnDetached({"ravlet-no-such-program-here"}, error));
    EXPECT_NE(std::string::npos, error.find("ravlet-no-such-program-here")) << error;
}

}  // namespace
