/*
 * Checks the project error table: each code's message puts the project name into fixed wording,
 * kept exactly as written, every code from 1 to prjErrLast has a non-empty text, and codes outside
 * that range give a null text and an empty message.
 */
#include <gtest/gtest.h>

#include "base/workspace/PrjErr.h"

namespace {

TEST(prjErrText, MessagesPutTheNameInAndKeepTheirWording) {
    struct row { PrjErr code; const char16_t* expected; };
    const row rows[] = {
        {prjErrCopyFile, u"Failed to copy file - Tour!"},
        {prjErrCreateFolder, u"Fail to create directory - Tour !"},
        {prjErrDeleteTemplate, u"Falied to delete template project - Tour!"},
        {prjErrIconName, u"Name exists or is invaild. Please give another new name."},
        {prjErrPrjName, u"Name exists or is invaild. Please give another new name."},
        {prjErrNoProject, u"There is no active project!"},
        {prjErrOpenPrj, u"Failed to open project - Tour."},
        {prjErrNoSuchPrj, u"Project - 'Tour' is not exist."},
        {prjErrFlushDB, u"Failed to save project database - Tour!"},
        {prjErrTemplateExists, u"Template project Tour exists.\nReplace it with the current project?"},
        {prjErrPrjInUse, u"The project 'Tour' is open in another program. Close it there, then try again."},
    };
    for (const row& r : rows) {
        // Traces the failing code because two rows share one expected text, so the text alone
        // cannot tell which row failed.
        SCOPED_TRACE(r.code);
        EXPECT_EQ(vuWString_C(r.expected), prjErrMessage(r.code, u"Tour"));
    }
}

TEST(prjErrText, EveryFailureCodeHasATextAndNothingElseDoes) {
    for (PrjErr code = 1; code <= prjErrLast; ++code) {
        SCOPED_TRACE(code);
        ASSERT_NE(nullptr, prjErrText(code));
        EXPECT_NE(u'\0', prjErrText(code)[0]);
    }
    // Zero, a negative code and two larger codes all fall outside the table.
    for (PrjErr code : {0, -1, 23, 1000}) {
        EXPECT_EQ(nullptr, prjErrText(code));
        EXPECT_TRUE(prjErrMessage(code, u"x").IsEmpty());
    }
}

}  // namespace
