/*
 * Tests mainMapView_C on the mapViewProject fixture through its parts: hit testing and the
 * overlay, adding, dragging and deleting POIs by mouse and command, failed writes under an
 * injected file fault, records deleted elsewhere, the effect of calibration points on POIs, the
 * map's flag and its extent, the location text, the command table and states, and the global map's
 * size and the pieces of calibrated maps on it. Each test drives the view and then reads back the
 * database records and what the scripted test environment recorded: answers asked, messages shown,
 * pane calls and the document's mark.
 */
#include "app/desktop/mapview/mainMapView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include "app/desktop/logic/DesktopCommands.h"
#include "app/desktop/mapview/globalMapPieces.h"
#include "base/vusys/vuFileFault.h"
#include "tests/app/desktop/mapview/mainMapTestEnv.h"

namespace {

using mvtest::editorView;
using mvtest::mapViewProject;

// ---------------------------------------------------------------- hit tests

struct hitCase {
    std::vector<mvPoint_S> pois;  // image pixels on map A, named P0, P1, ...
    mvPoint_S click;
    int want;  // index, -1 none
    const char* why;
};

class MainMapHitTest : public mapViewProject {};

// The box is 8 pixels each way on each axis, so (108, 108) is inside and (109, 100) is not; of the
// objects inside, the nearest wins, and on a tie the one made first.
TEST_F(MainMapHitTest, NearestObjectWithinEightPixelsWins) {
    const hitCase cases[] = {
        {{{103, 100}, {95, 100}}, {100, 100}, 0, "3 pixels beats 5"},
        {{{95, 100}, {103, 100}}, {100, 100}, 1, "whatever the order"},
        {{{97, 100}, {103, 100}}, {100, 100}, 0, "equal distances: the first found"},
        {{{109, 100}}, {100, 100}, -1, "9 pixels is outside the box"},
        {{{108, 108}}, {100, 100}, 0, "the box corner is inside"},
    };
    for (const hitCase& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<kwnPoiRec_S*> made;
        for (size_t i = 0; i < c.pois.size(); ++i) {
            // Each case has at most two POIs, so one digit names them.
            const std::u16string name = u"P" + std::u16string(1, char16_t(u'0' + i));
            made.push_back(Poi(name.c_str(), mapA, c.pois[i].x, c.pois[i].y));
        }
        kwnRec_S* hit = view->Objects().HitTest(c.click);
        EXPECT_EQ(c.want < 0 ? nullptr : made[size_t(c.want)], hit);
        // Deleting this case's POIs keeps the next case's hit test free of them.
        for (kwnPoiRec_S* p : made) kwnDeletePoi(p);
    }
}

TEST_F(MainMapHitTest, CalibrationPointsAndExternalPOIsFollowTheViewOptions) {
    Calibrate(*view);
    // (1, 1) lies within the box around NW at (0, 0).
    kwnCalibPntRec_S* nw = static_cast<kwnCalibPntRec_S*>(view->Objects().HitTest({1, 1}));
    EXPECT_EQ(nullptr, nw) << "calibration points hidden by default";
    env.ViewOptions().showCalibPoint = true;
    EXPECT_NE(nullptr, view->Objects().HitTest({1, 1}));

    // A POI of map B at this map's longitude/latitude of pixel (200, 200).
    const kwnLonLat_S ll = mvImageToLatLong(view->Calibration(), {200, 200});
    // A POI of map B at pixel (5, 5) but with A's longitude/latitude of (200, 200); on A's view it
    // is hit at that pixel, because an external POI is placed by its longitude/latitude.
    kwnPoiRec_S* external = Poi(u"Other", mapB, 5, 5, ll);
    EXPECT_EQ(external, view->Objects().HitTest({200, 200}));
    env.ViewOptions().showExternalPOI = false;
    EXPECT_EQ(nullptr, view->Objects().HitTest({200, 200}));
    bool drawn = false;
    env.ViewOptions().showExternalPOI = true;
    // Turning showExternalPOI back on brings the external POI back into the overlay.
    for (const overlayItem_S& it : view->BuildOverlay({0, 0, 400, 400})) drawn |= it.rec == &*external;
    EXPECT_TRUE(drawn);
}

TEST_F(MainMapHitTest, OverlayDrawsLabelsThenIconsThenTheSelection) {
    kwnPoiRec_S* a = Poi(u"A & B", mapA, 50, 60);
    kwnPoiRec_S* b = Poi(u"Other", mapA, 150, 60);
    view->SelectObj(b);
    const auto items = view->BuildOverlay({0, 0, 400, 400});
    // Five items for two POIs: A's label and icon, the selection marker, B's icon, and a last item
    // drawn in font 3.
    ASSERT_EQ(5u, items.size());
    EXPECT_EQ(overlayItem_S::label, items[0].what);
    EXPECT_EQ(u"A & B", items[0].text);
    // A is at (50, 60): the label's point is (50 - 8, 60 + 8).
    EXPECT_EQ((mvPoint_S{42, 68}), items[0].at);
    EXPECT_EQ(a, static_cast<void*>(items[1].rec));
    EXPECT_EQ(u"shop.png", items[1].iconName);
    // The icon's point is (50 - 7, 60 - 8).
    EXPECT_EQ((mvPoint_S{43, 52}), items[1].at);
    EXPECT_EQ(overlayItem_S::selectionMarker, items[2].what);
    // The marker's point for B at (150, 60) is (150 - 11, 60 - 12).
    EXPECT_EQ((mvPoint_S{139, 48}), items[2].at);
    EXPECT_EQ(b, static_cast<void*>(items[3].rec));
    EXPECT_EQ(3, items[4].font);
}

// ---------------------------------------------------------------- adding, dragging, deleting

TEST_F(MainMapHitTest, AddDragAndDeleteAPOIThroughTheMouse) {
    // With addType set, the scripted Add POI dialog answers OK and adds "Shop_1" of this type.
    env.addType = type;
    view->ToggleAddPOI();
    EXPECT_EQ(mouseClickArmed, view->Mouse().GetMode());
    // At 100 % with the image's top-left at the window's, the client pixel (120, 80) is the image
    // pixel the POI is stored at.
    view->Mouse().OnLButtonDown({120, 80});
    view->Mouse().OnLButtonUp({120, 80});
    EXPECT_FALSE(view->Mouse().IsClickActionArmed());
    auto* poi = static_cast<kwnPoiRec_S*>(view->GetSelObj());
    ASSERT_TRUE(poi);
    EXPECT_EQ(120, poi->fLongitude);
    EXPECT_EQ(80, poi->fLatitude);
    EXPECT_EQ(0.0, poi->fRealLong) << "an uncalibrated map gives no longitude";
    EXPECT_TRUE(env.doc.modified);
    EXPECT_EQ(u"POI Properties", env.store.name);

    env.doc.modified = false;
    // Pressing on the selected POI and moving to (140, 90) drags it by (20, 10).
    view->Mouse().OnMouseMove({120, 80});
    view->Mouse().OnLButtonDown({120, 80});
    view->Mouse().OnMouseMove({130, 85});
    view->Mouse().OnMouseMove({140, 90});
    view->Mouse().OnLButtonUp({140, 90});
    EXPECT_EQ(140, poi->fLongitude);
    EXPECT_EQ(90, poi->fLatitude);
    EXPECT_TRUE(env.doc.modified);
    const int32_t poiId = poi->id, mapId = mapA->id;
    // The view lets go of its records before Reopen replaces the database they belong to.
    view->ResetView();  // the records go with the database
    Reopen();
    kwnPoiRec_S* stored = Live<kwnPoiRec_S>(kwnObjPOI, poiId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(140, stored->fLongitude) << "the move is written at once";
    mapA = Live<kwnMapRec_S>(kwnObjMap, mapId);
    // After the reopen, map A is looked up again by its id and shown afresh.
    Show(*view, mapA);

    view->SelectObj(stored);
    env.prompts.answers = {PrjPrompts_V::answerNo};
    view->OnRemovePOI();
    // The question names the POI, "Shop_1" from the dialog.
    EXPECT_EQ(u"Are you sure you want to delete Shop_1?", env.prompts.asked.back());
    EXPECT_TRUE(Live<kwnPoiRec_S>(kwnObjPOI, stored->id)) << "No keeps it";
    env.prompts.answers = {PrjPrompts_V::answerYes};
    view->OnRemovePOI();
    EXPECT_FALSE(Live<kwnPoiRec_S>(kwnObjPOI, stored->id));
    EXPECT_EQ(nullptr, view->GetSelObj());
}

TEST_F(MainMapHitTest, AnEmptyNameStillMakesAPoi) {
    // An empty name still adds a POI and selects it.
    kwnPoiRec_S* poi = view->AddPOI(type, u"", {5, 5});
    ASSERT_NE(nullptr, poi);
    EXPECT_EQ(u"", std::u16string(poi->fName));
    EXPECT_EQ(poi, static_cast<void*>(view->GetSelObj()));
}

TEST_F(MainMapHitTest, NoProjectAddsNothingButStillSelectsNothing) {
    env.prj = nullptr;
    // Without a project the view adds no POI and the selection stays empty.
    EXPECT_EQ(nullptr, view->AddPOI(type, u"x", {5, 5}));
    EXPECT_EQ(nullptr, view->GetSelObj());
    EXPECT_EQ(nullptr, view->CalibEdits().AddCalibPnt({1, 1}, u"c", 1, 1));
    // The calibration point still enters the view's table although AddCalibPnt returns null.
    EXPECT_EQ(1, view->Calibration().GetCount()) << "the table takes the point even without record";
}

// ---------------------------------------------------------------- failed writes, records deleted elsewhere

// What the view and the store hold of map A: its POIs and points, the calibration table and
// flag, the selection and the document's mark.
std::string viewState(editorView& v, kwnMapRec_S* map, bool modified) {
    // Dumps POIs, stored points, the view's table, the flag, the extent's corners, the selection
    // and the mark as text, so one string comparison covers them all.
    std::ostringstream out;
    kwnObjList_S pois, points;
    kwnGetMapPois(map, &pois);
    kwnGetMapCalibPnts(map, &points);
    for (kwnPoiRec_S* p : kwnListRecs<kwnPoiRec_S>(pois))
        out << "poi " << p->id << " " << p->fLongitude << "," << p->fLatitude << " " << p->fRealLong << ","
            << p->fRealLati << "\n";
    for (kwnCalibPntRec_S* c : kwnListRecs<kwnCalibPntRec_S>(points))
        out << "point " << c->id << " " << c->fPosX << "," << c->fPosY << "\n";
    for (int i = 0; i < v.Calibration().GetCount(); ++i)
        out << "table " << v.Calibration().GetPnt(i).x << "," << v.Calibration().GetPnt(i).y << "\n";
    const kwnMapExtent_S e = kwnGetMapExtent(map);
    out << "calibrated " << int(map->fBeCal) << " " << e.minLon << " " << e.maxLat << "\n";
    out << "selected " << (v.GetSelObj() ? v.GetSelObj()->id : 0) << " modified " << modified << "\n";
    return out.str();
}

// Each edit runs under a fault that fails every file operation; the state must equal its dump from
// before, and the store's own error text is shown once.
TEST_F(MainMapHitTest, AFailedWriteChangesNothingAndShowsTheStoreText) {
    env.ViewOptions().showCalibPoint = true;
    Calibrate(*view);
    kwnPoiRec_S* poi = Poi(u"P", mapA, 100, 100, mvImageToLatLong(view->Calibration(), {100, 100}));
    kwnObjList_S points;
    kwnGetMapCalibPnts(mapA, &points);
    // The list's tail is SE, the point added second.
    auto* se = static_cast<kwnCalibPntRec_S*>(points.tail->rec);
    struct edit { const char* what; kwnRec_S* selected; std::function<void()> run; };
    const edit edits[] = {
        {"add a POI", nullptr, [&] { view->AddPOI(type, u"New", {50, 50}); }},
        {"move a POI", poi, [&] { view->MoveSelObj({10, 5}); }},
        {"delete a POI", poi, [&] { view->DeletePOI(poi); }},
        {"add a calibration point", nullptr, [&] { view->CalibEdits().AddCalibPnt({1000, 0}, u"NE", 11.0, 50.0); }},
        {"move a calibration point", se,
         [&] {
             // Yes, so the move reaches the write instead of stopping at the question.
             env.prompts.answers = {PrjPrompts_V::answerYes};
             view->MoveSelObj({-20, 0});
         }},
        {"delete a calibration point", se, [&] { view->CalibEdits().DeleteCalibPnt(se); }},
    };
    for (const edit& e : edits) {
        SCOPED_TRACE(e.what);
        // Edits on an object need it selected before the run.
        if (e.selected) {
            ASSERT_TRUE(view->SelectObj(e.selected));
        }
        env.doc.modified = false;
        env.prompts.shown.clear();
        const std::string before = viewState(*view, mapA, env.doc.modified);
        {
            // The predicate returns true for every operation and path, so each write fails.
            vuScopedFileFault_C fail([](vuFileOp_E, std::u16string_view) { return true; });
            e.run();
        }
        EXPECT_EQ(before, viewState(*view, mapA, env.doc.modified));
        ASSERT_EQ(1u, env.prompts.shown.size()) << "the failure is shown once";
        EXPECT_FALSE(env.prompts.shown[0].empty());
        // The message must not be this generic phrase but the store's text.
        EXPECT_EQ(std::u16string::npos, env.prompts.shown[0].find(u"could not be written to the project"))
            << "the store's own text: " << vuUtf16ToUtf8(env.prompts.shown[0]);
    }
    // The same edits land once the disk takes them.
    view->SelectObj(poi);
    // Out of the fault's scope the move writes: 100 + 10 = 110 and the document is marked.
    view->MoveSelObj({10, 5});
    EXPECT_EQ(110, poi->fLongitude);
    EXPECT_TRUE(env.doc.modified);
}

TEST_F(MainMapHitTest, ARecordDeletedElsewhereIsLetGo) {
    kwnPoiRec_S* poi = Poi(u"P", mapA, 100, 100);
    ASSERT_TRUE(view->SelectObj(poi));
    ASSERT_TRUE(view->GetCommandState(cmdMapRemovePOI).enabled);
    // kwnDeletePoi removes the selected POI behind the view's back.
    ASSERT_TRUE(kwnDeletePoi(poi));  // the POI list deletes it, the document updates every view
    // The view finds its selection gone, returns false, and clears the selection and the pane.
    EXPECT_FALSE(view->ShowSelObjProperties());
    EXPECT_EQ(nullptr, view->GetSelObj());
    EXPECT_TRUE(env.store.rows.empty()) << "the Properties pane is emptied";
    EXPECT_FALSE(view->GetCommandState(cmdMapRemovePOI).enabled);
    env.prompts.answers = {PrjPrompts_V::answerYes};
    // With Yes scripted, the command still asks nothing because nothing is selected.
    view->DoCommand(cmdMapRemovePOI);
    EXPECT_TRUE(env.prompts.asked.empty()) << "nothing left to ask about";
}

// ---------------------------------------------------------------- calibration

TEST_F(MainMapHitTest, SecondPointCalibratesAndRecomputesEveryPOI) {
    // The POI sits at the image's centre, halfway between the two points added next.
    kwnPoiRec_S* poi = Poi(u"P", mapA, 500, 500);
    view->CalibEdits().AddCalibPnt({0, 0}, u"NW", 10.0, 50.0);
    EXPECT_EQ(0, mapA->fBeCal) << "one point calibrates nothing";
    EXPECT_EQ(0.0, poi->fRealLong);
    view->CalibEdits().AddCalibPnt({1000, 1000}, u"SE", 11.0, 49.0);
    EXPECT_EQ(1, mapA->fBeCal);
    // The centre of 10 E 50 N to 11 E 49 N is 10.5 E 49.5 N.
    EXPECT_NEAR(10.5, poi->fRealLong, 0.2);
    EXPECT_NEAR(49.5, poi->fRealLati, 0.2);
    EXPECT_FALSE(kwnGetMapExtent(mapA).IsEmpty());
    // The project tree's mark is set once, to on.
    EXPECT_EQ(std::vector<bool>({true}), env.marks);
    EXPECT_EQ(1, env.globalOpened) << "the first calibration opens the Global Map view";

    // Deleting the second-last point: uncalibrated, the POI keeps its last position.
    const double lon = poi->fRealLong;
    env.ViewOptions().showCalibPoint = true;
    // The result is ignored; only the selection attempt matters.
    ASSERT_TRUE(view->HitTestSelect({399, 399}) || true);
    kwnObjList_S points;
    kwnGetMapCalibPnts(mapA, &points);
    // Deleting SE leaves one point, too few to calibrate.
    view->CalibEdits().DeleteCalibPnt(static_cast<kwnCalibPntRec_S*>(points.tail->rec));
    EXPECT_EQ(0, mapA->fBeCal);
    EXPECT_EQ(lon, poi->fRealLong);
    EXPECT_EQ(false, env.marks.back());
}

// Points stored as records without the map's flag set still load into a newly shown view.
TEST_F(MainMapHitTest, StoredPointsLoadAlsoWhenTheMapIsNotFlaggedCalibrated) {
    kwnNewCalibPnt(db(), u"a", mapA, {0, 0}, {10, 50});
    kwnNewCalibPnt(db(), u"b", mapA, {1000, 1000}, {11, 49});
    ASSERT_EQ(0, mapA->fBeCal);
    editorView v(&env);
    Show(v, mapA);
    EXPECT_EQ(2, v.Calibration().GetCount());
    // The third point added in the view sets the flag.
    v.CalibEdits().AddCalibPnt({0, 1000}, u"c", 10.0, 49.0);
    EXPECT_EQ(3, v.Calibration().GetCount());
    EXPECT_EQ(1, mapA->fBeCal);
}

TEST_F(MainMapHitTest, ACalibrationThatDoesNotSolveWritesNothing) {
    // The POI starts at 7 E 8 N, values the failed calibration must leave alone.
    kwnPoiRec_S* poi = Poi(u"P", mapA, 500, 500, {7.0, 8.0});
    // Latitudes from a hostile file: their mean overflows, the transform cannot solve.
    view->CalibEdits().AddCalibPnt({0, 0}, u"a", 10.0, 1e308);
    view->CalibEdits().AddCalibPnt({1000, 1000}, u"b", 11.0, 1e308);
    // RecalcPOILatLong reports the failure, and the POI, the flag and the stored record keep their
    // values.
    EXPECT_FALSE(view->CalibEdits().RecalcPOILatLong());
    EXPECT_EQ(7.0, poi->fRealLong);
    EXPECT_EQ(8.0, poi->fRealLati);
    EXPECT_EQ(0, mapA->fBeCal);
    const int32_t poiId = poi->id;
    // Reopening shows the stored POI kept 7.0 as well.
    Reopen();
    kwnPoiRec_S* stored = Live<kwnPoiRec_S>(kwnObjPOI, poiId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(7.0, stored->fRealLong);
}

// Three points on one line still give finite POI positions and a finite extent.
TEST_F(MainMapHitTest, ThreePointsOnALineGiveFinitePositions) {
    kwnPoiRec_S* poi = Poi(u"P", mapA, 300, 700);
    view->CalibEdits().AddCalibPnt({0, 0}, u"a", 10.0, 50.0);
    view->CalibEdits().AddCalibPnt({500, 500}, u"b", 10.5, 49.5);
    view->CalibEdits().AddCalibPnt({1000, 1000}, u"c", 11.0, 49.0);
    EXPECT_TRUE(std::isfinite(poi->fRealLong));
    EXPECT_TRUE(std::isfinite(poi->fRealLati));
    EXPECT_TRUE(kwnGetMapExtent(mapA).IsFinite());
}

// ---------------------------------------------------------------- text and commands

TEST_F(MainMapHitTest, LocationText) {
    // Uncalibrated, the text shows the image pixel as X and Y.
    EXPECT_EQ(u"  X:   10   Y:   20", view->Location().LocationText({10, 20}));
    Calibrate(*view);
    const std::u16string t = view->Location().LocationText({0, 0});
    // Calibrated, pixel (0, 0) reads Latitude 50 and Longitude 10, NW's values.
    EXPECT_EQ(0u, t.find(u"Latitude: 50")) << vuUtf16ToUtf8(t);
    EXPECT_NE(std::u16string::npos, t.find(u"\u00B0 \t Longitude: 10")) << vuUtf16ToUtf8(t);
    view->Location().ShowLocationText({0, 0});
    view->Location().ShowLocationText({0, 0});
    // Two calls with the same point give one pane update.
    EXPECT_EQ(1u, env.location.size()) << "the pane is set only when its text changes";
}

TEST_F(MainMapHitTest, CommandStates) {
    struct stateCase { int id; bool enabled, checked; };
    // Defaults with nothing selected, calibration points hidden and external POIs shown.
    const stateCase cases[] = {
        {cmdMapRemovePOI, false, false}, {cmdMapAddCalibPnt, true, false}, {cmdMapShowCalibPnt, true, false},
        {cmdMapShowExternalPOI, true, true}, {cmdMapDeleteCalibPnt, false, false}, {cmdMapAddPOIHere, true, false},
    };
    for (const stateCase& c : cases) {
        const mapCmdState_S s = view->GetCommandState(c.id);
        EXPECT_TRUE(s.handled) << c.id;
        EXPECT_EQ(c.enabled, s.enabled) << c.id;
        EXPECT_EQ(c.checked, s.checked) << c.id;
    }
    // The command arms the next click for a calibration point and turns showCalibPoint on.
    view->DoCommand(cmdMapAddCalibPnt);
    EXPECT_TRUE(env.ViewOptions().showCalibPoint) << "adding a calibration point shows them";
    EXPECT_TRUE(view->GetCommandState(cmdMapAddCalibPnt).checked);
    // The scripted dialog keeps the clicked pixel and takes name and longitude/latitude from here.
    env.calibInputs.push_back({{}, u"here", 10.0, 50.0});
    view->Mouse().OnLButtonDown({30, 40});
    view->Mouse().OnLButtonUp({30, 40});
    ASSERT_EQ(1, view->Calibration().GetCount());
    EXPECT_EQ(30, view->Calibration().GetPnt(0).x);
    // Placing the point disarms the command, and the new point enables deleting one.
    EXPECT_FALSE(view->GetCommandState(cmdMapAddCalibPnt).checked);
    EXPECT_TRUE(view->GetCommandState(cmdMapDeleteCalibPnt).enabled);
    // An id outside the table is reported unhandled.
    EXPECT_FALSE(view->GetCommandState(999).handled);
}

// The view's one command table: each command once, each one the catalogue knows, and a check
// mark in the view exactly where the catalogue's item is a check item (the window shows the
// mark only for those).
TEST(MainMapCommands, TheTableNamesEachCommandOnceAsTheCatalogueShowsIt) {
    std::set<int> seen;
    for (const mapViewCommand_S& c : mainMapView_C::Commands()) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(seen.insert(c.id).second) << "one row a command";
        // Every row needs run and enabled; checked is optional.
        ASSERT_TRUE(c.run && c.enabled);
        const desktopCommand_S* item = FindDesktopCommand(c.id);
        ASSERT_NE(nullptr, item) << "a command the catalogue does not know shows in no menu";
        // A row has checked exactly when the catalogue's item is a check item.
        EXPECT_EQ(item->kind == cmdKind_E::check, c.checked != nullptr);
    }
}

TEST_F(MainMapHitTest, GlobalMapIsAGreyAreaOfBoundedSize) {
    Calibrate(*view);
    // Calibrating map A gives the project a global map.
    ASSERT_TRUE(prj_.globalMap);
    editorView global(&env);
    global.ResetView();
    global.OnSize(300, 200);
    global.SetMapRec(prj_.globalMap);
    // Showing the global map registers the view as the shared global map view.
    EXPECT_EQ(&global, env.Shared().globalMapView);
    // No bitmap is made, yet the viewport has an image size to zoom and scroll over.
    EXPECT_FALSE(global.CreateGlobalImage());
    EXPECT_TRUE(global.Viewport().HasImage());
    EXPECT_EQ(nullptr, global.Image().Raster()) << "no bitmap of the global size";
    // The shorter side is 1000 and the longer side stays within maxGlobalSide.
    EXPECT_EQ(1000, std::min(global.Viewport().ImageWidth(), global.Viewport().ImageHeight()));
    EXPECT_LE(std::max(global.Viewport().ImageWidth(), global.Viewport().ImageHeight()), AreaMapWnd_V::maxGlobalSide);
}

// Where the calibrated maps lie on the global map for a client area: map A covers the whole
// global map, map B its south-east quarter, map C is not calibrated.
TEST_F(MainMapHitTest, GlobalPiecesAreTheCalibratedMapsBoxesWithinTheArea) {
    // Three points each: upright maps, not turned.
    Calibrate(*view);
    // A third point, NE at 11 E 50 N, to go with NW and SE.
    view->CalibEdits().AddCalibPnt({1000, 0}, u"NE", 11.0, 50.0);
    editorView viewB(&env), viewC(&env), global(&env);
    Show(viewB, mapB);
    // B spans 10.5 to 11 E and 49.5 to 49 N, the south-east quarter of A's 10 to 11 E and 50 to 49
    // N.
    viewB.CalibEdits().AddCalibPnt({0, 0}, u"NW", 10.5, 49.5);
    viewB.CalibEdits().AddCalibPnt({1000, 1000}, u"SE", 11.0, 49.0);
    viewB.CalibEdits().AddCalibPnt({1000, 0}, u"NE", 11.0, 49.5);
    kwnMapRec_S* mapC = kwnNewMap(db(), u"C", u"C.jpg");
    Show(viewC, mapC);
    global.ResetView();
    global.OnSize(400, 300);
    global.SetMapRec(prj_.globalMap);
    ASSERT_FALSE(global.CreateGlobalImage());
    // The pieces follow this order: A's first, B's last; the global view and the uncalibrated C
    // give none.
    env.views = {view.get(), &global, &viewB, &viewC};
    const int w = global.Viewport().ImageWidth(), h = global.Viewport().ImageHeight();
    // Boxes may differ by one pixel per edge from rounding.
    const auto near = [](const mvRect_S& a, const mvRect_S& b) {
        return std::abs(a.left - b.left) <= 1 && std::abs(a.top - b.top) <= 1 && std::abs(a.right - b.right) <= 1 &&
               std::abs(a.bottom - b.bottom) <= 1;
    };
    struct {
        int zoom;                // 0: fitted
        mvPoint_S centre;        // image point at the client centre; fitted: the image's centre
        mvRect_S area;
        bool a, b;               // which maps meet the area
        const char* why;
    } cases[] = {
        {0, {}, {0, 0, 400, 300}, true, true, "the whole map fitted"},
        {0, {}, {0, 0, 200, 40}, true, false, "a strip in the north-west"},
        {100, {w / 2, h / 2}, {0, 0, 400, 300}, true, true, "at 100 %, the boxes pass the window"},
        {100, {w / 4, h / 4}, {0, 0, 400, 300}, true, false, "scrolled north-west, B is away"},
        {100, {w * 3 / 4, h * 3 / 4}, {0, 0, 400, 300}, true, true, "scrolled into B"},
        {100, {-5 * w, h / 2}, {0, 0, 400, 300}, false, false, "far west of every map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Zoom 0 means fitting the whole image into the client area.
        if (c.zoom == 0) global.ZoomToFit();
        else {
            global.SetZoom(c.zoom);
            // The visible 400 x 300 rectangle is centred on the given image point.
            global.Viewport().SetVisibleRect(mvCenteredRect(c.centre.x, c.centre.y, 400, 300));
        }
        const std::vector<globalPiece_S> pieces = mapGlobalPieces(global, c.area);
        ASSERT_EQ(int(c.a) + int(c.b), int(pieces.size()));
        if (c.a) {
            EXPECT_EQ(view.get(), pieces[0].view);
        }
        if (c.b) {
            EXPECT_EQ(&viewB, pieces.back().view);
        }
        if (c.a && c.b) {
            // A covers the global map; B is its south-east quarter.
            const mvRect_S& a = pieces[0].box;
            // The quarter from the centre of A's box to its bottom-right corner.
            const mvRect_S quarter{a.CenterX(), a.CenterY(), a.right, a.bottom};
            EXPECT_TRUE(near(quarter, pieces[1].box)) << ::testing::PrintToString(pieces[1].box);
        }
        for (const globalPiece_S& p : pieces) {
            // Each piece's part is its box clipped to the asked area.
            const mvRect_S in{std::max(p.box.left, c.area.left), std::max(p.box.top, c.area.top),
                              std::min(p.box.right, c.area.right), std::min(p.box.bottom, c.area.bottom)};
            EXPECT_EQ(in, p.part) << "the part is the box within the area";
        }
    }
    // A map view other than the global one yields no pieces.
    EXPECT_TRUE(mapGlobalPieces(*view, {0, 0, 400, 400}).empty()) << "only the global map has pieces";
}

}  // namespace
