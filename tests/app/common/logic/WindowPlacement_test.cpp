/*
 * Tests the placement text of five integers (x, y, width, height and a 0 or 1 flag), and
 * ChoosePlacement's choice of whether a saved size and position may be reused on the given
 * displays. It also tests saving placements in the settings file under XDG_CONFIG_HOME.
 */
#include <gtest/gtest.h>

#include "app/common/logic/WindowPlacement.h"
#include "base/vusys/vuText.h"
#include "tests/support/scopedEnv.h"
#include "tests/support/testFolder.h"

namespace {

TEST(WindowPlacementTest, TextRoundTripsAndBadTextIsRefused) {
    const WindowPlacement_S p{pxRect_S::At(-10, 20, 640, 480), true};
    EXPECT_EQ(u"-10 20 640 480 1", FormatWindowPlacement(p).Str());
    EXPECT_EQ(p, ParseWindowPlacement(u"-10 20 640 480 1"));
    // These are refused: too few or too many numbers, a zero width, a negative height, non-numeric
    // text, a flag other than 0 or 1, trailing characters, and a number beyond int range.
    for (const char16_t* bad : {u"", u"1 2 3 4", u"1 2 3 4 5 6", u"1 2 0 4 0", u"1 2 3 -4 0", u"a 2 3 4 0",
                                u"1 2 3 4 2", u"1 2 3 4 0x", u"1 2 99999999999 4 0"}) {
        EXPECT_FALSE(ParseWindowPlacement(bad)) << vuUtf16ToUtf8(bad);
    }
}

TEST(WindowPlacementTest, SmallSizesAndPlacesOffEveryDisplayAreNotUsed) {
    const std::vector<pxRect_S> displays{pxRect_S::At(0, 0, 1280, 800), pxRect_S::At(1280, 0, 1024, 768)};
    struct row { int x, y, width, height; bool size, position; };
    const row rows[] = {
        {100, 100, 400, 300, true, true},
        {100, 100, 399, 300, false, true},      // under the minimum width
        {1500, 100, 400, 300, true, true},      // on the second display
        {3000, 100, 400, 300, true, false},     // right of both
        {100, -300, 400, 300, true, false},     // title above the top
        {-390, 100, 400, 300, true, false},     // only 10 pixels of the title show
        {-360, 100, 400, 300, true, true},      // 40 pixels show
        {2290, 760, 400, 300, true, false},     // under the second display's bottom
    };
    for (const row& r : rows) {
        // The minimum size is 400 by 200, so a width of 399 drops the saved size but keeps the
        // position. The position is kept only when enough of the title shows on some display: 10
        // pixels at x -390 is too few, and 40 at x -360 is enough.
        const PlacementChoice_S c = ChoosePlacement({pxRect_S::At(r.x, r.y, r.width, r.height), false}, 400, 200, displays);
        EXPECT_EQ(r.size, c.useSize) << r.x << "," << r.y;
        EXPECT_EQ(r.position, c.usePosition) << r.x << "," << r.y;
    }
}

TEST(WindowPlacementTest, SavedUnderTheDialogsEntryOfTheSettingsFile) {
    testFolder_C dir("placement");
    // Points the settings file into the test folder, so the user's own settings are neither read
    // nor written.
    scopedEnv config("XDG_CONFIG_HOME", dir.Native("config").c_str());
    EXPECT_EQ(u"CDlgNewPrj-Saved-Position", DialogPositionEntry(u"CDlgNewPrj").Str());
    EXPECT_FALSE(LoadWindowPlacement(kDialogPositionsKey, u"CDlgNewPrj-Saved-Position"));
    const WindowPlacement_S p{pxRect_S::At(5, 6, 300, 200), false};
    ASSERT_TRUE(SaveWindowPlacement(kDialogPositionsKey, u"CDlgNewPrj-Saved-Position", p));
    // The entry is found by its name in lower case, so lookups ignore case.
    EXPECT_EQ(p, LoadWindowPlacement(kDialogPositionsKey, u"cdlgnewprj-saved-position"));
    const std::string conf = dir.ReadBytes("config/ravlet/ravlet.conf");
    EXPECT_NE(std::string::npos, conf.find("[Software/Brenwick\\ Applications/Ravlet/"
                                           "CRavletApp-resizable-dialog-positions\\:\\ 0.3]"))
        << conf;
    EXPECT_NE(std::string::npos, conf.find("CDlgNewPrj-Saved-Position=5 6 300 200 0")) << conf;
}

}  // namespace
