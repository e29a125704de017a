/*
 * Tests the map's button bar, the look of its icon buttons and the handheld command table. A bar
 * gets its buttons through Add, places them with Layout(width, height) and then takes pointer down
 * and up events. A button runs its action only when the release lands inside the button that was
 * pressed. The look turns a button state into a background colour, a border and an icon. The
 * command table fixes the toolbar's order and tells which commands the view handles.
 */
#include "app/handheld/ui/MapButtonBar.h"

#include <gtest/gtest.h>

#include "app/handheld/ui/HhCommands.h"
#include "app/handheld/ui/IconButtonLook.h"

namespace {

TEST(MapButtonBar, LayoutAtQvgaAndVgaWidths) {
    struct layoutCase {
        int width, height;
        pxRect_S details, note;
    };
    // At 240x268 the first button added ends 2 pixels from the right and bottom edges (240-2=238,
    // 268-2=266) and is 28 pixels square. The second sits 6 pixels to its left (204 to 210). At
    // 480x588 the rects move to the new corner but keep the same size.
    for (const layoutCase& c : {layoutCase{240, 268, {210, 238, 238, 266}, {176, 238, 204, 266}},
                                layoutCase{480, 588, {450, 558, 478, 586}, {416, 558, 444, 586}}}) {
        SCOPED_TRACE(c.width);
        MapButton_C details, note;
        MapButtonBar_C bar;
        bar.Add(&details);
        bar.Add(&note);
        bar.Layout(c.width, c.height);
        // Compares the four edges one by one.
        const auto same = [](const pxRect_S& a, const pxRect_S& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        EXPECT_TRUE(same(c.details, details.GetRect())) << details.GetRect().left << "," << details.GetRect().top;
        EXPECT_TRUE(same(c.note, note.GetRect())) << note.GetRect().left;
        // 238-210=28 at both screen sizes, so the button's size does not grow with the screen.
        EXPECT_EQ(28, details.GetRect().Width());
    }
}

TEST(MapButtonBar, OnlyAReleaseOverThePressedButtonRunsIt) {
    int runs = 0;
    MapButton_C details([&] { ++runs; }), hidden([&] { runs += 100; });
    MapButtonBar_C bar;
    bar.Add(&details);
    bar.Add(&hidden);
    bar.Layout(240, 268);
    // Hidden after Layout, so it keeps its rect {176,238,204,266} but must not take hits.
    hidden.SetVisible(false);

    // (215,245) lies inside the details rect {210,238,238,266}.
    EXPECT_TRUE(bar.OnButtonDown(215, 245));
    EXPECT_TRUE(details.IsPressed());
    // A release away from the pressed button clears its pressed state and reports nothing handled.
    EXPECT_FALSE(bar.OnButtonUp(100, 100)) << "released outside: nothing";
    EXPECT_FALSE(details.IsPressed());
    EXPECT_EQ(0, runs);

    EXPECT_TRUE(bar.OnButtonDown(215, 245));
    // (237,265) is one pixel inside the right and bottom edges, so those edges are exclusive.
    EXPECT_TRUE(bar.OnButtonUp(237, 265)) << "last pixel inside";
    EXPECT_EQ(1, runs);
    EXPECT_FALSE(bar.OnButtonDown(180, 245)) << "a hidden button is not hit";
    EXPECT_FALSE(bar.OnButtonUp(180, 245));
    // x=238 is the rect's exclusive right edge, inside the 2-pixel gap to the screen edge at 240.
    EXPECT_FALSE(bar.OnButtonDown(238, 245)) << "the 2-pixel margin is outside";
    EXPECT_EQ(1, runs);
}

TEST(IconButtonLook, ColoursAlignmentAndIconsByState) {
    IconButtonLook_C look(0xEEEEEE, 0x111111);
    // Colour indices run from 0 to 5: both 6 and -1 are refused.
    EXPECT_EQ(IconButtonLook_C::errBadColorIndex, look.SetColor(6, 0x123456));
    EXPECT_EQ(IconButtonLook_C::errBadColorIndex, look.SetColor(-1, 0x123456));
    // A refused alignment leaves the alignment unchanged at 0.
    EXPECT_EQ(IconButtonLook_C::errBadAlign, look.SetAlign(3));
    EXPECT_EQ(0, look.GetAlign());
    EXPECT_EQ(0, look.SetColor(0, 0xD2F5FF));
    EXPECT_EQ(0, look.SetColor(2, 0xD2F5FF));
    EXPECT_EQ(0, look.SetColor(4, 0xBDEBFF));
    // The aggregate fields are in the order pressed, focused, disabled, hover.
    const HhButtonState_S plain{}, pressed{true}, focused{false, true}, hover{false, false, false, true};
    EXPECT_EQ(0xD2F5FFu, look.Background(plain));
    EXPECT_EQ(0xBDEBFFu, look.Background(focused));
    EXPECT_TRUE(look.IsBackgroundRounded(focused));
    EXPECT_EQ(0xD2F5FFu, look.Background(hover));
    EXPECT_EQ(IconButtonLook_C::borderSunken, look.Border(pressed));
    EXPECT_EQ(IconButtonLook_C::borderRaised, look.Border(hover));
    // Pressed gives a sunken border and hover a raised one, but a button at rest has none.
    EXPECT_EQ(IconButtonLook_C::borderNone, look.Border(plain)) << "flat buttons show no border at rest";

    // Only the first icon is present here, so a disabled button cannot show its own icon.
    look.SetIcons(true, false, false);
    EXPECT_EQ(IconButtonLook_C::iconNormal, look.Icon({false, false, true})) << "disabled without its icon: normal";
    look.SetIcons(true, true, true);
    EXPECT_EQ(IconButtonLook_C::iconDisabled, look.Icon({false, false, true}));
    // With all three icons present, a button at rest shows the "out" icon, while hover and pressed
    // show the normal one.
    EXPECT_EQ(IconButtonLook_C::iconOut, look.Icon(plain));
    EXPECT_EQ(IconButtonLook_C::iconNormal, look.Icon(hover));
    EXPECT_EQ(IconButtonLook_C::iconNormal, look.Icon(pressed));
}

TEST(HhCommands, ToolbarOrderAndRouting) {
    std::vector<int> ids;
    for (const HhCommand_S& c : HhToolbarCommands()) ids.push_back(c.id);
    // The toolbar list comes in this fixed order.
    EXPECT_EQ((std::vector<int>{hhCmdMap, hhCmdSearch, hhCmdZoomIn, hhCmdZoomOut, hhCmdFit, hhCmdZoomRect, hhCmdLabels}), ids);
    ASSERT_NE(nullptr, HhFindCommand(hhCmdNoteSummary));
    EXPECT_TRUE(HhFindCommand(hhCmdNoteSummary)->byView) << "a menu entry the view handles";
    EXPECT_FALSE(HhFindCommand(hhCmdOptions)->byView);
    // An id that is in no table gives nullptr, not a default command.
    EXPECT_EQ(nullptr, HhFindCommand(12345));
}

}  // namespace
