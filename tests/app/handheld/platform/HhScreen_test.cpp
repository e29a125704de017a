/*
 * Tests that HhScreenFromArgs picks QVGA (240 × 320) unless a --screen= argument names a profile
 * exactly. The last such argument wins, other arguments are ignored, and a bad value leaves the
 * output untouched. They then check point-to-pixel rounding, the high-resolution flag and the icon
 * size of the two profiles.
 */
#include "app/handheld/platform/HhScreen.h"

#include <gtest/gtest.h>

namespace {

TEST(HhScreen, CommandLineChoosesTheProfile) {
    struct screenCase {
        std::vector<std::string> args;
        bool ok;
        int width, height;
        const char* why;
    };
    for (const screenCase& c : {
             screenCase{{}, true, 240, 320, "QVGA by default"},
             screenCase{{"--screen=vga"}, true, 480, 640, "VGA on request"},
             screenCase{{"--screen=vga", "--screen=qvga"}, true, 240, 320, "the last one wins"},
             screenCase{{"x.bwm", "--screen=vga"}, true, 480, 640, "other arguments are left alone"},
             screenCase{{"--screen=VGA"}, false, 0, 0, "values are exact"},
             screenCase{{"--screen="}, false, 0, 0, "an empty value is a mistake, not QVGA"},
         }) {
        SCOPED_TRACE(c.why);
        // Seeded with values no profile has, so an untouched result can be told apart from a
        // written one.
        HhScreen_S screen{1, 1, 1};
        std::string error;
        EXPECT_EQ(c.ok, HhScreenFromArgs(c.args, screen, error));
        if (c.ok) {
            EXPECT_EQ(c.width, screen.widthPx);
            EXPECT_EQ(c.height, screen.heightPx);
        } else {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(1, screen.widthPx) << "untouched on error";
        }
    }
}

TEST(HhScreen, PointSizesAndHighResolutionFollowTheDevice) {
    const HhScreen_S qvga = HhQvgaScreen(), vga = HhVgaScreen();
    // 8 × 96 / 72 = 10.67 rounds to 11. At VGA, 8 pt gives 21.33, which rounds to 21, not 2 × 11.
    EXPECT_EQ(11, qvga.PointsToPixels(8));   // 8 pt at 96 dpi: 10.67
    EXPECT_EQ(21, vga.PointsToPixels(8));    // twice the pixels at twice the density
    // 0.1 pt is 0.13 px, yet the result is raised to 1. A negative size gives 0.
    EXPECT_EQ(1, qvga.PointsToPixels(0.1)) << "a visible size never rounds to nothing";
    EXPECT_EQ(0, qvga.PointsToPixels(-3));
    EXPECT_FALSE(qvga.IsHighRes());
    EXPECT_TRUE(vga.IsHighRes());
    EXPECT_EQ(16, qvga.IconEdgePx());
    EXPECT_EQ(32, vga.IconEdgePx());
    // The screen is 600 tall at 96 dpi, so height alone does not make it high resolution.
    EXPECT_FALSE((HhScreen_S{400, 600, 96}.IsHighRes())) << "400 wide is still small";
}

}  // namespace
