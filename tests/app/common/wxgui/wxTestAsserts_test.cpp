// The GUI test programs' main turns a failed wx check into a failure of the running test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/debug.h>

namespace {

TEST(GuiTestMain, AFailedWxCheckFailsTheRunningTest) {
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("a check that fails"), "a check that fails");
    EXPECT_NONFATAL_FAILURE(wxASSERT(1 + 1 == 3), "1 + 1 == 3");
}

}  // namespace
