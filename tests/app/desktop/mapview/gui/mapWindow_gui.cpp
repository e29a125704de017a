// The editor's map view window on a real project database: a map inserted with its image,
// calibrated with three points, a POI added by a click, dragged and deleted, all through window
// events; the database file holds the rows each step should leave.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "app/desktop/logic/DesktopCommands.h"
#include "app/desktop/mapview/CMainAreaMapWnd.h"
#include "app/desktop/mapview/mapRaster.h"
#include "app/desktop/mapview/mapTileCache.h"
#include "base/imaging/imgCodec.h"
#include "tests/app/desktop/mapview/mainMapTestEnv.h"
#include "tests/support/testFolder.h"
#include "tests/support/wxEvents.h"

namespace {

using mvtest::testEnv;

// A count of live rows straight from the file.
int liveRows(const std::string& file, const char* table, const char* where = "1") {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string sql = std::string("SELECT COUNT(*) FROM ") + table + " WHERE fZero = 0 AND " + where;
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// The window's client area as the user sees it, written as a PNG into the folder named by
// RAVLET_SCREENSHOT_DIR (scripts/screenshots sets it); nothing without it.
void screenshot(CMainAreaMapWnd* w, const char* name) {
    const char* dir = std::getenv("RAVLET_SCREENSHOT_DIR");
    wxBitmap shot(w->GetClientSize());
    {
        wxMemoryDC dc(shot);
        w->PaintInto(dc, wxRect(w->GetClientSize()));
    }
    if (dir && *dir) shot.SaveFile(wxString::FromUTF8(std::string(dir) + "/" + name), wxBITMAP_TYPE_PNG);
}

// The client area as painted by the window.
wxImage painted(CMainAreaMapWnd* w) {
    wxBitmap shot(w->GetClientSize());
    {
        wxMemoryDC dc(shot);
        w->PaintInto(dc, wxRect(w->GetClientSize()));
    }
    return shot.ConvertToImage();
}

// The largest difference of one channel between two pictures of the same size.
int worstChannelDifference(const wxImage& a, const wxImage& b) {
    int worst = 0;
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i)
        worst = std::max(worst, std::abs(int(a.GetData()[i]) - int(b.GetData()[i])));
    return worst;
}

int differingPixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return -1;
    const unsigned char *p = a.GetData(), *q = b.GetData();
    int n = 0;
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3) n += (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]);
    return n;
}

class MapWindow : public ::testing::Test, protected mvtest::harbourProject {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open(folder.Native(), env));
        frame = new wxFrame(nullptr, wxID_ANY, "map");
        wnd = new CMainAreaMapWnd(frame, &env);
        frame->SetClientSize(400, 300);
        frame->Show();
        for (int i = 0; i < 5; ++i) wxYield();
        wnd->SetSize(frame->GetClientSize());
        const wxSize cs = wnd->GetClientSize();
        ASSERT_TRUE(mvtest::showMapFromTopLeft(wnd->View(), map, env.imagePath, cs.x, cs.y));
    }
    void TearDown() override {
        frame->Destroy();
        wxYield();
        EXPECT_EQ(0u, mapTileCache_C::Shared().Count()) << "the views' tiles went with them";
        kwnClosePrjDB(&prj);
    }

    void mouse(wxEventType kind, int x, int y, CMainAreaMapWnd* to = nullptr) {
        wxtest::mouse(to ? to : wnd, kind, {x, y}, kind == wxEVT_MOTION);
    }
    // A new window of the map window's size on a map, its view told its size.
    CMainAreaMapWnd* windowOn(kwnMapRec_S* shown) {
        auto* w = new CMainAreaMapWnd(frame, &env);
        w->SetSize(wnd->GetSize());
        mainMapView_C& v = w->View();
        v.ResetView();
        v.OnSize(w->GetClientSize().x, w->GetClientSize().y);
        v.SetMapRec(shown);
        return w;
    }
    // A window on the project's global map, fitted.
    CMainAreaMapWnd* globalWindow() {
        CMainAreaMapWnd* w = windowOn(prj.globalMap);
        EXPECT_FALSE(w->View().CreateGlobalImage());
        w->View().ZoomToFit();
        return w;
    }
    // A second window on the map, showing what the first one shows, painted by nobody yet.
    CMainAreaMapWnd* secondWindow() {
        CMainAreaMapWnd* w = windowOn(map);
        w->View().Image().SetRaster(wnd->View().Image().Raster());
        w->View().Viewport().SetVisibleRect(wnd->View().Viewport().GetVisibleRect());
        return w;
    }
    void click(int x, int y) {
        mouse(wxEVT_MOTION, x, y);
        mouse(wxEVT_LEFT_DOWN, x, y);
        mouse(wxEVT_LEFT_UP, x, y);
    }
    void command(int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(wnd);
        wnd->ProcessWindowEvent(e);
    }

    testFolder_C folder{"mapwnd"};
    testEnv env;
    wxFrame* frame = nullptr;
    CMainAreaMapWnd* wnd = nullptr;
};

TEST_F(MapWindow, CalibrateAddDragAndDeleteThroughEvents) {
    EXPECT_EQ(800, map->fMapWidth) << "the image's size is stored with the map";

    // Three calibration points, each armed by the Map menu command and placed by a click.
    const mapCalibPntInput_S points[] = {{{}, u"NW", 10.0, 50.0}, {{}, u"SE", 10.8, 49.4}, {{}, u"NE", 10.8, 50.0}};
    const wxPoint at[] = {{10, 10}, {390, 290}, {390, 10}};
    for (int i = 0; i < 3; ++i) {
        env.calibInputs.push_back(points[i]);
        command(cmdMapAddCalibPnt);
        click(at[i].x, at[i].y);
    }
    EXPECT_EQ(3, liveRows(dbPath, "CP"));
    EXPECT_EQ(1, map->fBeCal);
    EXPECT_EQ(1, liveRows(dbPath, "Map", "fBeCal = 1 AND fMapGlobal = 0"));

    // Add New POI, then a click on the map.
    env.addType = type;
    command(cmdAddNewPOI);
    EXPECT_TRUE(wnd->View().Mouse().IsClickActionArmed());
    click(200, 150);
    ASSERT_EQ(1, liveRows(dbPath, "POI"));
    EXPECT_EQ(1, liveRows(dbPath, "POI", "fLongitude = 200 AND fLatitude = 150 AND fRealLong > 10 AND fRealLong < 10.8"));
    EXPECT_TRUE(env.doc.modified);

    // Drag it 30 pixels right and 20 down.
    mouse(wxEVT_MOTION, 200, 150);
    EXPECT_EQ(mouseObjectUnder, wnd->View().Mouse().GetMode());
    mouse(wxEVT_LEFT_DOWN, 200, 150);
    mouse(wxEVT_MOTION, 215, 160);
    mouse(wxEVT_MOTION, 230, 170);
    mouse(wxEVT_LEFT_UP, 230, 170);
    EXPECT_EQ(1, liveRows(dbPath, "POI", "fLongitude = 230 AND fLatitude = 170"));

    // Paint: the map, the POI's marker and the calibration points come out of the window.
    wxBitmap shot(wnd->GetClientSize());
    {
        wxMemoryDC dc(shot);
        wnd->PaintInto(dc, wxRect(wnd->GetClientSize()));
    }
    const wxImage pixels = shot.ConvertToImage();
    EXPECT_LT(pixels.GetRed(100, 250), 60) << "blue part";
    EXPECT_GT(pixels.GetRed(300, 250), 200) << "yellow part";
    EXPECT_GT(mapTileCache_C::Shared().BytesHeld(), 0u);

    // Delete it through the Remove POI command, answering Yes.
    env.prompts.answers = {PrjPrompts_V::answerYes};
    command(cmdMapRemovePOI);
    EXPECT_EQ(0, liveRows(dbPath, "POI"));
    EXPECT_EQ(u"Are you sure you want to delete Shop_1?", env.prompts.asked.back());
}

TEST_F(MapWindow, CalibratedMapWithPOIsAndTheGlobalMap) {
    mainMapView_C& v = wnd->View();
    v.CalibEdits().AddCalibPnt({0, 0}, u"NW", 10.0, 50.0);
    v.CalibEdits().AddCalibPnt({800, 600}, u"SE", 10.8, 49.4);
    env.ViewOptions().showCalibPoint = true;
    const char16_t* names[] = {u"Harbour master", u"Fish & Chips", u"Lighthouse", u"Ferry"};
    const mvPoint_S at[] = {{60, 80}, {150, 200}, {260, 120}, {330, 240}};
    for (int i = 0; i < 4; ++i) v.AddPOI(type, names[i], at[i]);
    v.SelectObj(v.GetSelObj());
    screenshot(wnd, "mapview-calibrated.png");

    // The global map shows the calibrated map in its place on a grey plane.
    env.views = {&v};
    auto* globalWnd = globalWindow();
    mainMapView_C& g = globalWnd->View();
    wxBitmap shot(globalWnd->GetClientSize());
    {
        wxMemoryDC dc(shot);
        globalWnd->PaintInto(dc, wxRect(globalWnd->GetClientSize()));
    }
    const wxImage px = shot.ConvertToImage();
    const mvPoint_S mid = g.Viewport().ImageToClient({g.Viewport().ImageWidth() / 2, g.Viewport().ImageHeight() / 2});
    EXPECT_GT(px.GetRed(mid.x, mid.y), 200) << "the map's picture (yellow there) lies on the global map";
    EXPECT_LT(px.GetBlue(mid.x, mid.y), 100);
    screenshot(globalWnd, "mapview-global.png");
    wnd->Hide();
    globalWnd->Destroy();
}

TEST_F(MapWindow, TheGlobalMapAfterAPanShowsWhatAFreshWindowThereShows) {
    mainMapView_C& v = wnd->View();
    v.CalibEdits().AddCalibPnt({0, 0}, u"NW", 10.0, 50.0);
    v.CalibEdits().AddCalibPnt({800, 600}, u"SE", 10.8, 49.4);
    // A picture that differs everywhere, so that any part shown at the wrong place shows.
    imgImage_C img;
    ASSERT_TRUE(img.Create(800, 600));
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            img.SetPixel(x, y, imgRgb_S{uint8_t(x * 255 / 800), uint8_t(y * 255 / 600), uint8_t((x ^ y) * 7)});
    v.Image().SetRaster(mapRaster_C::FromImage(std::move(img)));
    env.views = {&v};
    CMainAreaMapWnd* panned = globalWindow();
    mainMapView_C& g = panned->View();
    g.SetZoom(100);  // the map is larger than the window, and a pan moves it whole pixels
    const wxImage before = painted(panned);

    const mvRect_S start = g.Viewport().GetVisibleRect();
    mouse(wxEVT_LEFT_DOWN, 100, 150, panned);
    mouse(wxEVT_MOTION, 160, 150, panned);
    mouse(wxEVT_MOTION, 220, 150, panned);
    mouse(wxEVT_LEFT_UP, 220, 150, panned);
    ASSERT_NE(start, g.Viewport().GetVisibleRect());
    const wxImage after = painted(panned);
    ASSERT_GT(differingPixels(before, after), 5000) << "the pan shows another part of the map";

    CMainAreaMapWnd* fresh = globalWindow();
    fresh->View().SetZoom(g.Viewport().GetZoom());
    fresh->View().Viewport().SetVisibleRect(g.Viewport().GetVisibleRect());
    fresh->Refresh();
    EXPECT_EQ(0, differingPixels(painted(fresh), after));
    panned->Destroy();
    fresh->Destroy();
}

TEST_F(MapWindow, AGlobalMapPieceThatCannotBeLoadedIsReportedOnceAfterThePaint) {
    wnd->View().CalibEdits().AddCalibPnt({0, 0}, u"NW", 10.0, 50.0);
    wnd->View().CalibEdits().AddCalibPnt({800, 600}, u"SE", 10.8, 49.4);
    mainMapView_C unloaded(&env);  // the map's view before its image is there
    unloaded.ResetView();
    unloaded.OnSize(400, 300);
    unloaded.SetMapRec(map);
    env.views = {&unloaded};
    env.imagePath = folder.File("gone.jpg");
    CMainAreaMapWnd* global = globalWindow();
    const wxImage grey = painted(global);
    EXPECT_TRUE(env.prompts.shown.empty()) << "nothing is shown from the paint";
    EXPECT_EQ(0xCC, grey.GetRed(200, 150)) << "the plane is drawn without the piece";

    for (int round = 0; round < 3; ++round) {
        global->Refresh();
        global->Update();
        for (int i = 0; i < 50 && env.prompts.shown.empty(); ++i) wxYield(), wxMilliSleep(2);
    }
    ASSERT_EQ(1u, env.prompts.shown.size()) << "one report, whatever the paints after it";
    EXPECT_EQ(u"Can't open image - " + env.imagePath + u"!", env.prompts.shown[0]);
    global->Destroy();
}

// Runs the program's events until done() holds; false after 20 s without it.
bool yieldUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 10000 && !done(); ++i) wxYield(), wxMilliSleep(2);
    return done();
}

// A large map's view that holds no picture yet: the global map asks it to load the picture in
// steps and draws nothing for it meanwhile; each step that arrives draws the global map again,
// and at the end it shows what a global map made after the load shows.
TEST_F(MapWindow, TheGlobalMapShowsALargeMapsPictureAsItArrives) {
    wnd->View().CalibEdits().AddCalibPnt({0, 0}, u"NW", 10.0, 50.0);
    wnd->View().CalibEdits().AddCalibPnt({800, 600}, u"SE", 10.8, 49.4);
    CMainAreaMapWnd* hidden = windowOn(map);  // the map's own view, not shown yet
    hidden->Hide();
    mainMapView_C& other = hidden->View();
    other.Image().SetTwoStepPixels(1);
    env.views = {&other};
    CMainAreaMapWnd* global = globalWindow();
    EXPECT_TRUE(other.Image().IsLoadingDetail()) << "the picture is asked for in steps";
    EXPECT_FALSE(other.Image().Raster()) << "preparing the global map decoded nothing";
    mainMapView_C& g = global->View();
    const mvPoint_S mid = g.Viewport().ImageToClient({g.Viewport().ImageWidth() / 2, g.Viewport().ImageHeight() / 2});
    EXPECT_EQ(0xCC, painted(global).GetRed(mid.x, mid.y)) << "nothing drawn for the piece yet";

    bool sawReduced = false;
    ASSERT_TRUE(yieldUntil([&] {
        if (other.Image().IsLoadingDetail() && other.Image().Raster() && !sawReduced) {
            sawReduced = true;
            EXPECT_LT(painted(global).GetBlue(mid.x, mid.y), 100) << "the reduced picture is drawn (yellow there)";
        }
        return !other.Image().IsLoadingDetail();
    }));
    ASSERT_TRUE(other.Image().Raster());
    EXPECT_EQ(0, other.Image().Raster()->FirstLevel()) << "the whole picture";
    const wxImage shown = painted(global);
    EXPECT_LT(shown.GetBlue(mid.x, mid.y), 100) << "the whole picture is drawn (yellow there) without another refresh";
    CMainAreaMapWnd* fresh = globalWindow();
    EXPECT_EQ(0, differingPixels(painted(fresh), shown));
    EXPECT_TRUE(env.prompts.shown.empty());
    fresh->Destroy();
    global->Destroy();
    hidden->Destroy();
}

// A second large map whose picture fails on its way is reported once, by the global map after
// its paint (not also by its own view), and the first map's piece stays drawn.
TEST_F(MapWindow, AGlobalMapPieceThatFailsOnItsWayIsReportedOnce) {
    wnd->View().CalibEdits().AddCalibPnt({0, 0}, u"NW", 10.0, 50.0);
    wnd->View().CalibEdits().AddCalibPnt({800, 600}, u"SE", 10.8, 49.4);
    // A picture with detail everywhere, cut short after its header.
    imgImage_C img;
    ASSERT_TRUE(img.Create(800, 600));
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) img.SetPixel(x, y, {uint8_t(x * 3 + y), uint8_t((y * 2) ^ x), uint8_t((x * y) >> 6)});
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(folder.File("whole.jpg"), img.View(), imgFormat_E::Jpeg, error));
    const std::string bytes = folder.ReadBytes("whole.jpg");
    kwnMapRec_S* cut = kwnNewMap(prj.db.get(), u"Cut", u"Cut.jpg");
    ASSERT_TRUE(cut);
    env.mapPaths[cut] = folder.WriteBytes("Cut.jpg", bytes.substr(0, bytes.size() / 2));
    EXPECT_TRUE(kwnSetMapSize(cut, {800, 600}));
    CMainAreaMapWnd* hidden = windowOn(cut);
    hidden->Hide();
    mainMapView_C& other = hidden->View();
    other.CalibEdits().AddCalibPnt({0, 0}, u"NW", 10.8, 50.0);
    other.CalibEdits().AddCalibPnt({800, 600}, u"SE", 11.6, 49.4);
    ASSERT_TRUE(other.IsCalibrated());
    other.Image().SetTwoStepPixels(1);
    env.views = {&wnd->View(), &other};

    CMainAreaMapWnd* global = globalWindow();
    EXPECT_TRUE(other.Image().IsLoadingDetail());
    mainMapView_C& g = global->View();
    ASSERT_TRUE(yieldUntil([&] { return !other.Image().IsLoadingDetail() && !env.prompts.shown.empty(); }));
    for (int round = 0; round < 3; ++round) {
        global->Refresh();
        global->Update();
        for (int i = 0; i < 10; ++i) wxYield(), wxMilliSleep(2);
    }
    ASSERT_EQ(1u, env.prompts.shown.size()) << "one report, whatever the paints after it";
    EXPECT_EQ(u"Can't open image - " + env.mapPaths[cut] + u"!", env.prompts.shown[0]);
    EXPECT_FALSE(other.Image().IsLoadingDetail()) << "a failed map is not asked again";
    const mvPoint_S first = g.Viewport().ImageToClient(mvLatLongToImage(g.Calibration(), {10.6, 49.7}));
    EXPECT_LT(painted(global).GetBlue(first.x, first.y), 100) << "the first map's picture (yellow there) stays";
    global->Destroy();
    hidden->Destroy();
}

// Labels are drawn ahead into pictures of their own and copied; the copies must look as the
// labels drawn one by one, halo and all, on any background.
TEST_F(MapWindow, LabelsDrawnAheadLookAsLabelsDrawnOneByOne) {
    const char16_t* names[] = {u"Harbour master", u"Fish & Chips", u"Café Ölberg", u"Quay 12", u"W",
                               u"A rather long name for a small lighthouse", u"gjpqy", u"Ferry"};
    for (int i = 0; i < 24; ++i)
        ASSERT_TRUE(kwnNewPoi(prj.db.get(), names[i % 8], type, map, {20 + (i % 4) * 95, 15 + (i / 4) * 45}, {}));
    // A second window on the map, painted before anything was made ready for it.
    CMainAreaMapWnd* other = secondWindow();
    mainMapView_C& v = other->View();
    ASSERT_EQ(0u, other->Compositor().LabelSpriteCount());
    const wxImage oneByOne = painted(other);
    other->Refresh();
    ASSERT_EQ(8u, other->Compositor().LabelSpriteCount()) << "one picture a text and font, made once";
    const wxImage ahead = painted(other);
    v.SetLabels(false);
    const wxImage bare = painted(other);
    const int labelPixels = differingPixels(oneByOne, bare);
    ASSERT_GT(labelPixels, 2000) << "the labels show";

    int worst = 0, differing = 0;
    for (int i = 0; i < oneByOne.GetWidth() * oneByOne.GetHeight() * 3; ++i) {
        const int d = std::abs(int(oneByOne.GetData()[i]) - int(ahead.GetData()[i]));
        worst = std::max(worst, d);
        differing += d > 0;
    }
    EXPECT_LE(worst, 3) << "rounding at most";
    EXPECT_LT(differing, labelPixels) << "rounding in the glyphs' edges only";
    other->Destroy();
}

// A long label reaches into the view from a POI left of it: it shows as it would with its POI
// in view, not only once the POI comes near.
TEST_F(MapWindow, ALabelReachingInFromALeftPoiShows) {
    ASSERT_TRUE(kwnNewPoi(prj.db.get(), u"A rather long name for a small lighthouse", type, map, {20, 100}, {}));
    CMainAreaMapWnd* w = secondWindow();
    mainMapView_C& v = w->View();
    v.SetZoom(100);
    const mvRect_S start = v.Viewport().GetVisibleRect();
    const int width = start.Width(), height = start.Height();
    // The POI 120 pixels left of the client area: only its label can show.
    v.Viewport().SetVisibleRect({140, start.top, 140 + width, start.top + height});
    w->Refresh();
    const wxImage labelled = painted(w);
    v.SetLabels(false);
    w->Refresh();
    const wxImage bare = painted(w);
    EXPECT_GT(differingPixels(labelled, bare), 100) << "the label's right part shows";
    w->Destroy();
}

// The window keeps the picture it composed while nothing changes; every change the user can
// see must show in the next paint, whether it came with a refresh or not (the window uncovered
// after a change made elsewhere).
TEST_F(MapWindow, APaintAfterAChangeShowsItAsAFreshWindowDoes) {
    kwnPoiRec_S* pois[6];
    for (int i = 0; i < 6; ++i) {
        const std::u16string name = u"Quay " + std::u16string(1, char16_t(u'A' + i));
        pois[i] = kwnNewPoi(prj.db.get(), name.c_str(), type, map, {40 + (i % 3) * 120, 60 + (i / 3) * 120}, {});
        ASSERT_NE(nullptr, pois[i]);
    }
    // More POIs just below the client area: enough items for the window to compose its picture.
    for (int i = 0; i < 34; ++i) ASSERT_NE(nullptr, kwnNewPoi(prj.db.get(), u"Below", type, map, {10 + 11 * i, 316}, {}));
    // Each change made in the store is made anew in each round (refreshed or not).
    struct change_S {
        const char* what;
        std::function<void(int round)> inStore;             // made elsewhere, seen by every window
        std::function<void(mainMapView_C&)> inView;         // the window's own state
    };
    const change_S changes[] = {
        {"a POI moved", [&](int) { pois[0]->fLongitude += 90; ASSERT_TRUE(kwnSaveObj(pois[0])); }, nullptr},
        {"a POI renamed", [&](int round) { EXPECT_TRUE(kwnSetObjName(pois[1], round ? u"Ferry" : u"Ferry terminal")); }, nullptr},
        {"a POI deleted", [&](int round) { ASSERT_TRUE(kwnDeletePoi(pois[2 + 3 * round])); }, nullptr},
        {"a POI added",
         [&](int round) { ASSERT_NE(nullptr, kwnNewPoi(prj.db.get(), u"Lock", type, map, {300, 30 + 120 * round}, {})); },
         nullptr},
        {"labels off", nullptr, [](mainMapView_C& v) { v.SetLabels(false); }},
        {"a POI selected", nullptr, [&](mainMapView_C& v) { ASSERT_TRUE(v.SelectObj(pois[3])); }},
    };
    for (const int round : {0, 1}) {
        const bool refresh = round == 0;
        for (const change_S& c : changes) {
            SCOPED_TRACE(std::string(c.what) + (refresh ? ", refreshed" : ", not refreshed"));
            CMainAreaMapWnd* w = secondWindow();
            w->Refresh();
            const wxImage before = painted(w);
            ASSERT_EQ(0, differingPixels(before, painted(w))) << "a paint without change shows the same";
            ASSERT_EQ(1u, w->Compositor().ComposedPictureCount()) << "composed once, then copied";
            if (c.inStore) c.inStore(round);
            if (c.inView) c.inView(w->View());
            if (refresh) w->Refresh();
            const wxImage after = painted(w);

            CMainAreaMapWnd* fresh = secondWindow();
            if (c.inView) c.inView(fresh->View());
            fresh->Refresh();
            const wxImage expected = painted(fresh);
            EXPECT_GT(differingPixels(before, expected), 40) << "the change shows";
            EXPECT_LE(worstChannelDifference(after, expected), 3) << "rounding at most";
            w->Destroy();
            fresh->Destroy();
        }
    }
}

// After a pan the window moves the picture it had and draws only what came into view, when
// everything still in view moved with the map; at any zoom the result is what a fresh window
// shows there, to the pixel.
TEST_F(MapWindow, APannedPictureIsWhatAFreshWindowThereShows) {
    imgImage_C img;  // a picture that differs everywhere: a tile drawn one pixel off shows
    ASSERT_TRUE(img.Create(800, 600));
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) img.SetPixel(x, y, imgRgb_S{uint8_t(x * 3), uint8_t(y * 5), uint8_t((x ^ y) * 7)});
    wnd->View().Image().SetRaster(mapRaster_C::FromImage(std::move(img)));
    // Short names: no label reaches into the view from a POI too far out to be drawn.
    const char16_t* names[] = {u"Quay", u"Inn", u"Ferry", u"Mill", u"W"};
    for (int i = 0; i < 90; ++i)
        ASSERT_TRUE(kwnNewPoi(prj.db.get(), names[i % 5], type, map, {10 + (i % 10) * 67, 12 + (i / 10) * 66}, {}));
    struct case_S {
        int zoom;
        bool scrolls;  // every pan step moves the picture (at 100 % nothing rounds otherwise)
    } const cases[] = {{100, true}, {75, false}, {150, false}, {200, false}};
    for (const case_S& c : cases) {
        SCOPED_TRACE(c.zoom);
        CMainAreaMapWnd* w = secondWindow();
        w->View().SetZoom(c.zoom);
        w->Refresh();
        painted(w);
        const mvPoint_S steps[] = {{-17, 0}, {0, 13}, {23, -9}, {-5, -31}, {140, 0}};
        mvPoint_S at{200, 150};
        mouse(wxEVT_LEFT_DOWN, at.x, at.y, w);
        const size_t scrolledBefore = w->Compositor().ScrolledPictureCount();
        for (size_t i = 0; i < std::size(steps); ++i) {
            const mvPoint_S step = steps[i];
            at = {at.x + step.x, at.y + step.y};
            mouse(wxEVT_MOTION, at.x, at.y, w);
            const wxImage panned = painted(w);
            if (c.scrolls) {
                EXPECT_EQ(scrolledBefore + i + 1, w->Compositor().ScrolledPictureCount()) << "the step moves the picture";
            }
            CMainAreaMapWnd* fresh = secondWindow();
            fresh->View().SetZoom(c.zoom);
            fresh->View().Viewport().SetVisibleRect(w->View().Viewport().GetVisibleRect());
            fresh->Refresh();
            EXPECT_EQ(0, differingPixels(panned, painted(fresh))) << "after the step " << step.x << ", " << step.y;
            fresh->Destroy();
        }
        mouse(wxEVT_LEFT_UP, at.x, at.y, w);
        w->Destroy();
    }
}

// A map that arrives in steps shows each step as a window given that picture shows it: the
// whole picture's tiles take the place of the reduced picture's, none of which may show through.
TEST_F(MapWindow, AMapArrivingInStepsShowsEachStepAsAFreshWindowDoes) {
    CMainAreaMapWnd* w = windowOn(map);
    mainMapView_C& v = w->View();
    v.Image().SetTwoStepPixels(1);
    ASSERT_TRUE(v.Image().LoadMapImage(env.imagePath));
    v.Viewport().SetVisibleRect(wnd->View().Viewport().GetVisibleRect());
    ASSERT_TRUE(v.Image().IsLoadingDetail());
    EXPECT_FALSE(v.Image().Raster()) << "nothing decoded yet";
    w->Refresh();
    painted(w);
    auto asFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        CMainAreaMapWnd* fresh = windowOn(map);
        fresh->View().Image().SetRaster(v.Image().Raster());
        fresh->View().Viewport().SetVisibleRect(v.Viewport().GetVisibleRect());
        fresh->Refresh();
        const wxImage shown = painted(w);
        EXPECT_EQ(0, differingPixels(shown, painted(fresh)));
        fresh->Destroy();
        return shown;
    };
    wxImage reduced;
    ASSERT_TRUE(yieldUntil([&] {
        if (v.Image().IsLoadingDetail() && v.Image().Raster() && !reduced.IsOk()) reduced = asFresh("the reduced picture");
        return !v.Image().IsLoadingDetail();
    }));
    ASSERT_TRUE(v.Image().Raster());
    ASSERT_EQ(0, v.Image().Raster()->FirstLevel()) << "the whole picture";
    const wxImage whole = asFresh("the whole picture");
    if (reduced.IsOk()) {  // the whole picture may come in the same turn of the event loop
        EXPECT_GT(differingPixels(reduced, whole), 1000) << "the steps differ";
    }
    EXPECT_EQ(0, differingPixels(whole, painted(wnd))) << "as the map opened at once";
    w->Destroy();
}

// A picture that replaces a shown one of the same size (what each step of a load does) shows
// its own pixels at once, none of the old tiles'.
TEST_F(MapWindow, APictureReplacingAShownOneShowsOnlyItsOwnPixels) {
    CMainAreaMapWnd* w = secondWindow();
    w->Refresh();
    const wxImage before = painted(w);
    imgImage_C img;  // differs from the map everywhere, at the map's size
    const mapRaster_C& was = *wnd->View().Image().Raster();
    ASSERT_TRUE(img.Create(was.Width(), was.Height()));
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) img.SetPixel(x, y, imgRgb_S{uint8_t(x * 3), uint8_t(y * 5), uint8_t((x ^ y) * 7)});
    w->View().Image().SetRaster(mapRaster_C::FromImage(std::move(img)));
    w->View().Viewport().SetVisibleRect(wnd->View().Viewport().GetVisibleRect());
    w->Refresh();
    const wxImage after = painted(w);
    CMainAreaMapWnd* fresh = windowOn(map);
    fresh->View().Image().SetRaster(w->View().Image().Raster());
    fresh->View().Viewport().SetVisibleRect(w->View().Viewport().GetVisibleRect());
    fresh->Refresh();
    EXPECT_GT(differingPixels(before, after), 400 * 300 / 2) << "the new picture shows";
    EXPECT_EQ(0, differingPixels(after, painted(fresh)));
    fresh->Destroy();
    w->Destroy();
}

// The window serves the commands of the view's table, and only those: the state of each as the
// view gives it (a check mark only where the table has one), and a command the table lacks is
// left to the next target of the chain.
TEST_F(MapWindow, TheWindowServesTheViewsCommandTableAndNothingElse) {
    wnd->View().AddPOI(type, u"Quay", {120, 60});
    std::set<int> table;
    for (const mapViewCommand_S& c : mainMapView_C::Commands()) table.insert(c.id);
    for (const desktopCommand_S& c : DesktopCommands()) {
        SCOPED_TRACE(c.id);
        wxUpdateUIEvent e(c.id);
        e.SetEventObject(wnd);
        const bool served = wnd->ProcessWindowEventLocally(e);
        EXPECT_EQ(table.count(c.id) == 1, served);
        if (!served) continue;
        const mapCmdState_S s = wnd->View().GetCommandState(c.id);
        EXPECT_EQ(s.enabled, e.GetEnabled());
        EXPECT_EQ(s.checkable, e.GetSetChecked());
        EXPECT_EQ(s.checkable && s.checked, e.GetSetChecked() && e.GetChecked());
    }
    // A command runs through the window as through the view: the area zoom is armed.
    command(cmdZoomArea);
    EXPECT_TRUE(wnd->View().Mouse().IsAreaZoomArmed());
}

TEST_F(MapWindow, ContextMenuSelectsWhatIsUnderThePointer) {
    kwnPoiRec_S* poi = wnd->View().AddPOI(type, u"Quay", {120, 60});
    wnd->View().OnContextMenu({123, 62});
    EXPECT_EQ(poi, static_cast<void*>(wnd->View().GetSelObj()));
    std::unique_ptr<wxMenu> menu(wnd->BuildContextMenu());
    EXPECT_EQ(7u, menu->GetMenuItemCount());
    wnd->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    menu->UpdateUI(wnd);
    EXPECT_TRUE(menu->IsEnabled(cmdMapRemovePOI));
    EXPECT_FALSE(menu->IsEnabled(cmdMapDeleteCalibPntCtx));
}

// At 25 % the 800 x 600 map is smaller than the window: it shows in the window's middle, and a
// drag with the mouse leaves it there.
TEST_F(MapWindow, AMapBelowTheWindowsSizeSitsInTheMiddleThroughADrag) {
    wnd->View().SetZoom(25);
    const wxSize cs = wnd->GetClientSize();
    const mvPoint_S middle{(cs.x - 200) / 2, (cs.y - 150) / 2};
    auto expectInTheMiddle = [&] {
        const mvPoint_S topLeft = wnd->View().Viewport().ImageToClient({0, 0});
        EXPECT_NEAR(middle.x, topLeft.x, 1);
        EXPECT_NEAR(middle.y, topLeft.y, 1);
    };
    expectInTheMiddle();
    mouse(wxEVT_MOTION, 200, 150);
    mouse(wxEVT_LEFT_DOWN, 200, 150);
    mouse(wxEVT_MOTION, 300, 200);
    mouse(wxEVT_MOTION, 390, 290);
    mouse(wxEVT_LEFT_UP, 390, 290);
    expectInTheMiddle();
}

TEST_F(MapWindow, LostCaptureEndsAPan) {
    const mvRect_S before = wnd->View().Viewport().GetVisibleRect();
    mouse(wxEVT_LEFT_DOWN, 100, 100);
    mouse(wxEVT_MOTION, 90, 100);
    wxMouseCaptureLostEvent lost(wnd->GetId());
    wnd->ProcessWindowEvent(lost);
    EXPECT_EQ(mouseIdle, wnd->View().Mouse().GetMode());
    mouse(wxEVT_MOTION, 50, 100);
    EXPECT_EQ(before.Offset(10, 0), wnd->View().Viewport().GetVisibleRect()) << "moves after the loss do not pan";
}

}  // namespace
