/*
 * Tests the project database's map functions on a scratch project file. The tests cover the single
 * global map created with a new database, how the global map's extent follows calibrated maps
 * within a session and on reopen, and the clearing of calibration for empty or non-finite extents.
 * They also cover deleting maps with their POIs and sub-maps, reordering siblings, queries, sizes
 * and whole calibrations. Many tests reopen the project and read the file through rawDB_C, so
 * stored rows are checked, not just records in memory. Statement counters show that nothing was
 * written, or how often a table was read.
 */
#include "base/projectdb/kwnObjMaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"
#include "tests/base/projectdb/kwnObjTestDB.h"
#include "tests/base/projectdb/kwnPrjTestUtil.h"

namespace {

kwnMapExtent_S box(double minLon, double minLat, double maxLon, double maxLat) {
    return kwnMapExtent_S(minLon, minLat, minLon, maxLat, maxLon, maxLat, maxLon, minLat);
}

// The global map's four corners as stored: LB, LU, RU, RB.
std::vector<double> corners(const kwnMapRec_S* m) {
    // Corners are read in the same LB, LU, RU, RB order that box takes, so box(1, 1, 2, 2) reads
    // back as {1, 1, 1, 2, 2, 2, 2, 1}.
    return {m->fMapLBLong, m->fMapLBLati, m->fMapLULong, m->fMapLULati,
            m->fMapRULong, m->fMapRULati, m->fMapRBLong, m->fMapRBLati};
}

// Joins the object names, converted from UTF-16 to UTF-8, with commas in list order, so a query
// result can be compared with a single string.
std::string names(const kwnObjList_S& list) {
    std::string out;
    for (const kwnObjNode_S* n = list.head; n; n = n->next) {
        if (!out.empty()) out += ",";
        out += vuUtf16ToUtf8(kwnGetObjName(n->rec));
    }
    return out;
}

using kwnObjMaps = prjScratch_C;

TEST_F(kwnObjMaps, NewDatabaseHoldsExactlyOneGlobalMap) {
    const std::string mapColumns =
        "fID,fZero,fName,fFile,fParentID,fBeCal,fOrder,fMapLevel,fMapGSize,fMapWidth,fMapHeight,"
        "fMapGlobal,fMapLBLong,fMapLBLati,fMapLULong,fMapLULati,fMapRULong,fMapRULati,fMapRBLong,"
        "fMapRBLati";
    {
        rawDB_C raw(File());
        EXPECT_EQ(mapColumns, raw.Columns("Map"));
        // The new file holds one Map row: id 1, name GLOBAL, fMapGlobal 1, and all eight corners
        // 0.0.
        EXPECT_EQ(std::vector<std::string>{"1|0|GLOBAL|NULL|0|0|0|0|0|0|0|1|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0"},
                  raw.Rows("SELECT * FROM Map"));
    }
    ASSERT_NE(nullptr, prj_.globalMap);
    EXPECT_EQ(prj_.globalMap, kwnFindGlobalMap(&prj_));
    // A successful open leaves state 1; the next test shows 2 after a failed open and 0 after a
    // close.
    EXPECT_EQ(1, prj_.state);

    // The global map counts among the top-level maps, so the first inserted map is second.
    kwnMapRec_S* first = kwnNewMap(db(), u"Harbour", u"Harbour.jpg");
    ASSERT_NE(nullptr, first);
    // The first inserted map gets order 2, not 1, because the global map counts among the
    // top-level siblings even though its stored fOrder is 0.
    EXPECT_EQ(2, first->fOrder);

    // Deleting the global map does nothing, whatever is asked.
    kwnDeleteMap(prj_.globalMap, true);
    kwnDeleteMap(prj_.globalMap, false);
    EXPECT_FALSE(prj_.globalMap->deleted);

    Reopen();
    rawDB_C raw(File());
    // After reopening, the file still holds exactly one global row, and it keeps id 1.
    EXPECT_EQ("1", raw.One("SELECT COUNT(*) FROM Map WHERE fMapGlobal=1"));
    EXPECT_EQ("1|0|GLOBAL|0", raw.One("SELECT fID, fZero, fName, fOrder FROM Map WHERE fMapGlobal=1"));
    EXPECT_EQ(1, prj_.globalMap->id);
}

TEST_F(kwnObjMaps, OpenFailsWithoutPathOrOnAFileThatIsNoDatabase) {
    kwnPrjDB_S other;
    EXPECT_FALSE(kwnOpenPrjDB(&other, nullptr));
    // A null path fails and leaves state 2.
    EXPECT_EQ(2, other.state);
    {
        std::ofstream junk(PathOf("junk.poi"), std::ios::binary);
        // The text must be long enough that SQLite reads it as a header and then rejects it.
        junk << "not a database at all, just some text of more than a hundred bytes "
                "so that SQLite reads a header and refuses it as not a database file.";
    }
    const std::u16string junk = Path16("junk.poi");
    EXPECT_FALSE(kwnOpenPrjDB(&other, junk.c_str()));
    EXPECT_EQ(2, other.state);
    // After a failed open no global map is loaded, so a lookup returns null.
    EXPECT_EQ(nullptr, other.globalMap);
    EXPECT_EQ(nullptr, kwnFindGlobalMap(&other));
    kwnClosePrjDB(&other);
    // Closing after a failed open still resets state to 0 and clears the handle.
    EXPECT_EQ(0, other.state);
    EXPECT_EQ(nullptr, other.db);
}

TEST_F(kwnObjMaps, GlobalExtentIsRecomputedAtOpenAndOnlyWidenedDuringASession) {
    kwnMapRec_S* a = kwnNewMap(db(), u"A", u"A.jpg");
    kwnMapRec_S* b = kwnNewMap(db(), u"B", u"B.jpg");
    // An uncalibrated map must have no effect on the global box.
    kwnNewMap(db(), u"Uncalibrated", u"U.jpg");
    ASSERT_TRUE(a && b);

    kwnSetMapExtent(a, box(100, 10, 130, 30));
    // The first extent replaces the empty global box instead of being merged with its zeros, so
    // the box spans 100..130, not 0..130.
    EXPECT_EQ((std::vector<double>{100, 10, 100, 30, 130, 30, 130, 10}), corners(prj_.globalMap));
    kwnSetMapExtent(a, box(120, 22, 121, 23));
    kwnSetMapExtent(b, box(119.5, 22.5, 120.5, 24));
    // Shrinking a map's extent never shrinks the global map during the session.
    EXPECT_EQ((std::vector<double>{100, 10, 100, 30, 130, 30, 130, 10}), corners(prj_.globalMap));
    const int32_t aId = a->id;

    Reopen();
    // Reopening recomputes the box as the union of A (120,22 to 121,23) and B (119.5,22.5 to
    // 120.5,24), giving 119.5..121 by 22..24.
    const std::vector<double> expected{119.5, 22, 119.5, 24, 121, 24, 121, 22};
    EXPECT_EQ(expected, corners(prj_.globalMap));
    EXPECT_EQ(1, prj_.globalMap->fBeCal);
    // ... and the recomputed box is what the file holds.
    rawDB_C raw(File());
    EXPECT_EQ("1|119.5|22.0|119.5|24.0|121.0|24.0|121.0|22.0",
              raw.One("SELECT fBeCal, fMapLBLong, fMapLBLati, fMapLULong, fMapLULati, fMapRULong, "
                      "fMapRULati, fMapRBLong, fMapRBLati FROM Map WHERE fMapGlobal=1"));

    // Setting what a map already holds, and opening a project whose global box is right,
    // write nothing (the handheld opens projects only to look at them).
    stmtRecorder_C rec;
    // The pointer held from before the reopen is not used again; the map is fetched anew by its
    // id.
    a = Live<kwnMapRec_S>(kwnObjMap, aId);
    ASSERT_NE(nullptr, a);
    // The map already holds this extent, so setting it again must write nothing.
    kwnSetMapExtent(a, box(120, 22, 121, 23));
    EXPECT_EQ(1, a->fBeCal);
    Reopen();
    // Neither the unchanged extent nor the reopen of a correct global box issued an UPDATE or
    // INSERT.
    EXPECT_EQ(0, rec.Count("UPDATE") + rec.Count("INSERT"));
    EXPECT_EQ(expected, corners(prj_.globalMap));
}

TEST_F(kwnObjMaps, RotatedCornersAreKeptAndReadAsABox) {
    kwnMapRec_S* a = kwnNewMap(db(), u"A", u"A.jpg");
    // Image top-left, bottom-left, bottom-right, top-right of a slightly rotated image.
    const kwnMapExtent_S rotated(120.1, 23.0, 120.0, 22.1, 121.0, 22.0, 121.1, 22.9);
    kwnSetMapExtent(a, rotated);
    const int32_t id = a->id;
    Reopen();
    a = Live<kwnMapRec_S>(kwnObjMap, id);
    const kwnMapExtent_S back = kwnGetMapExtent(a);
    // The corners come back from the file exactly as they were set, compared byte for byte.
    EXPECT_EQ(0, std::memcmp(&rotated, &back, sizeof back));
    // The global box is the min/max of the rotated corners: longitudes 120.0..121.1 and latitudes
    // 22.0..23.0.
    EXPECT_EQ((std::vector<double>{120.0, 22.0, 120.0, 23.0, 121.1, 23.0, 121.1, 22.0}),
              corners(prj_.globalMap));
}

TEST_F(kwnObjMaps, EmptyOrNonFiniteExtentClearsTheCalibrationAndIsNeverStored) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct clearCase { kwnMapExtent_S extent; const char* why; };
    const clearCase cases[] = {
        {kwnMapExtent_S(5, 1, 5, 2, 5, 3, 5, 4), "four corners on one longitude"},
        {kwnMapExtent_S(), "all zero"},
        {box(nan, 1, 2, 2), "NaN corner"},
        {box(1, 1, inf, 2), "infinite corner"},
    };
    kwnMapRec_S* a = kwnNewMap(db(), u"A", u"A.jpg");
    for (const clearCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case first calibrates the map with the 1..2 box, so the case always starts from
        // fBeCal 1.
        kwnSetMapExtent(a, box(1, 1, 2, 2));
        ASSERT_EQ(1, a->fBeCal);
        kwnSetMapExtent(a, c.extent);
        EXPECT_EQ(0, a->fBeCal);
        // An empty or non-finite extent clears fBeCal and zeroes all eight corners instead of
        // storing them.
        EXPECT_EQ(std::vector<double>(8, 0.0), corners(a));
        EXPECT_EQ((std::vector<double>{1, 1, 1, 2, 2, 2, 2, 1}), corners(prj_.globalMap))
            << "the global map is not widened by an empty extent";
    }
    // Called directly, widening by a NaN extent returns true yet leaves the global corners
    // unchanged.
    EXPECT_TRUE(kwnWidenMapExtent(box(nan, 0, 5, 5), prj_.globalMap));
    EXPECT_EQ((std::vector<double>{1, 1, 1, 2, 2, 2, 2, 1}), corners(prj_.globalMap));

    rawDB_C raw(File());
    // SQLite stores a NaN double as NULL, so no NULL corner means no NaN reached the file.
    EXPECT_EQ("0", raw.One("SELECT COUNT(*) FROM Map WHERE fMapLBLong IS NULL OR fMapLBLati IS NULL OR "
                           "fMapLULong IS NULL OR fMapLULati IS NULL OR fMapRULong IS NULL OR "
                           "fMapRULati IS NULL OR fMapRBLong IS NULL OR fMapRBLati IS NULL"));
    EXPECT_EQ("0|0.0|0.0", raw.One("SELECT fBeCal, fMapLBLong, fMapRULati FROM Map WHERE fName='A'"));
}

TEST_F(kwnObjMaps, CalibratedMapWithoutCornersDoesNotStretchTheGlobalMap) {
    // An upgraded version-10 file: fBeCal 1, and the corner columns added with 0.
    kwnMapRec_S* old = kwnNewMap(db(), u"Old", u"Old.jpg");
    // The map is marked calibrated while its corners stay zero, as in the upgraded file the
    // comment above describes.
    old->fBeCal = 1;
    ASSERT_TRUE(kwnSaveObj(old));
    kwnSetMapExtent(kwnNewMap(db(), u"New", u"New.jpg"), box(120, 22, 121, 23));
    Reopen();
    // The global box comes from New alone; Old's zero corners would otherwise drag the minimum
    // down to 0.
    EXPECT_EQ((std::vector<double>{120, 22, 120, 23, 121, 23, 121, 22}), corners(prj_.globalMap));
}

TEST_F(kwnObjMaps, ProjectWithoutCalibratedMapsGetsAnEmptyGlobalBoxInTheFileToo) {
    kwnMapRec_S* a = kwnNewMap(db(), u"A", u"A.jpg");
    kwnSetMapExtent(a, box(1, 1, 2, 2));
    // This deletes the only calibrated map, although during the session it had widened the global
    // box to 1..2.
    kwnDeleteMap(a, false);
    Reopen();
    EXPECT_EQ(0, prj_.globalMap->fBeCal);
    rawDB_C raw(File());
    // The reopen writes the recomputed empty box: fBeCal 0 and zero corners.
    EXPECT_EQ("0|0.0", raw.One("SELECT fBeCal, fMapRULong FROM Map WHERE fMapGlobal=1"));
}

// The fixture adds a type with one field, so POIs can carry a value whose removal can be checked.
class kwnDeleteMapTest : public prjScratch_C {
protected:
    void SetUp() override {
        prjScratch_C::SetUp();
        type_ = kwnNewType(db(), nullptr, u"Shop", u"shop.png");
        field_ = kwnAddTypeField(db(), u"Phone", type_, 1);
        ASSERT_TRUE(type_ && field_);
    }
    // Creates a POI, gives it a value for field_, and annotates that value, so each POI owns rows
    // in more than one table.
    kwnPoiRec_S* poiWithValue(kwnMapRec_S* map, const char16_t* name, kwnPixel_S px, kwnLonLat_S ll) {
        kwnPoiRec_S* poi = kwnNewPoi(db(), name, type_, map, px, ll);
        kwnValueRec_S* value = kwnNewValue(db(), poi, field_, u"555-0100");
        EXPECT_TRUE(kwnSetObjAnnotation(value, u"caption"));
        return poi;
    }
    kwnTypeRec_S* type_ = nullptr;
    kwnFieldDefRec_S* field_ = nullptr;
};

TEST_F(kwnDeleteMapTest, CalibratedMapHandsItsPoisToTheGlobalMap) {
    kwnMapRec_S* map = kwnNewMap(db(), u"Harbour", u"Harbour.jpg");
    kwnSetMapExtent(map, box(120, 22, 121, 23));
    kwnNewCalibPnt(db(), u"CP1", map, {10, 20}, {120.1, 22.1});
    kwnPoiRec_S* poi = poiWithValue(map, u"Cafe", {40, 50}, {120.5, 22.5});
    const int32_t poiId = poi->id;

    // A calibrated map deleted without deleteContents moves its POIs to the global map instead of
    // deleting them.
    kwnDeleteMap(map, false);
    EXPECT_TRUE(map->deleted);
    Reopen();
    poi = Live<kwnPoiRec_S>(kwnObjPOI, poiId);
    ASSERT_NE(nullptr, poi);
    EXPECT_EQ(prj_.globalMap->id, poi->fMapID);
    // The moved POI keeps its pixel position (40, 50) in fLongitude/fLatitude and its real
    // coordinates in fRealLong/fRealLati.
    EXPECT_EQ(40, poi->fLongitude);
    EXPECT_EQ(50, poi->fLatitude);
    EXPECT_EQ(120.5, poi->fRealLong);
    EXPECT_EQ(22.5, poi->fRealLati);
    kwnObjList_S values;
    EXPECT_EQ(1, kwnGetPoiValues(nullptr, poi, &values)) << "a moved POI keeps its values";
    rawDB_C raw(File());
    // The map's calibration point goes away with the map.
    EXPECT_EQ("0", raw.One("SELECT COUNT(*) FROM CP WHERE fZero=0"));
}

TEST_F(kwnDeleteMapTest, UncalibratedMapOrDeleteContentsDeletesPoisWithTheirValues) {
    // Two passes: an uncalibrated map deleted without deleteContents, and a calibrated map deleted
    // with it. In both cases the POIs are deleted.
    for (bool calibrated : {false, true}) {
        SCOPED_TRACE(calibrated ? "calibrated, deleteContents" : "uncalibrated");
        kwnMapRec_S* map = kwnNewMap(db(), u"M", u"M.jpg");
        if (calibrated) kwnSetMapExtent(map, box(1, 1, 2, 2));
        kwnPoiRec_S* poi = poiWithValue(map, u"Gone", {1, 2}, {1.5, 1.5});
        const int32_t poiId = poi->id;
        std::vector<kwnPoiRec_S*> more;
        for (int i = 0; i < 3; ++i) more.push_back(poiWithValue(map, u"More", {i, i}, {1.5, 1.5}));
        stmtRunCounter_C rec(db());
        kwnDeleteMap(map, /*deleteContents=*/calibrated);
        EXPECT_TRUE(poi->deleted);
        for (const kwnPoiRec_S* p : more) EXPECT_TRUE(p->deleted);
        // Every query reads a whole table: four POIs take one read of each link table.
        EXPECT_EQ(1, rec.Count("SELECT fID FROM Val WHERE"));
        EXPECT_EQ(1, rec.Count("SELECT fID FROM NTag WHERE"));
        EXPECT_EQ(1, rec.Count("SELECT fID FROM FTag WHERE"));

        // The next POI takes the freed id; nothing of the old one may come with it.
        std::vector<kwnPoiRec_S*> next;
        // The loop makes four POIs, as many as were deleted, so freed ids are reused and the last
        // POI gets the first deleted POI's id.
        for (size_t i = 0; i <= more.size(); ++i) {
            next.push_back(kwnNewPoi(db(), u"Next", type_, prj_.globalMap, {0, 0}, {0, 0}));
            kwnObjList_S values;
            // Each new POI must start with no values, which shows that no stale Val row remains
            // under a reused id.
            EXPECT_EQ(0, kwnGetPoiValues(nullptr, next.back(), &values));
        }
        EXPECT_EQ(poiId, next.back()->id);
        rawDB_C raw(File());
        EXPECT_EQ("0", raw.One("SELECT COUNT(*) FROM Val WHERE fZero=0"));
        EXPECT_EQ("0", raw.One("SELECT COUNT(*) FROM PropText WHERE fZero=0"));
        // The POIs are removed so the next pass starts with only its own POIs.
        for (kwnPoiRec_S* p : next) kwnDeletePoi(p);
    }
}

TEST_F(kwnDeleteMapTest, SubMapsGoRecursivelyAndParentLoopsEnd) {
    kwnMapRec_S* top = kwnNewMap(db(), u"Top", u"Top.jpg");
    kwnMapRec_S* mid = kwnNewMap(db(), u"Mid", u"Mid.jpg");
    kwnMapRec_S* low = kwnNewMap(db(), u"Low", u"Low.jpg");
    kwnMapRec_S* keep = kwnNewMap(db(), u"Keep", u"Keep.jpg");
    mid->fParentID = top->id;
    low->fParentID = mid->id;
    kwnSaveObj(mid);
    kwnSaveObj(low);
    kwnPoiRec_S* lowPoi = poiWithValue(low, u"Deep", {1, 1}, {0, 0});
    // Deleting Top follows the parent links down through Mid to Low, together with Low's POI,
    // while the unrelated Keep survives.
    kwnDeleteMap(top, false);
    EXPECT_TRUE(top->deleted);
    EXPECT_TRUE(mid->deleted);
    EXPECT_TRUE(low->deleted);
    EXPECT_TRUE(lowPoi->deleted);
    EXPECT_FALSE(keep->deleted);

    // Crafted files: a map that is its own parent, and two maps that are each other's parent.
    kwnMapRec_S* self = kwnNewMap(db(), u"Self", u"Self.jpg");
    // A map that is its own parent must not make the recursive delete loop forever.
    self->fParentID = self->id;
    kwnSaveObj(self);
    kwnMapRec_S* x = kwnNewMap(db(), u"X", u"X.jpg");
    kwnMapRec_S* y = kwnNewMap(db(), u"Y", u"Y.jpg");
    x->fParentID = y->id;
    y->fParentID = x->id;
    kwnSaveObj(x);
    kwnSaveObj(y);
    const int32_t selfId = self->id, xId = x->id;
    Reopen();
    kwnDeleteMap(Live<kwnMapRec_S>(kwnObjMap, selfId), false);
    kwnDeleteMap(Live<kwnMapRec_S>(kwnObjMap, xId), false);
    kwnObjList_S left;
    kwnQueryMaps(db(), &left, 0, 0, 0);
    // Deleting X also takes Y, its child, so only GLOBAL and Keep remain.
    EXPECT_EQ("GLOBAL,Keep", names(left));
}

TEST_F(kwnObjMaps, MovingAMapRenumbersItsSiblings) {
    kwnMapRec_S* a = kwnNewMap(db(), u"A", u"A.jpg");
    kwnMapRec_S* b = kwnNewMap(db(), u"B", u"B.jpg");
    kwnMapRec_S* c = kwnNewMap(db(), u"C", u"C.jpg");
    kwnMapRec_S* sub = kwnNewMap(db(), u"Sub", u"Sub.jpg");
    sub->fParentID = c->id;
    kwnSaveObj(sub);

    // The project tree's "move A down" in GLOBAL, A, B, C: A after B.
    kwnMoveMap(a, b);
    kwnObjList_S top;
    kwnQueryMaps(db(), &top, 1, 0, 0);
    EXPECT_EQ("B,A,C,Sub", names(top));
    // The siblings are renumbered from 2: B is 2, A is 3 and C is 4.
    EXPECT_EQ(4, c->fOrder);

    // A sibling of another parent is no anchor.
    kwnMoveMap(sub, a);
    EXPECT_EQ(c->id, sub->fParentID);
    // A null anchor moves the map to the front, at order 1.
    kwnMoveMap(c, nullptr);
    EXPECT_EQ(1, c->fOrder);
    // A parent id that names no map: the map is among nobody's children and stays put.
    kwnMapRec_S* orphan = kwnNewMap(db(), u"Orphan", u"Orphan.jpg");
    // Parent 999 names no map, so the moves below find no siblings and must write nothing.
    orphan->fParentID = 999;
    kwnSaveObj(orphan);
    {
        stmtRecorder_C rec;
        kwnMoveMap(orphan, nullptr);
        kwnMoveMap(orphan, c);
        EXPECT_EQ(0, rec.Count("UPDATE"));
    }
    orphan->fParentID = c->id;
    kwnSaveObj(orphan);
    // The map is deleted again before the reopen, so it does not appear in the final list.
    kwnDeleteMap(orphan, true);
    Reopen();
    kwnObjList_S after;
    kwnQueryMaps(db(), &after, 0, 0, 0);
    // C sits first at order 1, and the other top-level maps, GLOBAL included, are renumbered from
    // 2, so GLOBAL now follows C.
    EXPECT_EQ("C,GLOBAL,B,A,Sub", names(after)) << "first: every other sibling follows from 2";
}

TEST_F(kwnObjMaps, QueriesAndSizes) {
    kwnMapRec_S* a = kwnNewMap(db(), u"A", u"A.jpg");
    kwnMapRec_S* b = kwnNewMap(db(), u"B", u"B.jpg");
    kwnMapRec_S* sub = kwnNewMap(db(), u"Sub", u"Sub.jpg");
    sub->fParentID = a->id;
    kwnSaveObj(sub);
    kwnSetMapExtent(b, box(1, 1, 2, 2));

    struct queryCase { int global, calibrated; int32_t parent; const char* expected; };
    const queryCase cases[] = {
        {0, 0, 0, "GLOBAL,A,B,Sub"}, {1, 0, 0, "A,B,Sub"}, {2, 0, 0, "GLOBAL"},
        {1, 2, 0, "B"},              {0, 1, 0, "A,Sub"},  {0, 0, a->id, "Sub"},
    };
    for (const queryCase& c : cases) {
        kwnObjList_S list;
        // The expected count is the number of commas plus one, compared against kwnQueryMaps's
        // return value.
        EXPECT_EQ(static_cast<int>(std::count(c.expected, c.expected + std::strlen(c.expected), ',')) + 1,
                  kwnQueryMaps(db(), &list, c.global, c.calibrated, c.parent));
        EXPECT_EQ(c.expected, names(list)) << c.global << " " << c.calibrated << " " << c.parent;
    }
    EXPECT_EQ(a, kwnGetParentMap(sub));
    // A top-level map has no parent map; the global map does not count as its parent.
    EXPECT_EQ(nullptr, kwnGetParentMap(a));

    EXPECT_TRUE(kwnSetMapSize(a, {800, 600}));
    const int32_t id = a->id;
    Reopen();
    a = Live<kwnMapRec_S>(kwnObjMap, id);
    EXPECT_EQ(800, kwnGetMapSize(a).width);
    EXPECT_EQ(600, kwnGetMapSize(a).height);
    // An uncalibrated map reads back the all-zero extent, so maxLon is 0.
    EXPECT_EQ(0, kwnGetMapExtent(a).maxLon) << "uncalibrated: the all-zero extent";
}

}  // namespace

// A new calibration lands whole: the map's POIs take their new positions and the map its
// extent, in the file too; a POI that is not the map's is refused before anything is written.
TEST_F(kwnObjMaps, NewCalibrationStoresPoiPositionsAndExtentTogether) {
    kwnMapRec_S* a = kwnNewMap(db(), u"A", u"A.jpg");
    kwnMapRec_S* b = kwnNewMap(db(), u"B", u"B.jpg");
    kwnPoiRec_S* p = kwnNewPoi(db(), u"P", nullptr, a, kwnPixel_S{1, 2}, kwnLonLat_S{0, 0});
    kwnPoiRec_S* q = kwnNewPoi(db(), u"Q", nullptr, a, kwnPixel_S{3, 4}, kwnLonLat_S{5, 6});
    kwnPoiRec_S* other = kwnNewPoi(db(), u"O", nullptr, b, kwnPixel_S{3, 4}, kwnLonLat_S{0, 0});
    ASSERT_TRUE(a && b && p && q && other);

    // O belongs to map B, so the whole call is refused: P keeps its old position and A stays
    // uncalibrated.
    EXPECT_FALSE(kwnSetMapCalibration(a, {{p, {120.5, 22.5}}, {other, {120.5, 22.5}}}, box(120, 22, 121, 23)));
    EXPECT_EQ(0.0, p->fRealLong);
    EXPECT_EQ(0, a->fBeCal);

    stmtRecorder_C rec;
    // Q is given the position it already holds, so only P is written.
    ASSERT_TRUE(kwnSetMapCalibration(a, {{p, {120.5, 22.5}}, {q, {5, 6}}}, box(120, 22, 121, 23)));
    EXPECT_EQ(1, rec.Count("UPDATE POI")) << "an unchanged POI is not written";
    const int32_t pId = p->id;
    Reopen();
    kwnPoiRec_S* stored = Live<kwnPoiRec_S>(kwnObjPOI, pId);
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(120.5, stored->fRealLong);
    EXPECT_EQ(22.5, stored->fRealLati);
    // The global box now matches A's new extent in the reopened file.
    EXPECT_EQ((std::vector<double>{120, 22, 120, 23, 121, 23, 121, 22}), corners(prj_.globalMap));
}
