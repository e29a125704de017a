// The map view window under Xvfb: it paints the map's tiles from a real pyramid, routes
// commands, pen and right-click events to its model, and shows the tap-and-hold menus.
// RAVLET_SCREENSHOT_DIR set: the screenshot test writes the view's pictures there.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/handheld/tileview/CAreaMapWnd.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnRecords.h"
#include "base/tiles/TilePyramid.h"
#include "tests/support/testFolder.h"
#include "tests/support/screenPicture.h"
#include "tests/support/wxGrab.h"

namespace {

// A 1000 x 800 map, red on the left half and blue on the right, cut as export cuts it.
// The screen rectangle of the pop-up menu that is up (GTK's own window, no wx one), after which
// the menu is closed; an empty one when no menu is up.
wxRect closeOpenMenu() {
    // GTK is reached through dlsym at run time, so the test needs no GTK headers. The struct only
    // mirrors the data and link fields at the start of GTK's list node.
    struct gList { void* data; gList* next; gList* prev; };
    auto sym = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    auto list = reinterpret_cast<gList* (*)()>(sym("gtk_window_list_toplevels"));
    auto freeList = reinterpret_cast<void (*)(gList*)>(sym("g_list_free"));
    auto type = reinterpret_cast<int (*)(void*)>(sym("gtk_window_get_window_type"));
    auto mapped = reinterpret_cast<int (*)(void*)>(sym("gtk_widget_get_mapped"));
    auto gdkWindow = reinterpret_cast<void* (*)(void*)>(sym("gtk_widget_get_window"));
    auto origin = reinterpret_cast<int (*)(void*, int*, int*)>(sym("gdk_window_get_origin"));
    auto width = reinterpret_cast<int (*)(void*)>(sym("gdk_window_get_width"));
    auto height = reinterpret_cast<int (*)(void*)>(sym("gdk_window_get_height"));
    auto child = reinterpret_cast<void* (*)(void*)>(sym("gtk_bin_get_child"));
    auto deactivate = reinterpret_cast<void (*)(void*)>(sym("gtk_menu_shell_deactivate"));
    // If any function is missing from the loaded libraries, no menu can be found, and the empty
    // rectangle tells the caller so.
    if (!list || !freeList || !type || !mapped || !gdkWindow || !origin || !width || !height || !child || !deactivate)
        return {};
    wxRect menu;
    gList* windows = list();
    // Every mapped pop-up window that holds a child is closed through that child. When more than
    // one is up, the rectangle of the last one in the list is returned.
    for (gList* w = windows; w; w = w->next) {
        if (type(w->data) != 1 || !mapped(w->data) || !child(w->data)) continue;  // GTK_WINDOW_POPUP
        void* gw = gdkWindow(w->data);
        int x = 0, y = 0;
        // The origin is in screen coordinates, the same ones the test gets from ClientToScreen.
        origin(gw, &x, &y);
        menu = wxRect(x, y, width(gw), height(gw));
        deactivate(child(w->data));
    }
    // Only the list itself is freed here.
    freeList(windows);
    return menu;
}

// Each test gets a fresh folder holding a tile pyramid cut from a two-colour map, plus a project
// database with one map and one POI on it. A test then opens the map in a window through Show.
class MapWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The left half (x below 500) is reddish and the right half bluish, so one screenshot
        // pixel tells which half of the map it shows.
        imgImage_C picture;
        ASSERT_TRUE(picture.Create(1000, 800));
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 1000; ++x) picture.SetPixel(x, y, x < 500 ? imgRgb_S{200, 30, 30} : imgRgb_S{30, 30, 200});
        std::u16string error;
        ASSERT_TRUE(imgSaveFile(folder_.File("map.jpg"), picture.View(), imgFormat_E::Jpeg, error));
        std::filesystem::create_directories(folder_.Native("grid"));
        prjTileCutStats_S stats;
        // The pyramid is cut into grid/map.jpg, which is the folder the gridFolder service hands
        // the view for this map.
        ASSERT_EQ(prjTileResult_E::Done, prjCutTilePyramid(folder_.File("map.jpg"), folder_.File("grid/map.jpg"),
                                                           prjTileOptions_S{}, stats, error));
        ASSERT_TRUE(kwnOpenPrjDB(&prj_, folder_.File("bwuser.poi").c_str()));
        map_ = kwnNewMap(prj_.db.get(), u"Harbour", u"map.jpg");
        // The POI at (530, 420) lies just right of the colour split. The right-click test hits it
        // at client (150, 154).
        poi_ = kwnNewPoi(prj_.db.get(), u"Fish & Chips", nullptr, map_, {530, 420}, {});
        ASSERT_TRUE(map_ && poi_);
    }
    // The frame owns the view, so destroying the frame destroys both. The yield lets the pending
    // destruction run before the database closes.
    void TearDown() override {
        if (frame_) frame_->Destroy();
        wxYield();
        kwnClosePrjDB(&prj_);
    }

    // Builds the window in a fixed order: frame, view and services, then the visible frame with
    // the view sized to it. Only after that come the model's client size, project and map, so the
    // map is fitted to the final size. A frame without a resize border or maximise box keeps the
    // requested client size.
    CAreaMapWnd* Show(wxSize client, AreaMapDialogs_V* dialogs = nullptr) {
        frame_ = new wxFrame(nullptr, wxID_ANY, "map", wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX));
        frame_->SetClientSize(client);
        // Client widths above 400 get the VGA screen; all others get QVGA.
        auto* view = new CAreaMapWnd(frame_, dialogs, client.x > 400 ? HhVgaScreen() : HhQvgaScreen());
        CAreaMapWnd::services_S services;
        services.gridFolder = [this](kwnMapRec_S* map) {
            return vuWString_C(folder_.Path() + u"grid/" + std::u16string(map->fFile) + u"/");
        };
        // Records each menu as "N items at x,y" instead of showing it, so no menu blocks the test.
        // A test that wants the real menu replaces the services.
        services.popup = [this](wxMenu& menu, wxPoint at) {
            popups_.push_back(std::to_string(menu.GetMenuItemCount()) + " items at " + std::to_string(at.x) + "," +
                              std::to_string(at.y));
        };
        view->SetServices(services);
        frame_->Show();
        view->SetSize(frame_->GetClientSize());
        view->Model().SetClientSize(client.x, client.y);
        view->Model().SetProject(&prj_);
        view->Model().OpenMap(map_);
        Settle(view);
        return view;
    }
    // The yields let pending size and paint events run. The forced Refresh and Update then paint
    // the view at once, so the next grab sees the tiles.
    static void Settle(wxWindow* w) {
        for (int i = 0; i < 5; ++i) wxYield();
        w->Refresh(false);
        w->Update();
        wxYield();
    }
    // Hands the event straight to the window's handlers. No real pointer moves, so the toolkit
    // reports no motion of its own.
    static void Mouse(wxWindow* w, wxEventType type, int x, int y) {
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(x, y));
        e.SetEventObject(w);
        w->ProcessWindowEvent(e);
    }

    testFolder_C folder_{"tileview-gui"};
    kwnPrjDB_S prj_;
    kwnMapRec_S* map_ = nullptr;
    kwnPoiRec_S* poi_ = nullptr;
    wxFrame* frame_ = nullptr;
    std::vector<std::string> popups_;
};

TEST_F(MapWindow, PaintsTheTilesOfTheOpenMap) {
    CAreaMapWnd* view = Show(wxSize(240, 268));
    ASSERT_EQ(1000, view->Model().ImageWidth());
    // Client x 40 shows image x 420, left of the split at 500, and client x 200 shows image x 580.
    // The thresholds leave room for JPEG colour error.
    const wxImage shot = wxtest::grab(view);
    // Centre (500, 400) at one to one: image x 500 lies at client x 120.
    EXPECT_GT(shot.GetRed(40, 20), 150);
    EXPECT_LT(shot.GetBlue(40, 20), 90);
    EXPECT_GT(shot.GetBlue(200, 20), 150);
    EXPECT_LT(shot.GetRed(200, 20), 90);
}

TEST_F(MapWindow, CommandsAndUpdateUiReachTheModel) {
    CAreaMapWnd* view = Show(wxSize(240, 268));
    wxCommandEvent zoomIn(wxEVT_MENU, hhCmdZoomIn);
    EXPECT_TRUE(view->ProcessWindowEvent(zoomIn));
    // Zoom counts image pixels per client pixel, so zooming in from one to one halves it.
    EXPECT_FLOAT_EQ(0.5f, view->Model().Zoom());
    wxUpdateUIEvent labels(hhCmdLabels);
    view->ProcessWindowEvent(labels);
    // Labels are on from the start, so their menu item reads as checked.
    EXPECT_TRUE(labels.GetChecked());
    wxCommandEvent other(wxEVT_MENU, 1);
    // ProcessWindowEvent returns false when no handler took the event.
    EXPECT_FALSE(view->ProcessWindowEvent(other)) << "not a map command";
}

TEST_F(MapWindow, RightClickAndHoldShowTheMenus) {
    CAreaMapWnd* view = Show(wxSize(240, 268));
    // (150 - 120) + 500 = 530 and (154 - 134) + 400 = 420, the POI's place at one to one.
    Mouse(view, wxEVT_RIGHT_DOWN, 150, 154);  // on the POI at (530, 420)
    ASSERT_EQ(1u, popups_.size());
    // The POI menu has 5 items and opens at the clicked client point. The same click also selects
    // the POI.
    EXPECT_EQ("5 items at 150,154", popups_[0]);
    EXPECT_EQ(poi_, view->Model().Selected());

    // A hold: the menu opens once the pen lifts (GTK would close a menu opened under the held
    // button at its release), at the held point.
    Mouse(view, wxEVT_LEFT_DOWN, 20, 20);
    // Polls with yields so the window's hold timer can fire; the wait is bounded at 3 s.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (view->Model().State() != amPenState_E::MenuShown && std::chrono::steady_clock::now() < until) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(amPenState_E::MenuShown, view->Model().State()) << "the 500 ms hold timer fired";
    EXPECT_EQ(1u, popups_.size()) << "no menu while the pen is down";
    Mouse(view, wxEVT_MOTION, 60, 60);
    Mouse(view, wxEVT_LEFT_UP, 60, 60);
    // The pen moved between down and up, yet the menu opens at the point that was held, not where
    // the pen lifted.
    ASSERT_EQ(2u, popups_.size());
    EXPECT_EQ("1 items at 20,20", popups_[1]);
    EXPECT_EQ(amPenState_E::Idle, view->Model().State());

    // A tap after it is a plain tap again: no menu, and the tap on empty map clears the selection.
    Mouse(view, wxEVT_LEFT_DOWN, 20, 20);
    Mouse(view, wxEVT_LEFT_UP, 20, 20);
    EXPECT_EQ(2u, popups_.size());
    EXPECT_EQ(nullptr, view->Model().Selected());
}

TEST_F(MapWindow, ALostCaptureEndsThePenAndTheHoldTimer) {
    CAreaMapWnd* view = Show(wxSize(240, 268));
    Mouse(view, wxEVT_LEFT_DOWN, 20, 20);
    ASSERT_EQ(amPenState_E::TapPending, view->Model().State());
    // The toolkit takes the capture away, then tells the window.
    if (view->HasCapture()) view->ReleaseMouse();
    wxMouseCaptureLostEvent lost(view->GetId());
    lost.SetEventObject(view);
    view->ProcessWindowEvent(lost);
    EXPECT_EQ(amPenState_E::Idle, view->Model().State());
    // 900 ms is well past the 500 ms hold, so a timer left running would have shown a menu by now.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
    while (std::chrono::steady_clock::now() < until) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(popups_.empty()) << "the hold timer no longer runs";
    EXPECT_EQ(amPenState_E::Idle, view->Model().State());
}

TEST_F(MapWindow, PanRedrawsFromCacheThenInFull) {
    CAreaMapWnd* view = Show(wxSize(240, 268));
    // The decode count is read after the first full paint, so only decodes caused by the pan would
    // change it.
    const long long decodes = view->Loader().Decodes();
    Mouse(view, wxEVT_LEFT_DOWN, 100, 100);
    view->Model().OnPenMove({60, 100});  // the window forwards moves only while it holds the mouse
    // This paint still falls within the 180 ms redraw delay, so it can only reuse tiles already
    // decoded.
    Settle(view);
    EXPECT_EQ(decodes, view->Loader().Decodes()) << "panning draws without decoding";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!view->Model().FullDraw() && std::chrono::steady_clock::now() < until) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(view->Model().FullDraw()) << "the 180 ms redraw timer fired";
    // Ends the pen gesture before teardown.
    Mouse(view, wxEVT_LEFT_UP, 60, 100);
}

// Records each dialog request as text, with the mode written as its integer; Details asks for mode
// 0.
struct pageDialogs_C : amNoDialogs_C {
    std::vector<std::string> calls;
    void ShowPoiPage(kwnPoiRec_S* poi, amPageMode_E mode) override {
        calls.push_back("page " + std::to_string(poi->id) + " " + std::to_string(int(mode)));
    }
    void TakeNote(kwnPoiRec_S* poi) override { calls.push_back("note " + std::to_string(poi->id)); }
};

// The Details and Take Note buttons at the bottom-right corner, at both screen widths.
TEST_F(MapWindow, ButtonsShowWithTheSelectionAndRunOnlyWhenReleasedOverThemselves) {
    // Both screen sizes run in one test, each with a fresh window and its own dialog recorder.
    for (const wxSize size : {wxSize(240, 268), wxSize(480, 536)}) {
        SCOPED_TRACE(size.x);
        pageDialogs_C dialogs;
        CAreaMapWnd* view = Show(size, &dialogs);
        EXPECT_FALSE(view->Buttons().Details().IsVisible()) << "no selection: no buttons";
        view->Model().ShowPOI(poi_);
        Settle(view);
        ASSERT_TRUE(view->Buttons().Details().IsVisible());
        const pxRect_S details = view->Buttons().Details().GetRect();
        const pxRect_S note = view->Buttons().Note().GetRect();
        // Details sits 30 pixels in from the right edge and 2 above the bottom; Take Note sits 34
        // pixels left of it.
        EXPECT_EQ(size.x - 30, details.left);
        EXPECT_EQ(size.y - 2, details.bottom);
        EXPECT_EQ(details.left - 34, note.left);

        Mouse(view, wxEVT_LEFT_DOWN, details.left + 10, details.top + 10);
        EXPECT_EQ(amPenState_E::ButtonPressed, view->Model().State());
        const wxImage pressed = wxtest::grab(view);
        // The corner of the round picture shows the pressed look's colour.
        EXPECT_EQ(wxColour(210, 255, 210), wxColour(pressed.GetRed(details.left, details.top + 14),
                                                    pressed.GetGreen(details.left, details.top + 14),
                                                    pressed.GetBlue(details.left, details.top + 14)));
        // Released 40 pixels up and left of the button: no dialog opens, and the press leaves the
        // selection as it was.
        Mouse(view, wxEVT_LEFT_UP, details.left - 40, details.top - 40);
        EXPECT_TRUE(dialogs.calls.empty()) << "released outside";
        EXPECT_EQ(poi_, view->Model().Selected());

        Mouse(view, wxEVT_LEFT_DOWN, details.left + 10, details.top + 10);
        // Moving 10 pixels while held stays over Details, so this release counts.
        Mouse(view, wxEVT_LEFT_UP, details.left + 20, details.top + 20);
        Mouse(view, wxEVT_LEFT_DOWN, note.left + 5, note.top + 5);
        Mouse(view, wxEVT_LEFT_UP, note.left + 5, note.top + 5);
        const std::string id = std::to_string(poi_->id);
        EXPECT_EQ((std::vector<std::string>{"page " + id + " 0", "note " + id}), dialogs.calls);
        // The frame is cleared so that the next size's Show builds a new one and TearDown does not
        // destroy this one a second time.
        frame_->Destroy();
        frame_ = nullptr;
        wxYield();
    }
}

// A hold near the bottom edge opens the menu upward: its bottom edge at the held point, so it
// stays on the screen.
TEST_F(MapWindow, TheHoldMenuOpensUpwardFromThePoint) {
    for (const bool vga : {false, true}) {
        SCOPED_TRACE(vga ? "vga" : "qvga");
        const wxSize client = vga ? wxSize(480, 536) : wxSize(240, 268);
        CAreaMapWnd* view = Show(client);
        CAreaMapWnd::services_S services;
        services.gridFolder = [this](kwnMapRec_S* map) {
            return vuWString_C(folder_.Path() + u"grid/" + std::u16string(map->fFile) + u"/");
        };
        view->SetServices(services);  // the real menu
        // Two fifths across and 18 pixels above the bottom, too low for a menu to open downward.
        const wxPoint held(client.x * 2 / 5, client.y - 18);
        wxRect menu;
        wxTimer look;
        // While the real menu is up, this timer saves the optional picture into the screenshot
        // folder, then finds and closes the menu. It stops once it has found one.
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (const char* dir = std::getenv("RAVLET_SCREENSHOT_DIR"))
                writeScreenPicture(frame_, std::string(dir) + "/handheld-map-hold-menu-" + (vga ? "vga" : "qvga") + ".png");
            menu = closeOpenMenu();
            if (!menu.IsEmpty()) look.Stop();
        });
        Mouse(view, wxEVT_LEFT_DOWN, held.x, held.y);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (view->Model().State() != amPenState_E::MenuShown && std::chrono::steady_clock::now() < until) {
            wxYield();
            wxMilliSleep(20);
        }
        ASSERT_EQ(amPenState_E::MenuShown, view->Model().State()) << "the hold timer ran";
        // Started only after the hold has fired, because the real menu appears while the release
        // below is handled.
        look.Start(300);
        Mouse(view, wxEVT_LEFT_UP, held.x, held.y);  // the menu opens as the pen lifts
        look.Stop();
        ASSERT_FALSE(menu.IsEmpty()) << "a menu was shown";
        const wxPoint screen = view->ClientToScreen(held);
        // The point's screen y must match the menu's last row plus one, and its x the menu's left
        // edge, each within 2 pixels.
        EXPECT_NEAR(screen.y, menu.GetBottom() + 1, 2) << "bottom edge at the point";
        EXPECT_NEAR(screen.x, menu.GetLeft(), 2);
        frame_->Destroy();
        frame_ = nullptr;
        wxYield();
    }
}

// Labels are set in the device's points: 9 at QVGA (96 dpi, 12 pixels) and 7 at VGA (192 dpi,
// 19 pixels), so a VGA label box is about half again as high as a QVGA one.
TEST_F(MapWindow, LabelsInTheDevicesPoints) {
    // Counts label-box rows below the POI: index 0 for QVGA and 1 for VGA.
    int boxPx[2] = {0, 0};
    for (const bool vga : {false, true}) {
        CAreaMapWnd* view = Show(vga ? wxSize(480, 536) : wxSize(240, 268));
        // The plan gives the POI's client point and whether labels are drawn.
        const amPaintPlan_S plan = view->Model().PaintPlan();
        ASSERT_EQ(1u, plan.pois.size());
        ASSERT_TRUE(plan.labels);
        const wxImage shot = wxtest::grab(view);
        const pxPoint_S at = plan.pois[0].client;
        // Walks down the column through the POI for at most 80 rows, counting rows in the label
        // box's colour.
        for (int y = at.y; y < std::min(shot.GetHeight(), at.y + 80); ++y) {
            if (shot.GetRed(at.x, y) == 255 && shot.GetGreen(at.x, y) == 255 && shot.GetBlue(at.x, y) == 204)
                ++boxPx[vga];
        }
        frame_->Destroy();
        frame_ = nullptr;
        wxYield();
    }
    EXPECT_GE(boxPx[0], 10) << "QVGA: a 12-pixel font";
    // VGA must have at least 1.4 times as many rows, tested in integers as VGA * 10 > QVGA * 14.
    EXPECT_GT(boxPx[1] * 10, boxPx[0] * 14) << "VGA " << boxPx[1] << " against QVGA " << boxPx[0];
}

TEST_F(MapWindow, Screenshot) {
    const char* dir = std::getenv("RAVLET_SCREENSHOT_DIR");
    // Runs only when the screenshot folder variable is set.
    if (!dir) GTEST_SKIP() << "RAVLET_SCREENSHOT_DIR not set";
    for (const wxSize size : {wxSize(240, 268), wxSize(480, 536)}) {
        CAreaMapWnd* view = Show(size);
        wxImage details(RAVLET_SOURCE_DIR "/res/handheld/32/details.png", wxBITMAP_TYPE_PNG);
        wxImage note(RAVLET_SOURCE_DIR "/res/handheld/32/note.png", wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(details.IsOk() && note.IsOk());
        // The 32-pixel handheld icons are scaled to 28 x 28 for the buttons.
        view->SetButtonIcons(wxBitmap(details.Scale(28, 28, wxIMAGE_QUALITY_HIGH)),
                             wxBitmap(note.Scale(28, 28, wxIMAGE_QUALITY_HIGH)));
        view->Model().ShowPOI(poi_);
        // A second POI is added after the selection, so the picture shows an unselected POI next
        // to the selected one.
        kwnNewPoi(prj_.db.get(), u"Lighthouse", nullptr, map_, {470, 380}, {});
        Settle(view);
        // Widths above 400 get the VGA file name, matching the screen that Show picks for them.
        const wxString name = wxString(dir) + (size.x > 400 ? "/handheld-map-view-vga.png" : "/handheld-map-view.png");
        EXPECT_TRUE(wxtest::grab(view).SaveFile(name, wxBITMAP_TYPE_PNG));
        frame_->Destroy();
        frame_ = nullptr;
        wxYield();
    }
}

}  // namespace
