// What other windows ask of the main frame, with the real frame around a document of plain map
// views: the frame itself, the dialogs hiding the shown view's POI tip, the help line of the
// status bar, and the status bar's zoom button running through the command chain.
#include <gtest/gtest.h>

#include <functional>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/modalhook.h>

#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/gui/StatusBar.h"
#include "app/desktop/logic/DesktopCommands.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "tests/app/desktop/logic/desktopTestEnv.h"
#include "tests/support/wxEvents.h"

namespace {

using namespace dtest;

void settle() {
    for (int i = 0; i < 5; ++i) wxYield();
}

class FrameHelpersTest : public docTest {
protected:
    void TearDown() override {
        if (main) main->Destroy();
        settle();
        docTest::TearDown();
    }
    void openFrame() {
        main = new CMainFrame(&doc);
        main->Show();
        settle();
    }
    plainView* activeView() { return static_cast<plainView*>(doc.GetActiveMapWnd()); }

    CMainFrame* main = nullptr;
};

TEST_F(FrameHelpersTest, GetMainFrameIsTheFrameFromItsMakingToItsEnd) {
    EXPECT_EQ(nullptr, GetMainFrame()) << "none before it exists";
    // Other top-level windows, one made before the frame and a dialog over it, change nothing.
    auto* earlier = new wxFrame(nullptr, wxID_ANY, "earlier");
    openFrame();
    EXPECT_EQ(main, GetMainFrame());
    auto* dialog = new wxDialog(main, wxID_ANY, "dialog");
    dialog->Show();
    settle();
    EXPECT_EQ(main, GetMainFrame());
    dialog->Destroy();
    earlier->Destroy();

    // A second frame (as a test makes) is not the program's.
    auto* second = new CMainFrame(nullptr);
    EXPECT_EQ(main, GetMainFrame());
    second->Destroy();
    main->Destroy();
    main = nullptr;
    settle();
    EXPECT_EQ(nullptr, GetMainFrame()) << "none after it is gone";
}

// Every dialog the frame's commands open comes through the dialog factory, which hides the shown
// map view's POI tip before it (no other view is asked); Insert Map hides it before its file
// choice.
TEST_F(FrameHelpersTest, TheDialogsHideTheShownViewsTipAsTheyOpen) {
    makeProjectWithMaps(u"Tour", {"Bay", "Cove"});
    openFrame();
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    plainView* shown = activeView();
    ASSERT_NE(nullptr, shown);
    // Each dialog is cancelled as it would open.
    struct cancelAll : wxModalDialogHook {
        cancelAll() { Register(); }
        ~cancelAll() override { Unregister(); }
        int Enter(wxDialog* dialog) override {
            titles.push_back(dialog->GetTitle().utf8_string());
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
        std::vector<std::string> titles;
    } hook;

    struct row { int command; const char* dialog; };
    const row rows[] = {
        {cmdNewProject, "New Project"},
        {cmdOpenProject, "Project Manager"},
        {cmdSaveProjectAs, "Save As"},
        {cmdSaveAsTemplate, "Save As Project Template"},
        {cmdAppAbout, "About"},
        {cmdImportProject, ""},  // the archive choice cancelled: no dialog
        {cmdInsertMap, ""},      // the file choice cancelled
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        hook.titles.clear();
        const int before = shown->tipHides;
        wxtest::command(main, wxEVT_MENU, r.command);
        EXPECT_EQ(before + 1, shown->tipHides);
        if (*r.dialog) EXPECT_EQ(std::vector<std::string>{r.dialog}, hook.titles);
        else EXPECT_TRUE(hook.titles.empty());
    }
    // The Options dialog, as the application's menu opens it, and the map view's dialogs.
    const int before = shown->tipHides;
    doc.Panes().Dialogs().ShowOptions();
    mapCalibPntInput_S input;
    EXPECT_FALSE(doc.Panes().Dialogs().RunCalibPntDialog(nullptr, input));
    EXPECT_EQ(before + 2, shown->tipHides);
    EXPECT_EQ((std::vector<std::string>{"Options", "Calibration Point"}), hook.titles);
    int others = 0;
    for (const auto& v : views.views)
        if (v.get() != shown) others += v->tipHides;
    EXPECT_EQ(0, others);
}

TEST_F(FrameHelpersTest, TheHelpOfAHighlightedItemShowsInTheStatusBar) {
    openFrame();
    CMyStatusBar* status = main->GetZoomStatusBar();
    for (int id : {cmdSaveProject, cmdViewBrowser, cmdIconManager}) {
        SCOPED_TRACE(id);
        wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, id);
        highlight.SetEventObject(main);
        main->ProcessWindowEvent(highlight);
        EXPECT_EQ(wxString::FromUTF8(std::string(FindDesktopCommand(id)->help)),
                  status->GetStatusText(CMyStatusBar::fieldHelp));
    }
    EXPECT_EQ("    Location Info     ", status->GetLocationText()) << "the map view's field is not the help's";

    // The tools' help shows while the mouse is over them, on the frame's bars and the status
    // bar's; the line before comes back when it leaves.
    wxMenuEvent closed(wxEVT_MENU_CLOSE);
    closed.SetEventObject(main);
    main->ProcessWindowEvent(closed);
    status->SetStatusText("Ready", CMyStatusBar::fieldHelp);
    auto* mainBar = static_cast<wxAuiToolBar*>(main->GetAuiManager().GetPane(kMainToolbarName).window);
    auto mouse = [](wxWindow* w, wxEventType type, wxPoint at) {
        wxMouseEvent event(type);
        event.SetEventObject(w);
        event.SetPosition(at);
        w->ProcessWindowEvent(event);
    };
    struct row { wxAuiToolBar* bar; int id; };
    for (const row& r : {row{mainBar, cmdSaveProject}, row{status->ZoomTools(), cmdZoomFit}}) {
        SCOPED_TRACE(r.id);
        const wxRect tool = r.bar->GetToolRect(r.id);
        ASSERT_FALSE(tool.IsEmpty());
        mouse(r.bar, wxEVT_MOTION, tool.GetPosition() + wxPoint(tool.width / 2, tool.height / 2));
        EXPECT_EQ(wxString::FromUTF8(std::string(FindDesktopCommand(r.id)->help)),
                  status->GetStatusText(CMyStatusBar::fieldHelp));
        mouse(r.bar, wxEVT_LEAVE_WINDOW, wxPoint(-1, -1));
        EXPECT_EQ("Ready", status->GetStatusText(CMyStatusBar::fieldHelp));
    }
}

TEST_F(FrameHelpersTest, TheZoomButtonsFaceAndTheZoomMenuZoomTheShownView) {
    makeProjectWithMaps(u"Tour", {"Bay"});
    openFrame();
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    ASSERT_NE(nullptr, activeView());
    CMyStatusBar* status = main->GetZoomStatusBar();
    main->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(status->ZoomButton()->IsEnabled());

    wxCommandEvent click(wxEVT_BUTTON, status->ZoomButton()->GetId());
    click.SetEventObject(status->ZoomButton());
    status->ZoomButton()->ProcessWindowEvent(click);
    EXPECT_EQ(200, activeView()->GetZoom()) << "the view's next zoom of its cycle";
    EXPECT_EQ("200%", status->GetZoomLabel());
    EXPECT_EQ(SliderPosOfZoom(200), status->GetSliderPos());

    // A zoom of the menu runs through the chain like the menu bar's.
    wxCommandEvent zoom(wxEVT_MENU, cmdZoom50);
    main->ProcessWindowEvent(zoom);
    EXPECT_EQ(50, activeView()->GetZoom());
    EXPECT_EQ("50%", status->GetZoomLabel());
    EXPECT_EQ(40, status->GetSliderPos());
}

}  // namespace
