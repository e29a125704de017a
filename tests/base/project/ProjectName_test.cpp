/*
 * Checks prjIsSafeName against a table of names, each with its expected answer and a reason that
 * gtest prints as the case's label. The refused names are empty, are a dot or start with one, or
 * hold a separator, wildcard, quote, redirection, pipe, control character or NUL. Others end in a
 * dot or blank, name a Windows device in any case or with an extension, hold a lone surrogate, or
 * run past 255 UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/project/ProjectName.h"

namespace {

struct nameCase {
    std::u16string name;
    bool ok;
    const char* why;
};

// Lets gtest label a failing parameter by its reason instead of printing the struct's bytes.
void PrintTo(const nameCase& c, std::ostream* os) { *os << c.why; }

class ProjectNameCheck : public ::testing::TestWithParam<nameCase> {};

TEST_P(ProjectNameCheck, AcceptsOnlyNamesThatStayInTheirFolderAndTravel) {
    EXPECT_EQ(GetParam().ok, prjIsSafeName(GetParam().name)) << GetParam().why;
}

// The length limit counts UTF-8 bytes, not characters. 255 ASCII letters pass and 256 fail, while
// 86 copies of U+5730, three bytes each, make 258 bytes and fail.
INSTANTIATE_TEST_SUITE_P(Names, ProjectNameCheck, ::testing::Values(
    nameCase{u"Harbour walk", true, "ordinary name"},
    nameCase{u"Tour 2006 (v1.2)", true, "dots and brackets inside are fine"},
    nameCase{u"Stra\u00dfe \u5730\u56fe", true, "letters beyond ASCII"},
    nameCase{u"CONSOLE", true, "only the exact device names are refused"},
    nameCase{u"COM0", true, "COM0 is no device"},
    nameCase{u"", false, "empty"},
    nameCase{u".", false, "the folder itself"},
    nameCase{u"..", false, "would climb out of the workspace"},
    nameCase{u".hidden", false, "leading dot: hidden, and the staging folders' form"},
    nameCase{u"a/b", false, "a second folder level"},
    nameCase{u"a\\b", false, "a folder level on the Windows side"},
    nameCase{u"../x", false, "climbs out"},
    nameCase{u"x:y", false, "drive or stream separator on Windows"},
    nameCase{u"a*b", false, "wildcard"},
    nameCase{u"a?b", false, "wildcard"},
    nameCase{u"a\"b", false, "quote"},
    nameCase{u"a<b", false, "redirection"},
    nameCase{u"a|b", false, "pipe"},
    nameCase{u"a\tb", false, "control character"},
    nameCase{std::u16string(u"a\0b", 3), false, "NUL would cut the name short"},
    nameCase{u"x.", false, "Windows drops the trailing dot"},
    nameCase{u"x ", false, "Windows drops the trailing blank"},
    nameCase{u"CON", false, "Windows device name"},
    nameCase{u"con.txt", false, "a device name with an extension is still the device"},
    nameCase{u"Lpt9", false, "device names in any case"},
    nameCase{u"nul", false, "device name"},
    nameCase{u"a\xD800z", false, "lone surrogate cannot become a file name"},
    nameCase{std::u16string(255, u'a'), true, "255 bytes is the limit"},
    nameCase{std::u16string(256, u'a'), false, "over 255 bytes"},
    nameCase{std::u16string(86, u'\u5730'), false, "258 UTF-8 bytes in 86 characters"}));

}  // namespace
