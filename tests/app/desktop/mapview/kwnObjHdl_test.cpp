/*
 * Tests the handles that kwnCreateObjHdl builds for POI and calibration point records on the
 * mapViewProject fixture, and the null it returns for maps and types. A handle answers name, map,
 * icon and offsets from its record. MoveBy moves the record on a given view, which must convert
 * with that view's calibration, ask before moving a calibration point, and leave record and
 * calibration table unchanged when the write fails. FillPropertyStore fills the recording store
 * with the basic rows plus one category per type of the POI's parent chain, and creates missing
 * value rows on the way.
 */
#include "app/desktop/mapview/kwnObjHdl.h"

#include <gtest/gtest.h>

#include "base/projectdb/kwnSQLite.h"
#include "tests/app/desktop/mapview/mainMapTestEnv.h"

namespace {

using mvtest::editorView;
using mvtest::mapViewProject;

class ObjHdl : public mapViewProject {};

TEST_F(ObjHdl, HandlesByObjectTypeOnly) {
    kwnPoiRec_S* poi = Poi(u"P", mapA, 1, 2);
    kwnCalibPntRec_S* cp = kwnNewCalibPnt(db(), u"C", mapA, {3, 4}, {5, 6});
    auto ph = kwnCreateObjHdl(poi);
    auto ch = kwnCreateObjHdl(cp);
    ASSERT_TRUE(ph && ch);
    EXPECT_EQ(u"P", ph->GetName());
    EXPECT_EQ(u"shop.png", ph->GetIconName());
    // The POI sits at (1, 2), so the offset from (10, 10) is the position minus the argument: 1 -
    // 10 = -9, 2 - 10 = -8.
    EXPECT_EQ((mvSize_S{-9, -8}), ph->GetPixelOffset({10, 10}));
    EXPECT_EQ(mapA, ch->GetMap());
    EXPECT_EQ(objIconCalibPnt, ch->GetIconBitmap());
    EXPECT_EQ(u"", ch->GetIconName());
    // The point's longitude is 5, so its offset from longitude 1 is 5 - 1 = 4.
    EXPECT_DOUBLE_EQ(4.0, ch->GetLatLongOffset({1, 2}).lon);
    EXPECT_EQ(nullptr, kwnCreateObjHdl(mapA)) << "a map has no handle";
    // Type records get no handle either.
    EXPECT_EQ(nullptr, kwnCreateObjHdl(type));
}

// Maps A and B with the same calibration: a pixel of one is the same place on the other.
TEST_F(ObjHdl, MovingAPOIOfAnotherMapUsesThatMapsOwnCalibration) {
    // A's view stores NW (0, 0) at 10 E 50 N and SE (1000, 1000) at 11 E 49 N.
    Calibrate(*view);  // map A
    // B gets the same two points as stored records, so its view loads them when Show runs.
    kwnNewCalibPnt(db(), u"NW", mapB, {0, 0}, {10.0, 50.0});
    kwnNewCalibPnt(db(), u"SE", mapB, {1000, 1000}, {11.0, 49.0});
    editorView onB(&env);
    Show(onB, mapB);
    kwnSetMapExtent(mapB, onB.ImageRectToGeoQuad({0, 0, 1000, 1000}));
    ASSERT_EQ(1, mapB->fBeCal);

    // A POI of map A at pixel (200, 100), with A's longitude/latitude for that pixel.
    kwnPoiRec_S* poi = Poi(u"P", mapA, 200, 100, view->ImageToLatLong({200, 100}));
    const double lonBefore = poi->fRealLong;
    // The POI is drawn on B's view at its longitude/latitude; no view of A takes part.
    view.reset();
    auto h = kwnCreateObjHdl(poi);
    // A drag of (20, 10) on B's view, so the POI's pixel on A should come out near 200 + 20 and
    // 100 + 10.
    EXPECT_TRUE(h->MoveBy(onB, {20, 10}));
    EXPECT_NE(lonBefore, poi->fRealLong);
    EXPECT_NEAR(220, poi->fLongitude, 3) << "not where it was (200): a round trip through two calibrations";
    EXPECT_NEAR(110, poi->fLatitude, 3);
}

TEST_F(ObjHdl, MovingACalibrationPointAsksAndKeepsItsLongitudeAndLatitude) {
    // The POI is created before calibrating, so its fRealLong before and after shows whether the
    // map's POIs were recomputed.
    kwnPoiRec_S* poi = Poi(u"P", mapA, 500, 500);
    Calibrate(*view);
    const double lonBefore = poi->fRealLong;
    kwnObjList_S points;
    kwnGetMapCalibPnts(mapA, &points);
    // The list's head is NW, at pixel x 0, as the check after the refused move shows.
    auto* nw = static_cast<kwnCalibPntRec_S*>(points.head->rec);
    auto h = kwnCreateObjHdl(nw);

    // A No answer refuses the move: MoveBy returns false and fPosX stays 0.
    env.prompts.answers = {PrjPrompts_V::answerNo};
    EXPECT_FALSE(h->MoveBy(*view, {10, 0}));
    EXPECT_EQ(0, nw->fPosX);
    EXPECT_EQ(u"Are you sure you want to move this cablibration point?", env.prompts.asked.back());

    env.prompts.answers = {PrjPrompts_V::answerYes};
    EXPECT_TRUE(h->MoveBy(*view, {10, 0}));
    EXPECT_EQ(10, nw->fPosX);
    // The point keeps NW's 10 E 50 N although its pixel moved from 0 to 10.
    EXPECT_EQ(10.0, nw->fLongitude);
    EXPECT_EQ(50.0, nw->fLatitude);
    // The view's calibration table takes the moved x as its last entry.
    EXPECT_EQ(10, view->Calibration().GetPnt(view->Calibration().GetCount() - 1).x);
    EXPECT_NE(lonBefore, poi->fRealLong) << "the map's POIs are recomputed";
}

// A move whose write fails says so and leaves the object where it was, whichever way it was
// dragged (the old handle wrote its fields, went on and said it had moved). The store's own
// tests show the file as it was.
TEST_F(ObjHdl, AMoveWhoseWriteFailsMovesNothing) {
    // The same two maps with the same calibration as the test that moves a POI drawn on B.
    Calibrate(*view);  // map A
    kwnNewCalibPnt(db(), u"NW", mapB, {0, 0}, {10.0, 50.0});
    kwnNewCalibPnt(db(), u"SE", mapB, {1000, 1000}, {11.0, 49.0});
    editorView onB(&env);
    Show(onB, mapB);
    ASSERT_TRUE(kwnSetMapExtent(mapB, onB.ImageRectToGeoQuad({0, 0, 1000, 1000})));
    kwnObjList_S points;
    kwnGetMapCalibPnts(mapA, &points);
    kwnRec_S* nw = points.head->rec;
    kwnRec_S* poi = Poi(u"P", mapA, 200, 100, view->ImageToLatLong({200, 100}));
    struct move_S {
        const char* what;
        kwnRec_S* rec;
        editorView* on;
    };
    // Each case is dragged (20, 10): the POI on A's view, the same POI on B's view, and A's NW
    // point on A's view.
    const move_S moves[] = {
        {"POI on its own map", poi, view.get()},
        {"POI drawn on another map", poi, &onB},
        {"calibration point", nw, view.get()},
    };
    // A fresh handle on each call, so the text is read from the record's current pixel position
    // and longitude/latitude.
    auto where = [](kwnRec_S* rec) {
        auto h = kwnCreateObjHdl(rec);
        const kwnLonLat_S ll = h->GetLatLong();
        return std::to_string(h->GetPixelPos().x) + "," + std::to_string(h->GetPixelPos().y) + " " +
               std::to_string(ll.lon) + "," + std::to_string(ll.lat);
    };
    for (const move_S& m : moves) {
        SCOPED_TRACE(m.what);
        const std::string before = where(m.rec);
        // The first table entry is kept to show the failed move leaves the view's table alone.
        const int firstX = view->Calibration().GetPnt(0).x;
        // Yes, so a calibration point's move gets past the question to the write.
        env.prompts.answers = {PrjPrompts_V::answerYes};
        {
            // While fail is in scope every statement that starts with UPDATE fails; rfind at
            // position 0 tests the prefix only.
            kwnScopedStatementFault_C fail([](std::u16string_view sql) { return sql.rfind(u"UPDATE", 0) == 0; });
            EXPECT_FALSE(kwnCreateObjHdl(m.rec)->MoveBy(*m.on, {20, 10}));
        }
        // The failure leaves its text in the database's lastError.
        EXPECT_FALSE(db()->lastError.empty());
        EXPECT_EQ(before, where(m.rec));
        EXPECT_EQ(firstX, view->Calibration().GetPnt(0).x) << "the view's table keeps the stored points";
        // Once the write lands, the same move does.
        env.prompts.answers = {PrjPrompts_V::answerYes};
        // Out of the fault's scope the same move returns true and the record's position changes.
        EXPECT_TRUE(kwnCreateObjHdl(m.rec)->MoveBy(*m.on, {20, 10}));
        EXPECT_NE(before, where(m.rec));
    }
}

// Builds the type chain R, then B under R, then H under B, each with fields, and a POI of H with a
// value only for h1.
TEST_F(ObjHdl, PropertyPaneShowsTheTypeChainAndCreatesMissingValues) {
    kwnTypeRec_S* root = kwnNewType(db(), nullptr, u"R", u"r.png");
    kwnTypeRec_S* b = kwnNewType(db(), root, u"B", u"b.png");
    kwnTypeRec_S* h = kwnNewType(db(), b, u"H", u"h.png");
    kwnAddTypeField(db(), u"r1", root, 1);
    kwnAddTypeField(db(), u"b1", b, 2);
    kwnFieldDefRec_S* h1 = kwnAddTypeField(db(), u"h1", h, 3);
    kwnAddTypeField(db(), u"h2", h, 13);  // no row for code 13
    kwnAddTypeField(db(), u"h3", h, 12);
    kwnPoiRec_S* poi = kwnNewPoi(db(), u"P", h, mapA, {1, 1}, {});
    kwnNewValue(db(), poi, h1, u"1");

    auto hd = kwnCreateObjHdl(poi);
    hd->FillPropertyStore(*view, env.store);
    EXPECT_EQ(u"POI Properties", env.store.name);
    // Eleven rows: seven basic rows (0 to 6), then r1 under R, b1 under R/B, one of H's fields
    // under R/B/H, and the code-12 field h3; the code-13 field h2 gets no pane row.
    ASSERT_EQ(11u, env.store.rows.size());
    EXPECT_EQ(u"Basic", env.store.PathOf(env.store.rows[0].category));
    // Row 3 is the first row of the POI Location category; on B's view it turns read-only below,
    // while row 5 does not.
    EXPECT_EQ(u"Basic/POI Location", env.store.PathOf(env.store.rows[3].category));
    EXPECT_EQ(u"R", env.store.PathOf(env.store.rows[7].category));
    EXPECT_EQ(u"R/B", env.store.PathOf(env.store.rows[8].category));
    EXPECT_EQ(u"R/B/H", env.store.PathOf(env.store.rows[9].category));
    EXPECT_EQ(12, env.store.rows[10].value.code);
    kwnObjList_S values;
    kwnGetPoiValues(nullptr, poi, &values);
    // Filling the pane wrote value rows for r1, b1, h2 and h3 beside h1's, five in all.
    EXPECT_EQ(5, values.count) << "every field of the chain has a value row now, code 13 included";

    // On another map's view X and Y are read-only.
    editorView onB(&env);
    Show(onB, mapB);
    // Refilling the same store for B's view replaces the rows.
    hd->FillPropertyStore(onB, env.store);
    EXPECT_TRUE(env.store.rows[3].value.readOnly);
    EXPECT_FALSE(env.store.rows[5].value.readOnly);
}

// A parent chain read from a file may loop (A parent of B, B parent of A; a type its own
// parent): each type of the loop shows once, the POI's own type last.
TEST_F(ObjHdl, PropertyPaneShowsALoopingTypeChainOnce) {
    kwnTypeRec_S* a = kwnNewType(db(), nullptr, u"A", u"");
    kwnTypeRec_S* b = kwnNewType(db(), a, u"B", u"");
    kwnTypeRec_S* self = kwnNewType(db(), nullptr, u"S", u"");
    kwnAddTypeField(db(), u"a1", a, 1);
    kwnAddTypeField(db(), u"b1", b, 1);
    // After creation, A's parent is set to B and S to itself, so both chains loop.
    a->fParentID = b->id;
    self->fParentID = self->id;
    kwnPoiRec_S* onB = kwnNewPoi(db(), u"P", b, mapA, {1, 1}, {});
    kwnPoiRec_S* onSelf = kwnNewPoi(db(), u"Q", self, mapA, {2, 2}, {});

    struct row { kwnPoiRec_S* poi; std::vector<std::u16string> paths; };
    // P of type B shows A, then A/B; Q of type S shows no chain rows because S has no fields.
    const row rows[] = {{onB, {u"A", u"A/B"}}, {onSelf, {}}};
    for (const row& r : rows) {
        auto hd = kwnCreateObjHdl(r.poi);
        hd->FillPropertyStore(*view, env.store);
        std::vector<std::u16string> paths;
        // Rows from index 7 on belong to the chain's fields, after the seven basic rows.
        for (size_t i = 7; i < env.store.rows.size(); ++i) paths.push_back(env.store.PathOf(env.store.rows[i].category));
        EXPECT_EQ(r.paths, paths) << "rows of the chain's fields";
        // Two categories are Basic and Basic/POI Location; the rest count one per type: A and B
        // for P, S for Q.
        EXPECT_EQ(r.poi == onB ? 2u : 1u, env.store.cats.size() - 2) << "one category a type";
    }
}

}  // namespace
