// The main frame under a virtual display: its first layout, the layout and placement kept in
// the settings file, the pane and bar toggles, the themes and the zoom controls.
#include <gtest/gtest.h>

#include <wx/choice.h>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/aui/auibar.h>

#include "app/common/logic/WindowPlacement.h"
#include "app/desktop/gui/FramePanes.h"
#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/gui/StatusBar.h"
#include "base/settings/Registry.h"
#include "tests/support/scratchWorkspace.h"
#include "tests/support/wxWait.h"

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) wxYield();
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override { close(false); }

    void open() {
        frame = new CMainFrame(nullptr);
        frame->ActivateFrame();
        settle();
    }
    // save: as when the user closes the window.
    void close(bool save) {
        if (!frame) return;
        if (save) frame->SaveLayout();
        frame->Destroy();
        frame = nullptr;
        settle();
    }
    void reopen() {
        close(true);
        open();
    }
    void command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
        settle();
    }
    // The check mark the View menu shows for a command.
    bool checked(int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return event.GetSetChecked() && event.GetChecked();
    }
    wxAuiPaneInfo& pane(framePane_E p) {
        const framePaneDef_S& d = FramePaneDef(p);
        return d.group == groupNone ? frame->GetAuiManager().GetPane(frame->GetPane(p))
                                    : frame->GetAuiManager().GetPane(frame->GetGroup(d.group));
    }
    std::vector<wxString> tabs(frameGroup_E g) {
        std::vector<wxString> texts;
        wxAuiNotebook* book = frame->GetGroup(g);
        for (size_t i = 0; i < book->GetPageCount(); ++i) texts.push_back(book->GetPageText(i));
        return texts;
    }
    void writeLayoutValue(const char16_t* value, std::u16string_view text) {
        CRegistry reg(CRegistry::modeCreate);
        ASSERT_TRUE(reg.Open(kFrameProfileKey));
        ASSERT_TRUE(reg[value].SetString(text));
    }
    std::u16string layoutValue(const char16_t* value) {
        CRegistry reg;
        return reg.Open(kFrameProfileKey) ? std::u16string(reg[value].GetString().Str()) : std::u16string();
    }
    // The frame shows the first layout's panes and tabs.
    void expectFirstPanesAndTabs() {
        for (const framePaneDef_S& d : FramePaneTable()) EXPECT_TRUE(frame->IsPaneShown(d.pane)) << d.name;
        EXPECT_EQ((std::vector<wxString>{"Properties", "POI Information"}), tabs(groupProperties));
        EXPECT_EQ((std::vector<wxString>{"POI List", "Browser"}), tabs(groupPOIList));
        EXPECT_TRUE(frame->IsBarShown(cmdViewMenuBar));
        EXPECT_FALSE(frame->IsBarShown(cmdViewThemeSwitchBar));
    }

    scratchWorkspace_C scratch;  // the settings go to a file of the test's own
    CMainFrame* frame = nullptr;
};

TEST_F(MainFrameTest, FirstStartPlacesEveryPaneAndTheTabGroups) {
    struct row { framePane_E pane; const char* caption; int direction; int position; };
    const row rows[] = {
        {paneProjectTree, "Project Tree", wxAUI_DOCK_LEFT, 0},
        {panePOIType, "POI Type", wxAUI_DOCK_LEFT, 1},
        {paneProperties, "Properties", wxAUI_DOCK_RIGHT, 0},
        {panePOIInfo, "Properties", wxAUI_DOCK_RIGHT, 0},  // a tab of the Properties group
        {paneOverview, "Overview", wxAUI_DOCK_RIGHT, 1},
        {panePOIList, "POI List", wxAUI_DOCK_BOTTOM, 0},
        {paneBrowser, "POI List", wxAUI_DOCK_BOTTOM, 0},  // a tab of the POI List group
    };
    for (const row& r : rows) {
        SCOPED_TRACE(FramePaneDef(r.pane).name);
        wxAuiPaneInfo& info = pane(r.pane);
        ASSERT_TRUE(info.IsOk());
        EXPECT_TRUE(info.IsShown());
        EXPECT_TRUE(info.IsDocked());
        EXPECT_EQ(r.caption, info.caption);
        EXPECT_EQ(r.direction, info.dock_direction);
        EXPECT_EQ(r.position, info.dock_pos);
        EXPECT_TRUE(info.min_size.IsFullySpecified());
        EXPECT_TRUE(info.best_size.IsFullySpecified());
        // Each content is the window of its own class.
        EXPECT_EQ(FramePaneDef(r.pane).name, frame->GetPane(r.pane)->GetName());
    }
    EXPECT_NE(nullptr, dynamic_cast<CPrjTreeCtrlDlg*>(frame->GetPane(paneProjectTree)));
    EXPECT_NE(nullptr, dynamic_cast<CPOITypeTreeCtrlDlg*>(frame->GetPane(panePOIType)));
    EXPECT_NE(nullptr, dynamic_cast<CPropGridDlg*>(frame->GetPane(paneProperties)));
    EXPECT_NE(nullptr, dynamic_cast<CPOIInfoWebDlg*>(frame->GetPane(panePOIInfo)));
    EXPECT_NE(nullptr, dynamic_cast<OverviewWnd_C*>(frame->GetPane(paneOverview)));
    EXPECT_NE(nullptr, dynamic_cast<CSearchFilterDlg*>(frame->GetPane(panePOIList)));
    EXPECT_NE(nullptr, dynamic_cast<CExplorerDlg*>(frame->GetPane(paneBrowser)));
    expectFirstPanesAndTabs();

    // The POI Type takes two thirds of the left edge, the Overview a third of the right.
    const int tree = frame->GetPane(paneProjectTree)->GetSize().y;
    const int type = frame->GetPane(panePOIType)->GetSize().y;
    EXPECT_NEAR(0.66, double(type) / (tree + type), 0.05);
    const int props = frame->GetGroup(groupProperties)->GetSize().y;
    const int overview = frame->GetPane(paneOverview)->GetSize().y;
    EXPECT_NEAR(0.33, double(overview) / (props + overview), 0.05);
    // The first sizes of the table: each edge as wide or tall as its first pane says (wxAUI's
    // usual limit of 30 % of the frame would cut the POI List's 250 pixels short).
    EXPECT_EQ(frame->FromDIP(FramePaneDef(paneProjectTree).sideWidth), frame->GetPane(paneProjectTree)->GetSize().x);
    EXPECT_EQ(frame->FromDIP(FramePaneDef(paneProperties).sideWidth), frame->GetGroup(groupProperties)->GetSize().x);
    EXPECT_EQ(frame->FromDIP(FramePaneDef(panePOIList).edgeHeight), frame->GetGroup(groupPOIList)->GetSize().y);
    // The POI list group spans the bottom under the map area.
    EXPECT_GT(frame->GetGroup(groupPOIList)->GetPosition().y, frame->GetMainArea()->GetPosition().y);

    // The map editor bar sits beside the main tool bar; the theme switcher is hidden.
    wxAuiManager& aui = frame->GetAuiManager();
    wxAuiPaneInfo& main = aui.GetPane(kMainToolbarName);
    wxAuiPaneInfo& editor = aui.GetPane(kMapEditorBarName);
    EXPECT_TRUE(main.IsShown() && main.IsToolbar());
    EXPECT_EQ(wxAUI_DOCK_TOP, editor.dock_direction);
    EXPECT_EQ(main.dock_row, editor.dock_row);
    EXPECT_GT(editor.window->GetPosition().x, main.window->GetPosition().x);
    EXPECT_FALSE(aui.GetPane(kThemeSwitchBarName).IsShown());

    // The status bar: help, location, the zoom button, the zoom tools, the slider at 100 %.
    CMyStatusBar* status = frame->GetZoomStatusBar();
    EXPECT_EQ(status, frame->GetStatusBar());
    EXPECT_EQ("    Location Info     ", status->GetLocationText());
    EXPECT_EQ("100%", status->GetZoomLabel());
    EXPECT_EQ(90, status->GetSliderPos());
    EXPECT_EQ(0, status->ZoomSlider()->GetMin());
    EXPECT_EQ(180, status->ZoomSlider()->GetMax());
    EXPECT_EQ(3, status->ZoomTools()->GetToolCount());
    // The button shows its picture, and the widest zoom the slider gives fits beside it.
    EXPECT_TRUE(status->ZoomButton()->GetBitmap().IsOk());
    frame->SetZoomLabel(ZoomOfSliderPos(kZoomSliderMax));
    EXPECT_LE(status->ZoomButton()->GetBestSize().x, status->ZoomButton()->GetSize().x);

    // A calibrated map's location text fits its field whole; a shorter one later keeps the width.
    const wxString latLong = "Latitude: N49.827400\u00B0 \t Longitude: E10.218700\u00B0";
    status->SetLocationText(latLong);
    wxRect field;
    ASSERT_TRUE(status->GetFieldRect(CMyStatusBar::fieldLocation, field));
    wxString measured = latLong;
    measured.Replace("\t", "    ");
    EXPECT_LE(status->GetTextExtent(measured).x, field.width) << "the longitude is not cut off";
    const int wide = field.width;
    status->SetLocationText("  X:   12   Y:   34");
    ASSERT_TRUE(status->GetFieldRect(CMyStatusBar::fieldLocation, field));
    EXPECT_EQ(wide, field.width);
    EXPECT_EQ("  X:   12   Y:   34", status->GetLocationText());
    wxRect slider;
    ASSERT_TRUE(status->GetFieldRect(CMyStatusBar::fieldZoomSlider, slider));
    EXPECT_EQ(slider.x, status->ZoomSlider()->GetPosition().x) << "the controls follow their fields";
}

TEST_F(MainFrameTest, TheLayoutComesBackAsTheUserLeftIt) {
    command(cmdViewBrowser);
    ASSERT_FALSE(frame->IsPaneShown(paneBrowser));
    // The Overview made taller, the theme switcher shown, the menu bar hidden.
    pane(paneOverview).dock_proportion = 60000;
    pane(paneProperties).dock_proportion = 40000;
    frame->GetAuiManager().Update();
    command(cmdViewThemeSwitchBar);
    command(cmdViewMenuBar);
    command(cmdViewStatusBar);
    settle();
    const int overviewHeight = frame->GetPane(paneOverview)->GetSize().y;
    ASSERT_GT(overviewHeight, frame->GetGroup(groupProperties)->GetSize().y);

    reopen();
    EXPECT_FALSE(frame->IsPaneShown(paneBrowser));
    EXPECT_FALSE(checked(cmdViewBrowser));
    EXPECT_EQ((std::vector<wxString>{"POI List"}), tabs(groupPOIList));
    EXPECT_TRUE(frame->IsPaneShown(panePOIList));
    EXPECT_EQ(overviewHeight, frame->GetPane(paneOverview)->GetSize().y);
    EXPECT_TRUE(frame->IsBarShown(cmdViewThemeSwitchBar));
    EXPECT_FALSE(frame->IsBarShown(cmdViewMenuBar));
    EXPECT_FALSE(frame->IsBarShown(cmdViewStatusBar));
    EXPECT_FALSE(checked(cmdViewStatusBar));
    EXPECT_EQ("Overview", pane(paneOverview).caption);

    // Shown again, the Browser returns as the group's second tab.
    command(cmdViewBrowser);
    EXPECT_EQ((std::vector<wxString>{"POI List", "Browser"}), tabs(groupPOIList));
}

TEST_F(MainFrameTest, AGroupSavedWithoutTabsStaysHiddenUntilOneIsShown) {
    close(true);
    writeLayoutValue(kTabGroupsValue, u";CSearchFilterDlg,CExplorerDlg");
    open();
    EXPECT_FALSE(pane(paneProperties).IsShown());
    EXPECT_FALSE(checked(cmdViewProperties));
    EXPECT_FALSE(checked(cmdViewPOIInfo));
    EXPECT_TRUE(frame->IsPaneShown(paneBrowser));
    frame->ShowPropertyPane();
    EXPECT_TRUE(frame->IsPaneShown(paneProperties));
    EXPECT_EQ((std::vector<wxString>{"Properties"}), tabs(groupProperties));
}

TEST_F(MainFrameTest, ALayoutThatLacksAPaneOrDoesNotLoadGivesTheFirstOne) {
    // A real saved layout with the Browser and the POI Type hidden and the menu bar gone.
    command(cmdViewBrowser);
    command(cmdViewPOIType);
    command(cmdViewMenuBar);
    close(true);
    const std::u16string good = layoutValue(kBarLayoutValue);
    const std::size_t overview = good.find(u"|name=OverviewWnd_C;");
    ASSERT_NE(std::u16string::npos, overview);
    const std::u16string lacksOverview =
        good.substr(0, overview) + good.substr(good.find(u'|', overview + 1));

    struct row { const char* why; std::u16string layout; std::u16string tabs; std::u16string bars; };
    const row rows[] = {
        {"a layout of a frame without the Overview", lacksOverview, u"CPropGridDlg,CPOIInfoWebDlg;CSearchFilterDlg",
         u"menu=0 status=1"},
        {"not a layout", u"layout2|this is not it", u";", u"menu=0 status=1"},
        {"tabs that are not the groups'", good, u"CExplorerDlg;CPropGridDlg", u"menu=0 status=1"},
        {"bars unreadable", good, u"CPropGridDlg,CPOIInfoWebDlg;CSearchFilterDlg", u"menu=maybe"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        writeLayoutValue(kBarLayoutValue, r.layout);
        writeLayoutValue(kTabGroupsValue, r.tabs);
        writeLayoutValue(kFixedBarsValue, r.bars);
        open();
        expectFirstPanesAndTabs();
        close(false);
    }
}

TEST_F(MainFrameTest, EveryToggleHidesAndShowsItsPaneOrBarWithItsCheckMark) {
    const int ids[] = {cmdViewProjectTree, cmdViewPOIType, cmdViewOverview, cmdViewBrowser, cmdViewPOIList,
                       cmdViewPOIInfo, cmdViewProperties, cmdViewToolbar, cmdViewMapEditorBar, cmdViewStatusBar};
    for (int id : ids) {
        SCOPED_TRACE(id);
        const std::optional<framePane_E> p = FramePaneOfCommand(id);
        auto shown = [&] { return p ? frame->IsPaneShown(*p) : frame->IsBarShown(id); };
        ASSERT_TRUE(shown());
        EXPECT_TRUE(checked(id));
        command(id);
        EXPECT_FALSE(shown());
        EXPECT_FALSE(checked(id));
        if (p) {
            EXPECT_FALSE(frame->GetPane(*p)->IsShownOnScreen());
        }
        command(id);
        EXPECT_TRUE(shown());
        EXPECT_TRUE(checked(id));
    }
    // Both tabs of a group hidden: the group's pane goes; one shown again brings it back.
    command(cmdViewProperties);
    command(cmdViewPOIInfo);
    EXPECT_FALSE(pane(paneProperties).IsShown());
    command(cmdViewPOIInfo);
    EXPECT_TRUE(pane(paneProperties).IsShown());
    EXPECT_EQ("POI Information", pane(paneProperties).caption);
    EXPECT_FALSE(frame->IsPaneShown(paneProperties));

    // A group closed by its caption's button: neither tab is checked; a toggle opens it again.
    frame->GetAuiManager().GetPane(frame->GetGroup(groupPOIList)).Hide();
    frame->GetAuiManager().Update();
    EXPECT_FALSE(checked(cmdViewPOIList));
    EXPECT_FALSE(checked(cmdViewBrowser));
    command(cmdViewBrowser);
    EXPECT_TRUE(checked(cmdViewBrowser));
    EXPECT_EQ(frame->GetPane(paneBrowser), frame->GetGroup(groupPOIList)->GetCurrentPage());
}

TEST_F(MainFrameTest, AHiddenMenuBarIsOfferedBackByTheBarsAndNeverLeftWithoutAWayBack) {
    command(cmdViewMenuBar);
    EXPECT_FALSE(frame->IsBarShown(cmdViewMenuBar));
    EXPECT_FALSE(checked(cmdViewMenuBar));
    // The tool bars' and status bar's context menu holds the toggle.
    std::unique_ptr<wxMenu> bars(frame->CreateBarsMenu());
    EXPECT_NE(nullptr, bars->FindItem(cmdViewMenuBar));
    EXPECT_NE(nullptr, bars->FindItem(cmdViewProperties));
    command(cmdViewMenuBar);
    EXPECT_TRUE(frame->IsBarShown(cmdViewMenuBar));

    // With every bar that offers it hidden, the menu bar comes back by itself.
    command(cmdViewMenuBar);
    command(cmdViewToolbar);
    command(cmdViewMapEditorBar);
    EXPECT_FALSE(frame->IsBarShown(cmdViewMenuBar));
    command(cmdViewStatusBar);
    EXPECT_TRUE(frame->IsBarShown(cmdViewMenuBar));
}

// A frame that notes where the bars' menu would open instead of opening it.
class barsMenuFrame : public CMainFrame {
public:
    barsMenuFrame() : CMainFrame(nullptr) {}
    std::vector<wxWindow*> shownOver;
    bool offersMenuBar = true;
    std::vector<int> lastMenu;  // the command ids of the last menu's items

protected:
    void PopupFrameMenu(wxWindow* where, wxMenu& menu) override {
        shownOver.push_back(where);
        lastMenu.clear();
        for (const wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator()) lastMenu.push_back(item->GetId());
        offersMenuBar = offersMenuBar && menu.FindItem(cmdViewMenuBar) != nullptr;
    }
};

// With the menu bar hidden, a real right click on a tool bar's free part, the status bar, the
// empty map area or a pane's caption (the frame's own area) offers the bars' menu, which holds
// the Menu Bar toggle; a right click inside a pane's window (the Overview) does not.
TEST(MainFrameBarsMenu, ARightClickOnAnyBarOrTheFramesOwnAreaOffersTheViewMenu) {
    scratchWorkspace_C scratch;
    auto* frame = new barsMenuFrame;
    frame->ActivateFrame();
    frame->SetSize(1000, 750);
    {
        wxCommandEvent off(wxEVT_MENU, cmdViewMenuBar);
        frame->ProcessWindowEvent(off);
    }
    settle();
    ASSERT_FALSE(frame->IsBarShown(cmdViewMenuBar));
    frame->Raise();
    auto* toolbar = static_cast<wxAuiToolBar*>(frame->GetAuiManager().GetPane(kMainToolbarName).window);
    ASSERT_GT(toolbar->GetToolCount(), 0u);
    const wxRect tool = toolbar->GetToolRect(toolbar->FindToolByIndex(0)->GetId());
    const wxRect tree = frame->GetPane(paneProjectTree)->GetScreenRect();
    const wxRect status = frame->GetZoomStatusBar()->GetScreenRect();
    const wxRect area = frame->GetMainArea()->GetScreenRect();
    const wxRect overview = frame->GetPane(paneOverview)->GetScreenRect();
    struct row { wxPoint at; size_t menus; const char* why; };
    const row rows[] = {
        {toolbar->ClientToScreen(tool.GetPosition() + tool.GetSize() / 2), 1, "a tool of the main tool bar"},
        {{status.x + 8, status.y + status.height / 2}, 2, "the status bar's help field"},
        {{area.x + area.width / 2, area.y + area.height / 2}, 3, "the empty map area"},
        {{tree.x + tree.width / 2, tree.y - 6}, 4, "the Project Tree's caption"},
        {{overview.x + overview.width / 2, overview.y + overview.height / 2}, 4, "inside a pane: not this menu"},
        {{tree.x + tree.width / 2, tree.y - 6}, 5, "the caption again: one more, none came from the tree"},
    };
    wxUIActionSimulator sim;
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        sim.MouseMove(r.at);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        // Clicks are handled in order: the next row's menu comes after any this one brought.
        if (r.menus > frame->shownOver.size()) wxtest::waitFor([&] { return frame->shownOver.size() >= r.menus; });
        else continue;
        EXPECT_EQ(r.menus, frame->shownOver.size());
    }
    EXPECT_TRUE(frame->offersMenuBar);
    frame->Destroy();
    settle();
}

// A tool bar shows its chevron only while it hides tools: in a narrow frame whose row still
// holds both bars, neither has one (a chevron there opened an empty menu); a real click on a
// chevron offers exactly the tools its bar hides.
TEST(MainFrameBarsMenu, AToolBarHasAChevronOnlyForToolsItHides) {
    scratchWorkspace_C scratch;
    auto* frame = new barsMenuFrame;
    frame->ActivateFrame();
    frame->SetClientSize(520, 500);
    settle();
    frame->Raise();
    auto bar = [&](const char* name) { return static_cast<wxAuiToolBar*>(frame->GetAuiManager().GetPane(name).window); };
    wxUIActionSimulator sim;
    for (wxAuiToolBar* tb : {bar(kMainToolbarName), bar(kMapEditorBarName)}) {
        SCOPED_TRACE(tb->GetName());
        // The tools the frame does not show: under the chevron at the bar's end, or past the
        // frame's edge.
        const int chevronWidth = tb->GetArtProvider()->GetElementSize(wxAUI_TBART_OVERFLOW_SIZE);
        const wxSize size = tb->GetClientSize();
        const bool chevron = tb->GetOverflowVisible();
        const int shownRight = std::min(size.x - (chevron ? chevronWidth : 0), frame->GetClientSize().x - tb->GetPosition().x);
        std::vector<int> hidden;
        for (size_t i = 0; i < tb->GetToolCount(); ++i) {
            wxAuiToolBarItem* item = tb->FindToolByIndex(int(i));
            if (item->GetKind() == wxITEM_SEPARATOR || item->GetWindow()) continue;
            const wxRect r = tb->GetToolRect(item->GetId());
            if (r.IsEmpty() || r.GetRight() >= shownRight) hidden.push_back(item->GetId());
        }
        EXPECT_EQ(!hidden.empty(), chevron);
        if (hidden.empty()) continue;
        const size_t before = frame->shownOver.size();
        sim.MouseMove(tb->ClientToScreen(wxPoint(size.x - chevronWidth / 2, size.y / 2)));
        sim.MouseClick();
        ASSERT_TRUE(wxtest::waitFor([&] { return frame->shownOver.size() > before; }));
        EXPECT_EQ(tb, frame->shownOver.back());
        EXPECT_EQ(hidden, frame->lastMenu);
    }
    frame->Destroy();
    settle();
}

TEST_F(MainFrameTest, ABarShownOrHiddenLeavesNoGapInItsRow) {
    wxWindow* editor = frame->GetAuiManager().GetPane(kMapEditorBarName).window;
    const int start = frame->GetAuiManager().GetPane(kMainToolbarName).window->GetPosition().x;
    const int first = editor->GetPosition().x;
    ASSERT_GT(first, start);
    struct row { std::vector<int> toggles; bool atStart; const char* why; };
    const row rows[] = {
        {{cmdViewThemeSwitchBar, cmdViewThemeSwitchBar}, false, "the theme switcher shown and hidden again"},
        {{cmdViewToolbar}, true, "the main tool bar hidden: the map editor bar moves to the row's start"},
        {{cmdViewToolbar}, false, "and shown again: back where it was"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        for (int id : r.toggles) command(id);
        EXPECT_NEAR(r.atStart ? start : first, editor->GetPosition().x, 3);  // the pane's border
    }
}

// A real key press (through the X server) reaches the command of the key table: the accelerator
// table is the catalogue's, and the command runs through the chain like a menu item.
TEST_F(MainFrameTest, AKeyOfTheTableRunsItsCommand) {
    // Ctrl+S is also shown in the File menu; Ctrl+P is in no menu, only in the key table.
    struct row { int key; int id; };
    const row rows[] = {{'S', cmdSaveProject}, {'P', cmdPrint}};
    std::vector<int> ran;
    for (const row& r : rows) frame->FrameCommands().Add(r.id, [&ran, id = r.id] { ran.push_back(id); });
    frame->Raise();
    frame->GetMainArea()->SetFocus();
    wxUIActionSimulator sim;
    const wxRect area = frame->GetMainArea()->GetScreenRect();
    sim.MouseMove(area.GetLeft() + area.width / 2, area.GetTop() + area.height / 2);
    auto wait = [&](size_t count) {
        for (int i = 0; i < 20 && ran.size() < count; ++i) {
            wxYield();
            wxMilliSleep(20);
        }
    };
    wait(1);
    for (const row& r : rows) {
        SCOPED_TRACE(r.id);
        const size_t before = ran.size();
        sim.Char(r.key, wxMOD_CONTROL);
        wait(before + 1);
        ASSERT_EQ(before + 1, ran.size());
        EXPECT_EQ(r.id, ran.back());
    }
}

// F6 and Shift+F6 pressed for real: the focus goes round the shown panes and the map area, a
// closed pane passed over, and back the other way.
TEST_F(MainFrameTest, F6AndShiftF6MoveTheFocusFromPaneToPane) {
    command(cmdViewOverview);
    ASSERT_FALSE(frame->IsPaneShown(paneOverview));
    frame->Raise();
    frame->GetMainArea()->SetFocus();
    // The window of the pane (or tab group) that holds the focus; none outside them all.
    auto focused = [&]() -> wxWindow* {
        wxWindow* stops[] = {frame->GetMainArea(), frame->GetPane(paneProjectTree), frame->GetPane(panePOIType),
                             frame->GetGroup(groupProperties), frame->GetPane(paneOverview),
                             frame->GetGroup(groupPOIList)};
        for (wxWindow* f = wxWindow::FindFocus(); f; f = f->GetParent())
            for (wxWindow* stop : stops)
                if (f == stop) return stop;
        return nullptr;
    };
    ASSERT_TRUE(wxtest::waitFor([&] { return focused() == frame->GetMainArea(); }));
    wxUIActionSimulator sim;
    const wxRect area = frame->GetMainArea()->GetScreenRect();
    sim.MouseMove(area.GetLeft() + area.width / 2, area.GetTop() + area.height / 2);
    struct row { bool shift; wxWindow* to; const char* why; };
    const row rows[] = {
        {false, frame->GetPane(paneProjectTree), "from the map area to the first pane"},
        {false, frame->GetPane(panePOIType), "the next pane"},
        {false, frame->GetGroup(groupProperties), "a tab group is one stop"},
        {false, frame->GetGroup(groupPOIList), "the closed Overview passed over"},
        {false, frame->GetMainArea(), "round the end to the map area"},
        {true, frame->GetGroup(groupPOIList), "Shift+F6 goes back"},
        {true, frame->GetGroup(groupProperties), "and back again"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        sim.Char(WXK_F6, r.shift ? wxMOD_SHIFT : wxMOD_NONE);
        EXPECT_TRUE(wxtest::waitFor([&] { return focused() == r.to; }));
    }
}

// In an 800 x 600 frame the panes give way: the map area keeps about half the width and a third
// of the height, and so it does when the program starts again with the layout left there.
TEST_F(MainFrameTest, ASmallFrameLeavesAUsableMapAreaAlsoAtTheNextStart) {
    for (bool again : {false, true}) {
        SCOPED_TRACE(again ? "the next start" : "made small");
        if (again) reopen();
        frame->SetClientSize(800, 600);
        ASSERT_TRUE(wxtest::waitFor([&] { return frame->GetClientSize() == wxSize(800, 600); }));
        settle();
        const wxSize area = frame->GetMainArea()->GetSize();
        EXPECT_GE(area.x, 800 * 40 / 100);
        EXPECT_GE(area.y, 200);
        for (const framePaneDef_S& d : FramePaneTable()) EXPECT_TRUE(frame->IsPaneShown(d.pane)) << d.name;
    }
}

TEST_F(MainFrameTest, ThemesAreChosenFromTheMenuAndKept) {
    ASSERT_GE(FrameThemes().size(), 2u);
    EXPECT_TRUE(checked(cmdThemeFirst));
    command(cmdThemeFirst + 1);
    EXPECT_EQ(1, frame->GetTheme());
    EXPECT_TRUE(checked(cmdThemeFirst + 1));
    EXPECT_FALSE(checked(cmdThemeFirst));
    CRegistry reg;
    ASSERT_TRUE(reg.Open(kCommandProfileKey));
    EXPECT_EQ(std::u16string(FrameThemes()[1].name), reg[kThemeValue].GetString().Str());
    close(false);  // kept at once, not only when the window closes
    open();
    EXPECT_EQ(1, frame->GetTheme());
}

// View > UI Theme offers the theme bar's themes, the current one checked, and switches both.
TEST_F(MainFrameTest, TheThemeSubmenuListsTheBarsThemesAndSwitches) {
    wxMenuBar* bar = frame->GetMenuBar();
    wxMenuItem* item = bar->FindItem(cmdViewThemeMenu);
    ASSERT_TRUE(item && item->GetSubMenu());
    wxMenu* themes = item->GetSubMenu();
    auto* choice = dynamic_cast<wxChoice*>(frame->FindWindow("ThemeChoice"));
    ASSERT_TRUE(choice);
    ASSERT_EQ(choice->GetCount(), themes->GetMenuItemCount());
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        EXPECT_EQ(choice->GetString(i), themes->FindItemByPosition(i)->GetItemLabelText()) << i;

    // The menus as they are about to open: the View menu, then the submenu.
    auto openMenus = [&] {
        wxMenu* view = nullptr;
        bar->FindItem(cmdViewThemeMenu, &view);
        ASSERT_TRUE(view);
        view->UpdateUI(frame);
        themes->UpdateUI(frame);
    };
    const int last = int(choice->GetCount()) - 1;
    for (int pick : {last, 0}) {
        SCOPED_TRACE(pick);
        openMenus();
        EXPECT_TRUE(item->IsEnabled()) << "the submenu opens";
        const int shown = frame->GetTheme();
        for (unsigned i = 0; i < themes->GetMenuItemCount(); ++i)
            EXPECT_EQ(int(i) == shown, themes->FindItemByPosition(i)->IsChecked()) << i;
        EXPECT_TRUE(themes->FindItemByPosition(pick)->IsEnabled());
        command(themes->FindItemByPosition(pick)->GetId());
        EXPECT_EQ(pick, frame->GetTheme());
        EXPECT_EQ(pick, choice->GetSelection()) << "the bar follows the menu";
    }
    // A theme chosen on the bar is the one checked in the menu.
    choice->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetInt(1);
    chosen.SetEventObject(choice);
    choice->ProcessWindowEvent(chosen);
    openMenus();
    EXPECT_TRUE(themes->FindItemByPosition(1)->IsChecked());
    EXPECT_FALSE(themes->FindItemByPosition(0)->IsChecked());
}

TEST_F(MainFrameTest, ClearPanesResetsTheZoomControlsAndShowsTheEmptyProperties) {
    frame->SetZoomLabel(250);
    frame->SetZoomSliderPos(250);
    EXPECT_EQ("250%", frame->GetZoomStatusBar()->GetZoomLabel());
    EXPECT_EQ(127, frame->GetZoomStatusBar()->GetSliderPos());
    frame->SetZoomSliderPos(1000);  // an area zoom beyond the scale
    EXPECT_EQ(180, frame->GetZoomStatusBar()->GetSliderPos());
    frame->SetZoomSliderPos(4);
    EXPECT_EQ(0, frame->GetZoomStatusBar()->GetSliderPos());
    command(cmdViewProperties);
    ASSERT_FALSE(frame->IsPaneShown(paneProperties));

    // The frame's windows as a document's panes (this frame has no document), emptied as the
    // document empties them.
    DocPanes_C panes;
    framePaneWindows_T windows{};
    for (const framePaneDef_S& d : FramePaneTable()) windows[d.pane] = frame->GetPane(d.pane);
    ConnectFramePanes(windows, panes);
    panes.SetStatus(frame->GetZoomStatusBar());
    panes.Clear();
    settle();
    EXPECT_EQ("100%", frame->GetZoomStatusBar()->GetZoomLabel());
    EXPECT_EQ(90, frame->GetZoomStatusBar()->GetSliderPos());
    EXPECT_TRUE(frame->IsPaneShown(paneProperties));
    EXPECT_EQ(frame->GetPane(paneProperties), frame->GetGroup(groupProperties)->GetCurrentPage());

    // Without a map to zoom, a dragged thumb goes back to 100 %.
    wxSlider* slider = frame->GetZoomStatusBar()->ZoomSlider();
    slider->SetValue(135);
    wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
    moved.SetInt(135);
    moved.SetEventObject(slider);
    slider->ProcessWindowEvent(moved);
    EXPECT_EQ("100%", frame->GetZoomStatusBar()->GetZoomLabel());
    EXPECT_EQ(90, frame->GetZoomStatusBar()->GetSliderPos());
}

TEST_F(MainFrameTest, TheWindowComesBackWhereItWasUnlessThatIsOffEveryDisplay) {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    frame->SetSize(screen.x + 30, screen.y + 40, 700, 500);
    settle();
    const wxSize size = frame->GetSize();
    reopen();
    EXPECT_EQ(size, frame->GetSize());

    // Far off every display: the size is used, the place is not.
    WindowPlacement_S off;
    off.rect = {screen.x + 20000, screen.y + 20000, 640, 480};
    ASSERT_TRUE(SaveWindowPlacement(kFrameProfileKey, kPlacementValue, off));
    close(false);
    open();
    const wxRect r = frame->GetRect();
    EXPECT_TRUE(screen.Intersects(r)) << r.x << "," << r.y;
}

}  // namespace
