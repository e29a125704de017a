// The handheld program's windows under Xvfb: the frame is the device screen at QVGA and VGA,
// the command bar routes to the application, the Options dialog shows the candidates, icon
// buttons click only when released over themselves. RAVLET_SCREENSHOT_DIR set: the windows'
// pictures are written there.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/panel.h>

#include "app/handheld/wxbase/CColorButton.h"
#include "app/handheld/wxbase/CHhDialog.h"
#include "app/handheld/program/HhEnding.h"
#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/program/CMainFrame.h"
#include "app/handheld/dialogs/COptionDialog.h"
#include "app/handheld/dialogs/HhDialogs.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/program/HhScreenPrompts.h"
#include "app/common/wxgui/wxPrompts.h"
#include "app/handheld/ui/HhCommands.h"
#include "app/handheld/tileview/CAreaMapWnd.h"
#include "app/handheld/ui/HhOptions.h"
#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/imaging/imgCodec.h"
#include "base/project/PrjPrompts.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnRecords.h"
#include "base/tiles/TilePyramid.h"
#include "base/vusys/vuText.h"
#include "tests/app/handheld/hhGuiTestUtil.h"
#include "tests/support/scratchWorkspace.h"

namespace {

struct countingDialogs : HhDialogs_C {
    std::vector<std::string> shown;
    void ShowImport() override { shown.push_back("import"); }
    void ShowMapList() override { shown.push_back("map list"); }
    void ShowProjectManager() override { shown.push_back("project"); }
    void ShowSearch() override { shown.push_back("search"); }
    void ShowAbout() override { shown.push_back("about"); }
    void ShowNoteSummary() override { shown.push_back("notes summary"); }
    // The dialog is built as the program builds it, without its modal loop.
    void ShowOptions(wxWindow* parent, HhOptions_C& options) override {
        COptionDialog dialog(parent, options);
        shown.push_back("options");
    }
};

using hhguitest::click;
using hhguitest::grab;
using hhguitest::screenshot;
using hhguitest::settle;
using hhguitest::settlePaint;

// A press and release inside the window, as the pen makes it.
void tap(wxWindow* window) {
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(2, 2));
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
    }
}

// The height of the GTK message box on screen, read from the toolkit (the box is no wx window),
// then the box is answered with OK. 0 when none is up.
int answerMessageBox() {
    struct gList { void* data; gList* next; gList* prev; };
    using list_t = gList* (*)();
    using free_t = void (*)(gList*);
    using typeName_t = const char* (*)(unsigned long);
    using getSize_t = void (*)(void*, int*, int*);
    using respond_t = void (*)(void*, int);
    auto list = reinterpret_cast<list_t>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    auto freeList = reinterpret_cast<free_t>(dlsym(RTLD_DEFAULT, "g_list_free"));
    auto typeName = reinterpret_cast<typeName_t>(dlsym(RTLD_DEFAULT, "g_type_name"));
    auto getSize = reinterpret_cast<getSize_t>(dlsym(RTLD_DEFAULT, "gtk_window_get_size"));
    auto respond = reinterpret_cast<respond_t>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    if (!list || !freeList || !typeName || !getSize || !respond) return 0;
    int height = 0;
    gList* windows = list();
    for (gList* w = windows; w; w = w->next) {
        // A GObject starts with its class, whose first field is the type.
        const unsigned long type = **static_cast<unsigned long**>(w->data);
        if (std::string(typeName(type)) != "GtkMessageDialog") continue;
        int width = 0;
        getSize(w->data, &width, &height);
        respond(w->data, -5);  // GTK_RESPONSE_OK
    }
    freeList(windows);
    return height;
}

// The update-UI pass that idle time makes over the window and its children.
void idle(wxWindow* window) { window->UpdateWindowUI(wxUPDATE_UI_RECURSE); }

class HhProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        HhOptions_C::GetInstance().Reset();
        HhWorkspaceEnv_S env;
        std::filesystem::create_directories(folder_.p("cardA"));
        std::filesystem::create_directories(folder_.p("cardB"));
        env.cards = {vuUtf8ToUtf16(folder_.p("cardA/")), vuUtf8ToUtf16(folder_.p("cardB/"))};
        env.fallback = vuUtf8ToUtf16(folder_.p("data/Ravlet_Workspace/"));
        env.canList = [](std::u16string_view) { return true; };
        HhOptions_C::GetInstance().SetEnv(env);
        HhSetPictureFolder(vuUtf8ToUtf16(RAVLET_SOURCE_DIR "/res/handheld/"));
    }
    void TearDown() override { HhOptions_C::GetInstance().SetEnv({}); }
    // A project with one 1000 x 800 map "Harbour" (no tiles), open in the view.
    void OpenHarbour(CAreaMapWnd* view, kwnPrjDB_S& prj) {
        ASSERT_TRUE(kwnOpenPrjDB(&prj, folder_.w("bwuser.poi").c_str()));
        kwnMapRec_S* map = kwnNewMap(prj.db.get(), u"Harbour", u"harbour.jpg");
        EXPECT_TRUE(kwnSetMapSize(map, {1000, 800}));
        view->Model().SetProject(&prj);
        view->Model().OpenMap(map);
    }
    scratchWorkspace_C folder_;  // the settings go there too
};

TEST_F(HhProgramTest, FrameIsTheDeviceScreenAtQvgaAndVga) {
    for (const HhScreen_S& screen : {HhQvgaScreen(), HhVgaScreen()}) {
        SCOPED_TRACE(screen.widthPx);
        HhSetScreen(screen);
        countingDialogs dialogs;
        auto* frame = new CMainFrame(screen, HhOptions_C::GetInstance(), dialogs);
        frame->Show();
        settle();
        EXPECT_EQ(wxSize(screen.widthPx, screen.heightPx), frame->GetClientSize());
        EXPECT_EQ(frame->GetSize(), frame->GetMaxSize()) << "fixed size";
        const wxSize bar = frame->GetCommandBar()->GetSize();
        EXPECT_EQ(screen.widthPx, bar.x);
        EXPECT_EQ(screen.heightPx, frame->GetMapView()->GetSize().y + bar.y) << "map view and command bar fill the screen";
        CIconButton* zoomIn = frame->GetTool(hhCmdZoomIn);
        ASSERT_NE(nullptr, zoomIn);
        EXPECT_GE(zoomIn->GetSize().x, screen.IconEdgePx()) << "16-pixel tools at QVGA, 32 at VGA";
        EXPECT_LT(zoomIn->GetSize().x, 2 * screen.IconEdgePx());
        // "Menu" at the left, then the tools from left to right in the toolbar's order.
        wxWindow* menu = frame->GetCommandBar()->FindWindow(hhCmdMenu);
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ("Menu", menu->GetLabel());
        int left = menu->GetRect().GetRight();
        for (const HhCommand_S& c : HhToolbarCommands()) {
            SCOPED_TRACE(c.picture);
            ASSERT_NE(nullptr, frame->GetTool(c.id));
            EXPECT_GT(frame->GetTool(c.id)->GetPosition().x, left);
            left = frame->GetTool(c.id)->GetRect().GetRight();
        }
        EXPECT_LE(left, screen.widthPx - 1) << "every tool fits on the screen";
        screenshot(frame, screen.IsHighRes() ? "handheld-frame-vga" : "handheld-frame-qvga");
        frame->Destroy();
        settle();
    }
}

TEST_F(HhProgramTest, CommandsReachTheApplicationAfterTheView) {
    HhSetScreen(HhQvgaScreen());
    countingDialogs dialogs;
    auto* frame = new CMainFrame(HhQvgaScreen(), HhOptions_C::GetInstance(), dialogs);
    frame->Show();
    settle();
    for (int id : {hhCmdProject, hhCmdMap, hhCmdSearch, hhCmdAbout}) {
        wxCommandEvent menu(wxEVT_MENU, id);
        frame->ProcessWindowEvent(menu);
    }
    EXPECT_EQ((std::vector<std::string>{"project", "map list", "search", "about"}), dialogs.shown);
    frame->RunCommand(hhCmdOptions);
    EXPECT_EQ("options", dialogs.shown.back());
    wxCommandEvent toolClick(wxEVT_BUTTON, hhCmdMap);
    toolClick.SetEventObject(frame->GetTool(hhCmdMap));
    frame->GetTool(hhCmdMap)->ProcessWindowEvent(toolClick);
    EXPECT_EQ("map list", dialogs.shown.back()) << "the globe tool is the Map command";

    std::unique_ptr<wxMenu> menu = CMainFrame::MakeMenu();
    std::vector<std::string> items;
    for (wxMenuItem* item : menu->GetMenuItems()) items.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string());
    EXPECT_EQ((std::vector<std::string>{"Project", "Map", "Search", "Note Summary", "Options", "About Ravlet", "-", "Quit"}), items);
    wxWeakRef<wxFrame> alive(frame);
    frame->RunCommand(hhCmdQuit);
    settle();
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(alive) << "Quit closes the frame";
}

// The map tools and "Note Summary" are the view's: they reach it before the application, and
// each tool's look follows the view at idle time (greyed without a map, pressed exactly while
// the zoom rectangle or the labels are on).
TEST_F(HhProgramTest, ViewCommandsGoToTheViewFirstAndToolsFollowIt) {
    HhSetScreen(HhQvgaScreen());
    countingDialogs dialogs;
    auto* frame = new CMainFrame(HhQvgaScreen(), HhOptions_C::GetInstance(), dialogs);
    frame->Show();
    settle();
    auto* view = dynamic_cast<CAreaMapWnd*>(frame->GetMapView());
    ASSERT_NE(nullptr, view);
    CIconButton* zoomIn = frame->GetTool(hhCmdZoomIn);
    CIconButton* zoomRect = frame->GetTool(hhCmdZoomRect);
    CIconButton* labels = frame->GetTool(hhCmdLabels);
    ASSERT_TRUE(zoomIn && zoomRect && labels);
    idle(frame);
    EXPECT_FALSE(zoomIn->IsEnabled()) << "no map: the map tools are greyed";
    EXPECT_FALSE(labels->IsEnabled()) << "no project";

    kwnPrjDB_S prj;
    ASSERT_NO_FATAL_FAILURE(OpenHarbour(view, prj));
    idle(frame);
    EXPECT_TRUE(zoomIn->IsEnabled());
    EXPECT_TRUE(zoomRect->IsEnabled());
    ASSERT_TRUE(labels->IsEnabled());

    const float zoom = view->Model().Zoom();
    tap(zoomIn);
    EXPECT_FLOAT_EQ(zoom / 2, view->Model().Zoom()) << "the plus tool zooms the view in";
    settle();
    EXPECT_EQ(view, wxWindow::FindFocus()) << "after a tool the arrow keys reach the map view again";

    const bool labelsOn = view->Model().IsCommandChecked(hhCmdLabels);
    idle(frame);
    EXPECT_EQ(labelsOn, labels->IsChecked());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tap(zoomRect);
        tap(labels);
        idle(frame);
        const bool rectOn = round == 0;
        EXPECT_EQ(rectOn, view->Model().IsCommandChecked(hhCmdZoomRect));
        EXPECT_EQ(rectOn, zoomRect->IsChecked()) << "pressed exactly while the zoom rectangle is on";
        EXPECT_EQ(rectOn ? !labelsOn : labelsOn, labels->IsChecked()) << "pressed exactly while labels show";
    }
    // The view's own state changes the tool too, not only a tap on it.
    view->DoCommand(hhCmdZoomRect);
    idle(frame);
    EXPECT_TRUE(zoomRect->IsChecked());

    wxCommandEvent summary(wxEVT_MENU, hhCmdNoteSummary);
    frame->ProcessWindowEvent(summary);
    EXPECT_EQ((std::vector<std::string>{"notes summary"}), dialogs.shown)
        << "a main-menu entry the view carries out, through the dialogs' factory";

    view->Model().SetProject(nullptr);
    frame->Destroy();
    settle();
    kwnClosePrjDB(&prj);
}

TEST_F(HhProgramTest, OptionsDialogOffersTheCandidates) {
    for (const HhScreen_S& screen : {HhQvgaScreen(), HhVgaScreen()}) {
        HhSetScreen(screen);
        HhOptions_C::GetInstance().Reset();
        countingDialogs dialogs;
        auto* frame = new CMainFrame(screen, HhOptions_C::GetInstance(), dialogs);
        frame->Show();
        auto* dialog = new COptionDialog(frame, HhOptions_C::GetInstance());
        dialog->Show();
        settle();
        EXPECT_EQ(3u, dialog->Workspaces()->GetCount()) << "two cards and the folder without a card";
        EXPECT_EQ(0, dialog->Workspaces()->GetSelection());
        EXPECT_TRUE(dialog->Overview()->GetValue());
        EXPECT_EQ(CColorButton::noColour == dialog->Overview()->GetColour(), false);
        // The layout by width: list and check box 10 pixels in from the left and 3 from the
        // right; Cancel at the bottom left, OK 43 (73) pixels to its right.
        const wxSize client = dialog->GetClientSize();
        for (wxWindow* row : {static_cast<wxWindow*>(dialog->Workspaces()), static_cast<wxWindow*>(dialog->Overview())}) {
            EXPECT_EQ(10, row->GetPosition().x);
            EXPECT_EQ(client.x - 3, row->GetRect().GetRight() + 1);
        }
        EXPECT_EQ(screen.IsHighRes() ? 50 : 30, dialog->Workspaces()->GetPosition().y);
        EXPECT_EQ(dialog->Workspaces()->GetRect().GetBottom() + 1 + 6, dialog->Overview()->GetPosition().y);
        EXPECT_EQ(dialog->Workspaces()->GetSize().y, dialog->Overview()->GetSize().y);
        const wxRect cancel = dialog->FindWindow(wxID_CANCEL)->GetRect();
        const wxRect ok = dialog->FindWindow(wxID_OK)->GetRect();
        EXPECT_EQ(3, cancel.x);
        EXPECT_EQ(screen.IsHighRes() ? wxSize(67, 90) : wxSize(37, 52), cancel.GetSize());
        EXPECT_EQ(client.y - 3, cancel.GetBottom() + 1);
        EXPECT_EQ(cancel.x + (screen.IsHighRes() ? 73 : 43), ok.x);
        // The dialog colour as the screen shows it: 0xFFF5D2 in the device's byte order.
        const wxImage shot = grab(dialog);
        const wxPoint empty(client.x / 2, (dialog->Overview()->GetRect().GetBottom() + cancel.y) / 2);
        EXPECT_EQ("210,245,255", std::to_string(shot.GetRed(empty.x, empty.y)) + "," +
                                     std::to_string(shot.GetGreen(empty.x, empty.y)) + "," +
                                     std::to_string(shot.GetBlue(empty.x, empty.y)));
        // The picture shows the box ticked, as the dialog opens.
        screenshot(dialog, screen.IsHighRes() ? "handheld-options-vga" : "handheld-options-qvga");
        // A ticked box reads clearly on the dialog colour: ticked and clear, the box itself
        // (the square at the control's left) differs strongly in many pixels.
        {
            const wxRect box = dialog->Overview()->GetRect();
            const int side = std::min(box.height, 24);
            const wxRect square(box.x, box.y + (box.height - side) / 2, side, side);
            const wxImage ticked = grab(dialog);
            dialog->Overview()->SetValue(false);
            const wxImage clear = grab(dialog);
            dialog->Overview()->SetValue(true);
            auto luma = [](const wxImage& image, int x, int y) {
                return (299 * image.GetRed(x, y) + 587 * image.GetGreen(x, y) + 114 * image.GetBlue(x, y)) / 1000;
            };
            int strong = 0;
            for (int y = square.GetTop(); y <= square.GetBottom(); ++y)
                for (int x = square.GetLeft(); x <= square.GetRight(); ++x)
                    if (std::abs(luma(ticked, x, y) - luma(clear, x, y)) > 60) ++strong;
            EXPECT_GE(strong, side * side / 5) << "pixels of the box that the tick changes clearly";
        }
        dialog->Workspaces()->SetSelection(1);
        dialog->Overview()->SetValue(false);
        const HhOptions_C::choice_S choice = dialog->GetChoice();
        EXPECT_EQ(folder_.p("cardB/Ravlet_Workspace/"), vuUtf16ToUtf8(choice.workspace));
        EXPECT_FALSE(choice.overview);
        dialog->Destroy();
        frame->Destroy();
        settle();
    }
}

// OK with another workspace: the map view lets go of the open project, the map lists of the
// old workspace are gone; a workspace that cannot be used is reported through the prompts;
// Cancel changes nothing.
TEST_F(HhProgramTest, OptionsOkAndCancel) {
    HhSetScreen(HhQvgaScreen());
    PrjScriptedPrompts_C prompts;
    handheld::PrjWorkspaceMgr_C& mgr = handheld::g_GetPrjWorkspaceMgr();
    mgr.SetPrompts(&prompts);
    countingDialogs dialogs;
    auto* frame = new CMainFrame(HhQvgaScreen(), HhOptions_C::GetInstance(), dialogs);
    frame->Show();
    auto* view = dynamic_cast<CAreaMapWnd*>(frame->GetMapView());
    ASSERT_NE(nullptr, view);
    kwnPrjDB_S prj;
    ASSERT_NO_FATAL_FAILURE(OpenHarbour(view, prj));
    handheld::g_PrjMapLists().Store(u"Harbour", FileNameList());
    const vuWString_C before = HhOptions_C::GetInstance().GetWorkspace();

    auto* cancelled = new COptionDialog(frame, HhOptions_C::GetInstance());
    cancelled->Show();
    cancelled->Workspaces()->SetSelection(1);
    click(cancelled->FindWindow(wxID_CANCEL));
    EXPECT_FALSE(cancelled->IsShown());
    EXPECT_EQ(wxID_CANCEL, cancelled->GetReturnCode());
    EXPECT_EQ(before, HhOptions_C::GetInstance().GetWorkspace());
    EXPECT_EQ(&prj, view->Model().Project());
    EXPECT_EQ(1u, handheld::g_PrjMapLists().Count());
    cancelled->Destroy();

    auto* dialog = new COptionDialog(frame, HhOptions_C::GetInstance());
    dialog->Show();
    dialog->Workspaces()->SetSelection(1);
    click(dialog->FindWindow(wxID_OK));
    EXPECT_EQ(wxID_OK, dialog->GetReturnCode());
    EXPECT_EQ(folder_.p("cardB/Ravlet_Workspace/"), vuUtf16ToUtf8(HhOptions_C::GetInstance().GetWorkspace()));
    EXPECT_EQ(nullptr, view->Model().Project()) << "the view let go of the project";
    EXPECT_EQ(nullptr, view->Model().OpenMapRec());
    EXPECT_EQ(0u, handheld::g_PrjMapLists().Count());
    EXPECT_TRUE(prompts.log.empty());
    dialog->Destroy();

    // The folder without a card is taken by a file: the manager refuses it, and says so.
    std::filesystem::create_directories(folder_.p("data"));
    { std::ofstream(folder_.p("data/Ravlet_Workspace")) << "x"; }
    auto* refused = new COptionDialog(frame, HhOptions_C::GetInstance());
    refused->Show();
    refused->Workspaces()->SetSelection(2);
    click(refused->FindWindow(wxID_OK));
    const std::vector<std::u16string> messages = prompts.Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, vuUtf16ToUtf8(messages[0]).find(folder_.p("data/Ravlet_Workspace")))
        << vuUtf16ToUtf8(messages[0]);
    EXPECT_EQ(folder_.p("cardB/Ravlet_Workspace/"), vuUtf16ToUtf8(HhOptions_C::GetInstance().GetWorkspace()))
        << "the refused folder is not stored";
    refused->Destroy();

    mgr.SetPrompts(nullptr);
    frame->Destroy();
    settle();
    kwnClosePrjDB(&prj);
}

TEST_F(HhProgramTest, IconButtonClicksOnlyWhenReleasedOverItself) {
    HhSetScreen(HhQvgaScreen());
    wxFrame frame(nullptr, wxID_ANY, "buttons");
    auto* button = new CIconButton(&frame, 7, "OK", HhPicture("ok"), wxSize(40, 40));
    frame.SetClientSize(100, 100);
    frame.Show();
    settle();
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    const auto mouse = [&](wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, 10, 10);
    EXPECT_TRUE(button->GetState().pressed);
    mouse(wxEVT_LEFT_UP, button->GetClientSize().x + 5, 10);
    EXPECT_EQ(0, clicks) << "released outside";
    EXPECT_FALSE(button->GetState().pressed);
    mouse(wxEVT_LEFT_DOWN, 10, 10);
    mouse(wxEVT_LEFT_UP, 20, 20);
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(IconButtonLook_C::errBadColorIndex, button->SetColor(6, 0));
    EXPECT_EQ(IconButtonLook_C::errBadAlign, button->SetAlign(3));
    button->SetCheckMode(true);
    mouse(wxEVT_LEFT_DOWN, 10, 10);
    mouse(wxEVT_LEFT_UP, 20, 20);
    EXPECT_TRUE(button->IsChecked());
    EXPECT_TRUE(button->GetState().pressed) << "a checked button looks pressed";

    auto* next = new CIconButton(&frame, 8, "Cancel", HhPicture("cancel"), wxSize(40, 40));
    next->Move(50, 0);
    button->SetFocus();
    settle();
    ASSERT_EQ(button, wxWindow::FindFocus());
    button->Disable();
    settle();
    EXPECT_EQ(next, wxWindow::FindFocus()) << "disabling the focused button moves the focus on";
}

// At the first start the window manager places and frames the program's window only after the
// start-up's first dialog was put over it (at the frame's place and size so far: the screen's
// corner, no frame border): the dialog must follow, as it must when the user moves the frame.
TEST_F(HhProgramTest, ADialogStaysOverTheFrameWhenTheFrameMovesOrGrows) {
    HhSetScreen(HhQvgaScreen());
    wxFrame frame(nullptr, wxID_ANY, "device", wxPoint(0, 0), wxSize(240, 320));
    frame.Show();
    settle();
    const auto covers = [&frame](const wxDialog& dialog) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (dialog.GetRect() != frame.GetRect() && std::chrono::steady_clock::now() < until) {
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return dialog.GetRect() == frame.GetRect();
    };
    {
        CHhDialog dialog(&frame, "Import");
        dialog.Show();
        settle();
        ASSERT_TRUE(covers(dialog)) << "made over the frame";
        for (const wxRect to : {wxRect(130, 90, 240, 320), wxRect(40, 200, 240, 320), wxRect(40, 200, 250, 345)}) {
            frame.SetSize(to);
            const wxRect at = dialog.GetRect();
            EXPECT_TRUE(covers(dialog)) << "frame at " << to.x << "," << to.y << " " << to.width << "x" << to.height
                                        << ", dialog at " << at.x << "," << at.y << " " << at.width << "x" << at.height;
        }
    }
    frame.Move(10, 10);  // the closed dialog no longer listens
    settle();
}

// SIGTERM while a dialog opened from another is on screen (the import over the project
// manager): both end as Cancel and then the program. Ending both at once quit the inner loop
// twice and left the outer dialog hidden with its loop running: the program never ended.
TEST_F(HhProgramTest, EndingClosesNestedModalDialogsOneByOneThenTheProgram) {
    wxFrame frame(nullptr, wxID_ANY, "device", wxPoint(0, 0), wxSize(240, 320));
    frame.Show();
    settle();
    wxDialog outer(&frame, wxID_ANY, "outer");
    wxDialog inner(&frame, wxID_ANY, "inner");
    // A test that fails must not hang: after 5 s every loop still running is left.
    wxTimer watchdog;
    bool rescued = false;
    watchdog.Bind(wxEVT_TIMER, [&rescued](wxTimerEvent&) {
        rescued = true;
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->Exit();
    });
    watchdog.Start(5000);
    HhDialogsEnder_C ender;
    int innerCode = 0;
    bool ended = false;
    outer.CallAfter([&] {
        inner.CallAfter([&] { ender.EndThen([&] { ended = true; }); });
        innerCode = inner.ShowModal();
    });
    const int outerCode = outer.ShowModal();
    watchdog.Stop();
    EXPECT_FALSE(rescued) << "a dialog's loop kept running after it was ended";
    EXPECT_EQ(wxID_CANCEL, innerCode);
    EXPECT_EQ(wxID_CANCEL, outerCode);
    EXPECT_FALSE(outer.IsShown());
    for (int i = 0; i < 50 && !ended; ++i) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended) << "the program's end comes after the last dialog";
}

// Pictures for people: the program at QVGA and VGA with a map open and its selected POI in
// view, so the Details and Take Note buttons float over the map.
// A message with a long reason, as a failed open shows it, at QVGA and VGA: the real box keeps
// within the device screen's height, its OK button on it.
TEST_F(HhProgramTest, ALongMessageBoxFitsTheScreen) {
    std::u16string reason = u"Can not open project Tour:";
    for (int i = 0; i < 40; ++i) reason += u" the database file /media/card/Ravlet_Workspace/Tour/bwuser.poi is damaged.";
    for (const HhScreen_S& screen : {HhQvgaScreen(), HhVgaScreen()}) {
        SCOPED_TRACE(screen.IsHighRes() ? "vga" : "qvga");
        HhSetScreen(screen);
        countingDialogs dialogs;
        auto* frame = new CMainFrame(screen, HhOptions_C::GetInstance(), dialogs);
        frame->Show();
        settle();
        wxPrompts_C boxes(u"Ravlet");
        boxes.SetParent(frame);
        const std::unique_ptr<HhScreenPrompts_C> prompts = HhMakeScreenPrompts(boxes, screen);
        int height = 0;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (const char* dir = std::getenv("RAVLET_SCREENSHOT_DIR"))
                writeScreenPicture(frame, std::string(dir) + "/handheld-long-message-" + (screen.IsHighRes() ? "vga" : "qvga") + ".png");
            height = answerMessageBox();
            if (height) timer.Stop();
        });
        timer.Start(300);
        prompts->ShowInfo(reason);
        timer.Stop();
        EXPECT_GT(height, 0);
        EXPECT_LE(height, screen.heightPx);
        frame->Destroy();
        settle();
    }
}

TEST_F(HhProgramTest, Screenshot) {
    if (!std::getenv("RAVLET_SCREENSHOT_DIR")) GTEST_SKIP() << "RAVLET_SCREENSHOT_DIR not set";
    imgImage_C picture;
    ASSERT_TRUE(picture.Create(1000, 800));
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1000; ++x)
            picture.SetPixel(x, y, ((x / 100 + y / 100) % 2) ? imgRgb_S{120, 170, 90} : imgRgb_S{90, 140, 200});
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(folder_.w("map.jpg"), picture.View(), imgFormat_E::Jpeg, error));
    std::filesystem::create_directories(folder_.p("grid"));
    prjTileCutStats_S stats;
    ASSERT_EQ(prjTileResult_E::Done,
              prjCutTilePyramid(folder_.w("map.jpg"), folder_.w("grid/map.jpg"), prjTileOptions_S{}, stats, error));
    kwnPrjDB_S prj;
    ASSERT_TRUE(kwnOpenPrjDB(&prj, folder_.w("bwuser.poi").c_str()));
    kwnMapRec_S* map = kwnNewMap(prj.db.get(), u"Harbour", u"map.jpg");
    kwnPoiRec_S* poi = kwnNewPoi(prj.db.get(), u"Fish & Chips", nullptr, map, {530, 420}, {});
    kwnNewPoi(prj.db.get(), u"Lighthouse", nullptr, map, {470, 380}, {});
    ASSERT_TRUE(map && poi);
    for (const HhScreen_S& screen : {HhQvgaScreen(), HhVgaScreen()}) {
        HhSetScreen(screen);
        countingDialogs dialogs;
        auto* frame = new CMainFrame(screen, HhOptions_C::GetInstance(), dialogs);
        auto* view = dynamic_cast<CAreaMapWnd*>(frame->GetMapView());
        ASSERT_NE(nullptr, view);
        CAreaMapWnd::services_S services;
        services.gridFolder = [this](kwnMapRec_S* m) {
            return vuWString_C(vuUtf8ToUtf16(folder_.p("grid/")) + std::u16string(m->fFile) + u"/");
        };
        view->SetServices(services);
        frame->Show();
        settle();
        view->Model().SetProject(&prj);
        view->Model().OpenMap(map);
        view->Model().ShowPOI(poi);
        idle(frame);
        settlePaint();
        EXPECT_TRUE(view->Buttons().Details().IsVisible());
        screenshot(frame, screen.IsHighRes() ? "handheld-frame-map-vga" : "handheld-frame-map-qvga");
        view->Model().SetProject(nullptr);
        frame->Destroy();
        settle();
    }
    kwnClosePrjDB(&prj);
}

}  // namespace
