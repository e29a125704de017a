/*
 * Checks how CCmdLineParser splits one UTF-16 line into lower-cased option names and values, using
 * a table whose rows give a line, the name asked for, the expected value and the reason. It then
 * checks that SplitProgramArguments first separates file arguments from options, so that paths
 * never reach the parser as options. The val helper turns a missing option into "<absent>", so one
 * string comparison checks both presence and value.
 */
#include <gtest/gtest.h>

#include "base/vusys/vuText.h"
#include "base/vusys/CmdLineParser.h"

namespace {
std::string val(const CCmdLineParser& p, std::u16string_view name) {
    // GetVal returns null for a name that was never entered. An option given without a value
    // yields an empty string instead.
    const char16_t* v = p.GetVal(name);
    return v ? vuUtf16ToUtf8(v) : "<absent>";
}
}  // namespace

TEST(CCmdLineParser, Syntax) {
    struct row { const char16_t* line; const char16_t* name; const char* value; const char* why; };
    const row rows[] = {
        {u"ravlet /test:abc", u"test", "abc", "slash, name, colon, value"},
        {u"ravlet -TEST:abc", u"test", "abc", "names are lower-cased"},
        {u"ravlet -TEST:abc", u"TeSt", "abc", "and so is the name asked for"},
        {u"ravlet /test", u"test", "", "an option without value"},
        {u"ravlet /test: -x", u"test", "", "a colon before a blank: no value"},
        {u"ravlet /test:", u"test", "", "a colon that ends the text"},
        {u"-a:\"x y\" -b:2", u"a", "x y", "quotes keep blanks"},
        {u"-a:\"x y\" -b:2", u"b", "2", "the option after the closing quote is found"},
        {u"-a:\"x y", u"a", "x y", "an unclosed quote runs to the end"},
        {u"-a:1 -a:2", u"a", "1", "the first value stays"},
        {u"-a:1 -b", u"b", "", "an option that ends the text"},
        {u"-:v -", u"", "<absent>", "an empty name is never entered"},
        {u"x -test:a/b", u"test", "a/b", "a slash inside an unquoted value stays in it"},
        {u"plain words only", u"plain", "<absent>", "text that is no option is skipped"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.why) + ": " + vuUtf16ToUtf8(r.line));
        const CCmdLineParser p(r.line);
        EXPECT_EQ(r.value, val(p, r.name));
        // HasKey must agree with GetVal. A row expecting "" (an option with no value) still counts
        // as present; only "<absent>" rows must be missing.
        EXPECT_EQ(std::string(r.value) != "<absent>", p.HasKey(r.name));
    }
}

TEST(CCmdLineParser, PathsNeedTheAdapter) {
    const CCmdLineParser raw(u"ravlet /srv/a b/test c.bwm");
    // Read raw, the slash before "test" in the path starts an option named "test".
    EXPECT_TRUE(raw.HasKey(u"test")) << "the parser alone takes a path apart";

    const char* argv[] = {"ravlet", "/srv/a b/test c.bwm", "-test:testProjectFunction", "rel-ative.bwm",
                          "-name:a b", "-x:\"q\" r"};
    // The first entry, the program name, does not appear in files. The other five are split into
    // files and the option line.
    const CmdLineArgs_S args = SplitProgramArguments(6, argv);
    // Only the absolute path and "rel-ative.bwm" are files. The hyphen inside the second name does
    // not make it an option, as the check on "ative.bwm" below confirms.
    ASSERT_EQ(2u, args.files.size());
    EXPECT_EQ(u"/srv/a b/test c.bwm", args.files[0]);
    EXPECT_EQ(u"rel-ative.bwm", args.files[1]);
    const CCmdLineParser p(args.optionLine);
    EXPECT_EQ("testProjectFunction", val(p, u"test"));
    // The blank in "a b" does not end the value here, as it would in a raw line.
    EXPECT_EQ("a b", val(p, u"name")) << "an option argument is kept whole";
    EXPECT_EQ("q", val(p, u"x")) << "already quoted: given as it is";
    EXPECT_FALSE(p.HasKey(u"srv"));
    EXPECT_FALSE(p.HasKey(u"ative.bwm"));

    const char* fileOnly[] = {"ravlet", "/srv/a b/test c.bwm"};
    const CmdLineArgs_S only = SplitProgramArguments(2, fileOnly);
    // With only a file given, the option line holds nothing that yields "test".
    EXPECT_FALSE(CCmdLineParser(only.optionLine).HasKey(u"test")) << "a file is not the option test";
    EXPECT_EQ(1u, only.files.size());
}
