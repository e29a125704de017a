// One handheld program per settings: a second claim of the same key asks the first to raise its
// window, and the first hears it from its event loop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include <wx/app.h>
#include <wx/utils.h>

#include "app/handheld/program/HhInstance.h"

namespace {

TEST(HhInstance, ASecondClaimAsksTheFirstToRaiseItsWindow) {
    const std::string key = "instance-test-" + std::to_string(::getpid());
    HhInstance_C first;
    ASSERT_TRUE(first.Claim(key));
    int raised = 0;
    first.SetRaise([&] { ++raised; });

    for (int request = 1; request <= 2; ++request) {
        SCOPED_TRACE(request);
        HhInstance_C second;
        EXPECT_FALSE(second.Claim(key)) << "the first one runs";
        for (int i = 0; i < 100 && raised < request; ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        EXPECT_EQ(request, raised);
    }

    HhInstance_C other;
    EXPECT_TRUE(other.Claim(key + "-other")) << "other settings run their own";
}

}  // namespace
