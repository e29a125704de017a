/*
 * Checks the frame's layout helpers, which are plain functions: the zoom slider's mapping between
 * positions and percents, the pane and tab-group tables, the check on a saved layout, the text
 * forms of tab groups and fixed bars, the F6 focus ring and the theme lookup. Each helper is
 * called directly with rows of inputs and expected results. No window or document is involved, so
 * the cases share no state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/desktop/logic/FrameLayout.h"

namespace {

// The rows fit one rule. Up to position 90 the zoom is the position plus 10; above 90 each
// position adds 4, so 135 gives 100 + 4 × 45 = 280 and 180 gives 460. Every row is checked in both
// directions.
TEST(ZoomSliderTest, PositionsAndZoomsMapBothWays) {
    struct row { int pos; int zoom; };
    const row rows[] = {{0, 10}, {1, 11}, {89, 99}, {90, 100}, {91, 104}, {135, 280}, {165, 400}, {180, 460}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.pos);
        EXPECT_EQ(r.zoom, ZoomOfSliderPos(r.pos));
        EXPECT_EQ(r.pos, SliderPosOfZoom(r.zoom));
    }
    // Every position is reachable and comes back as itself.
    for (int pos = kZoomSliderMin; pos <= kZoomSliderMax; ++pos) EXPECT_EQ(pos, SliderPosOfZoom(ZoomOfSliderPos(pos)));
}

// A zoom between two steps goes to the step below it: 125 is 100 + 25, and 25 / 4 = 6 steps gives
// position 96. Zooms outside 10 to 460 go to the nearest end.
TEST(ZoomSliderTest, ZoomsBetweenStepsAndOutsideTheScaleShowAtTheNearestPosition) {
    struct row { int zoom; int pos; };
    const row rows[] = {
        {125, 96},   // 25 / 4 = 6
        {103, 90},   // below the first step above 100 %
        {101, 90},
        {7, 0},      // a fit zoom under 10 %
        {0, 0},
        {-5, 0},
        {463, 180},  // between 460 and the next step
        {800, 180},  // an area zoom beyond the scale
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.zoom);
        EXPECT_EQ(r.pos, SliderPosOfZoom(r.zoom));
    }
    // Positions off the slider are clamped as well: -3 gives the lowest zoom and 181 the highest.
    EXPECT_EQ(10, ZoomOfSliderPos(-3));
    EXPECT_EQ(460, ZoomOfSliderPos(181));
    // The label is the bare number followed by a percent sign.
    EXPECT_EQ(u"100%", ZoomLabelText(100));
    EXPECT_EQ(u"280%", ZoomLabelText(280));
}

// Each pane's row must be found again both by its pane and by its toggle command. No two panes may
// share a command or a name, so both set sizes equal framePaneCount.
TEST(FramePaneTableTest, EveryPaneHasItsToggleAndTheGroupsHoldTheirTabs) {
    std::set<int> cmds;
    std::set<std::string> names;
    for (const framePaneDef_S& d : FramePaneTable()) {
        EXPECT_EQ(d.pane, FramePaneDef(d.pane).pane);
        EXPECT_EQ(d.pane, FramePaneOfCommand(d.toggleCmd));
        cmds.insert(d.toggleCmd);
        names.insert(d.name);
    }
    EXPECT_EQ(size_t(framePaneCount), cmds.size());
    EXPECT_EQ(size_t(framePaneCount), names.size());
    // The menu bar's toggle belongs to no pane, so the lookup gives an empty result.
    EXPECT_FALSE(FramePaneOfCommand(cmdViewMenuBar));
    // Both panes named by a group must belong to that group, and the second is always placed as a
    // tab.
    for (const frameGroupDef_S& g : FrameGroupTable()) {
        EXPECT_EQ(g.group, FramePaneDef(g.first).group);
        EXPECT_EQ(g.group, FramePaneDef(g.second).group);
        EXPECT_EQ(placeTab, FramePaneDef(g.second).place);
    }
    EXPECT_EQ(groupProperties, FramePaneDef(panePOIInfo).group);
    EXPECT_EQ(groupPOIList, FramePaneDef(paneBrowser).group);
}

// whole is a layout2 text that names all three panes. Each refused row breaks one requirement: the
// format tag, a missing pane, a name that only shares a prefix, or a part that is not a pane.
TEST(FrameLayoutTest, ASavedLayoutIsUsedOnlyWhenItNamesEveryPane) {
    const std::vector<std::string> names = {"MapArea", "CPrjTreeCtrlDlg", "PropertiesGroup"};
    const std::u16string whole =
        u"layout2|name=MapArea;caption=;state=768;dir=5|name=CPrjTreeCtrlDlg;caption=Project Tree;dir=4|"
        u"name=PropertiesGroup;caption=Properties;dir=2|dock_size(5,0,0)=22|dock_size(4,0,0)=252|";
    EXPECT_TRUE(FrameLayoutUsable(whole, names));
    struct row { const char16_t* text; const char* why; };
    const row refused[] = {
        {u"", "empty"},
        {u"garbage", "not a layout"},
        {u"layout1|name=MapArea;|name=CPrjTreeCtrlDlg;|name=PropertiesGroup;|", "older format"},
        {u"layout2|name=MapArea;caption=;dir=5|name=CPrjTreeCtrlDlg;dir=4|dock_size(5,0,0)=22|", "lacks a pane"},
        {u"layout2|name=MapArea;|name=CPrjTreeCtrlDlg;|name=PropertiesGroupX;|", "a name that only starts alike"},
        {u"layout2|name=MapArea;|junk|name=CPrjTreeCtrlDlg;|name=PropertiesGroup;|", "a part that is no pane"},
    };
    for (const row& r : refused) EXPECT_FALSE(FrameLayoutUsable(r.text, names)) << r.why;
    // The frame's own list holds the map area, the bars, the single panes and the groups.
    const std::vector<std::string> all = FrameLayoutNames();
    for (const char* n : {"MapArea", "MainToolbar", "MapEditorBar", "ThemeSwitchBar", "CPrjTreeCtrlDlg",
                          "CPOITypeTreeCtrlDlg", "OverviewWnd_C", "PropertiesGroup", "POIListGroup"})
        EXPECT_NE(all.end(), std::find(all.begin(), all.end(), n)) << n;
    EXPECT_EQ(9u, all.size());
}

// Tab groups are written with a comma between tabs and a semicolon after each group, the
// Properties group first.
TEST(FrameLayoutTest, TabGroupsRoundTripAndRefuseStrangers) {
    const frameTabs_T first = FirstFrameTabs();
    EXPECT_EQ(u"CPropGridDlg,CPOIInfoWebDlg;CSearchFilterDlg,CExplorerDlg", FormatFrameTabs(first));
    EXPECT_EQ(first, ParseFrameTabs(FormatFrameTabs(first)));

    frameTabs_T some;
    // The other group is left empty and is written as nothing, so only the first group's text
    // appears, followed by its semicolon.
    some[groupProperties] = {panePOIInfo};
    EXPECT_EQ(u"CPOIInfoWebDlg;", FormatFrameTabs(some));
    EXPECT_EQ(some, ParseFrameTabs(u"CPOIInfoWebDlg;"));

    // Refused: no text, a missing separator, tabs in the wrong group, a duplicate tab, an empty
    // tab name, an unknown name and an extra group.
    for (const char16_t* bad : {u"", u"CPropGridDlg", u"CExplorerDlg;CSearchFilterDlg",  // a tab in the other group
                                u"CPropGridDlg,CPropGridDlg;", u"CPropGridDlg,;", u"X;", u";;"})
        EXPECT_FALSE(ParseFrameTabs(bad)) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
}

// All four combinations of the two flags must survive writing and reading back.
TEST(FrameLayoutTest, FixedBarsRoundTripAndTheMenuBarComesBackWhenNothingCouldReturnIt) {
    for (bool menu : {false, true})
        for (bool status : {false, true}) {
            const frameFixedBars_S bars{menu, status};
            EXPECT_EQ(bars, ParseFixedBars(FormatFixedBars(bars)));
        }
    // The text form is fixed: menu first, then status, each 0 or 1, with one space between. Any
    // other order, spacing or value is refused.
    EXPECT_EQ(u"menu=0 status=1", FormatFixedBars({false, true}));
    for (const char16_t* bad : {u"", u"menu=1", u"menu=2 status=1", u"status=1 menu=1", u"menu=1  status=1"})
        EXPECT_FALSE(ParseFixedBars(bad));
    // MenuBarMustShow is true only when both arguments are false.
    EXPECT_TRUE(MenuBarMustShow(false, false));
    EXPECT_FALSE(MenuBarMustShow(true, false));
    EXPECT_FALSE(MenuBarMustShow(false, true));
}

// The stops run in a fixed order with the map area first. A step passes over stops that are not
// shown and wraps round at either end.
TEST(FrameFocusTest, F6AndShiftF6GoRoundTheShownStops) {
    using shown_T = std::array<bool, frameFocusStopCount>;
    const shown_T all{true, true, true, true, true, true};
    // The Project Tree and the Overview closed.
    const shown_T some{true, false, true, true, false, true};
    // none hides every stop, so a step has nowhere to go and -1 comes back.
    const shown_T none{};
    struct row { const shown_T* shown; int current; bool forward; int next; const char* why; };
    const row rows[] = {
        {&all, stopMapArea, true, stopProjectTree, "from the map to the first pane"},
        {&all, stopPOIList, true, stopMapArea, "round the end to the map"},
        {&all, stopMapArea, false, stopPOIList, "backward round the start"},
        {&some, stopMapArea, true, stopPOIType, "a closed pane is passed over"},
        {&some, stopProperties, true, stopPOIList, "and another one"},
        {&some, stopPOIType, false, stopMapArea, "backward over a closed pane"},
        {&some, -1, true, stopMapArea, "focus in no stop: forward starts at the first"},
        {&some, -1, false, stopPOIList, "and backward at the last"},
        {&none, stopMapArea, true, -1, "nothing shown: nowhere"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(r.next, NextFocusStop(*r.shown, r.current, r.forward));
    }
}

// Each theme name maps back to its own index, and any name that does not match exactly maps to 0.
TEST(FrameThemeTest, NamesAreUniqueAndUnknownNamesGiveTheFirst) {
    const auto& themes = FrameThemes();
    ASSERT_GE(themes.size(), 2u);
    // Every theme needs its own command within the range from cmdThemeFirst to cmdThemeLast.
    ASSERT_LE(int(themes.size()), cmdThemeLast - cmdThemeFirst + 1);
    for (std::size_t i = 0; i < themes.size(); ++i) EXPECT_EQ(int(i), FrameThemeIndex(themes[i].name));
    EXPECT_EQ(0, FrameThemeIndex(u""));
    EXPECT_EQ(0, FrameThemeIndex(u"No Such Theme"));
    EXPECT_EQ(0, FrameThemeIndex(u"flat"));  // names compare exactly
}

}  // namespace
