/*
 * Tests for POI and calibration-point records on a scratch project. Records are created, the
 * project is reopened, and they are read back by id, because pointers held before Reopen are not
 * used after it. Raw SQL on the file checks what was stored: NaN degrees become 0. A non-finite
 * degree given to kwnSetCalibPntPos leaves the old value. kwnDeletePoi removes the POI's values,
 * captions and tags, so a new POI that reuses its id starts empty.
 */
#include "base/projectdb/kwnObjPois.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "tests/base/projectdb/kwnPrjTestUtil.h"

namespace {

// Quiet NaN stands for a POI position with no known degrees.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using kwnObjPois = prjScratch_C;

// Builds a link record through kwnCreateRec's fill callback. It starts at the given record and
// ends at a record of kind kwnObjTagD with the given id. linkType picks the record kind; this file
// uses kwnObjNTag and kwnObjFTag.
kwnLinkRec_S* newLink(kwnDB_S* db, uint8_t linkType, kwnRec_S* start, int32_t endId) {
    return kwnCreateRec<kwnLinkRec_S>(db, linkType, [&](kwnLinkRec_S* link) {
        link->fStartType = start->objType;
        link->fStartID = start->id;
        link->fEndType = kwnObjTagD;
        link->fEndID = endId;
    });
}

TEST_F(kwnObjPois, NewPoiAndCalibrationPointComeBackFromTheFile) {
    kwnTypeRec_S* type = kwnNewType(db(), nullptr, u"Shop", u"shop.png");
    kwnMapRec_S* map = kwnNewMap(db(), u"Harbour", u"Harbour.jpg");
    kwnPoiRec_S* poi = kwnNewPoi(db(), u"Cafe", type, map, {12, 34}, {120.25, 22.75});
    kwnCalibPntRec_S* cp = kwnNewCalibPnt(db(), u"CP1", map, {5, 6}, {121.5, 23.5});
    // A POI with no name, type or map and NaN degrees, so the test can read back how nulls and NaN
    // are stored.
    kwnPoiRec_S* loose = kwnNewPoi(db(), nullptr, nullptr, nullptr, {-1, -2}, {nan, nan});
    ASSERT_TRUE(poi && cp && loose);
    // A calibration point needs a map and gives null without one, while a POI is accepted with
    // none.
    EXPECT_EQ(nullptr, kwnNewCalibPnt(db(), u"no map", nullptr, {0, 0}, {0, 0}));
    // Only ids survive Reopen; Live fetches the records again from the reopened project.
    const int32_t poiId = poi->id, cpId = cp->id, looseId = loose->id;

    Reopen();
    poi = Live<kwnPoiRec_S>(kwnObjPOI, poiId);
    cp = Live<kwnCalibPntRec_S>(kwnObjCP, cpId);
    loose = Live<kwnPoiRec_S>(kwnObjPOI, looseId);
    ASSERT_TRUE(poi && cp && loose);
    map = kwnGetPoiMap(poi);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(std::u16string(u"Harbour"), map->fName);
    EXPECT_EQ(map, kwnGetCalibPntMap(cp));
    EXPECT_EQ(12, kwnGetPoiPixel(poi).x);
    EXPECT_EQ(34, kwnGetPoiPixel(poi).y);
    EXPECT_EQ(120.25, kwnGetObjLatLong(poi).lon);
    EXPECT_EQ(22.75, kwnGetObjLatLong(poi).lat);
    EXPECT_EQ(5, kwnGetCalibPntPixel(cp).x);
    EXPECT_EQ(6, kwnGetCalibPntPixel(cp).y);
    EXPECT_EQ(121.5, kwnGetObjLatLong(cp).lon);
    EXPECT_EQ(23.5, kwnGetObjLatLong(cp).lat);
    // Asking a map record for its position gives 0.
    EXPECT_EQ(0.0, kwnGetObjLatLong(map).lon) << "a map has no position";
    EXPECT_EQ(nullptr, kwnGetPoiMap(loose));
    EXPECT_EQ(-1, kwnGetPoiPixel(loose).x);

    rawDB_C raw(File());
    // The raw row joins the columns with "|": the null name reads NULL, the absent type and map
    // are 0, and both NaN degrees are 0.0.
    EXPECT_EQ("NULL|0|0|0.0|0.0", raw.One("SELECT fName, fTypeID, fMapID, fRealLong, fRealLati FROM POI "
                                          "WHERE fID=" + std::to_string(looseId)))
        << "NaN is stored as 0, never as NULL";
}

TEST_F(kwnObjPois, SetCalibPntPosSavesChangesAndRefusesNonFiniteDegrees) {
    kwnMapRec_S* map = kwnNewMap(db(), u"M", u"M.jpg");
    kwnCalibPntRec_S* cp = kwnNewCalibPnt(db(), u"CP", map, {1, 2}, {3, 4});
    // The call still reports success and writes the pixel (fPosX becomes 7), but the longitude
    // keeps its old 3.0 because NaN is refused.
    EXPECT_TRUE(kwnSetCalibPntPos({7, 8}, cp, {nan, 9}));
    EXPECT_EQ(7, cp->fPosX);
    EXPECT_EQ(3.0, cp->fLongitude);
    EXPECT_TRUE(kwnSetCalibPntPos({7, 8}, cp, {10.5, 11.5}));
    const int32_t id = cp->id;
    Reopen();
    cp = Live<kwnCalibPntRec_S>(kwnObjCP, id);
    EXPECT_EQ(7, cp->fPosX);
    EXPECT_EQ(8, cp->fPosY);
    EXPECT_EQ(10.5, cp->fLongitude);
    EXPECT_EQ(11.5, cp->fLatitude);
}

TEST_F(kwnObjPois, DeletePoiTakesEverythingThatStartsAtIt) {
    kwnTypeRec_S* type = kwnNewType(db(), nullptr, u"Shop", u"shop.png");
    kwnFieldDefRec_S* phone = kwnAddTypeField(db(), u"Phone", type, 1);
    kwnFieldDefRec_S* photo = kwnAddTypeField(db(), u"Photo", type, 13);
    kwnMapRec_S* map = kwnNewMap(db(), u"M", u"M.jpg");
    kwnPoiRec_S* poi = kwnNewPoi(db(), u"Cafe", type, map, {1, 1}, {1, 1});
    kwnPoiRec_S* other = kwnNewPoi(db(), u"Other", type, map, {2, 2}, {2, 2});
    kwnNewValue(db(), poi, phone, u"555");
    EXPECT_TRUE(kwnSetObjAnnotation(kwnNewValue(db(), poi, photo, u"cafe.jpg"), u"The terrace"));
    EXPECT_TRUE(kwnSetObjAnnotation(poi, u"note on the POI itself"));
    newLink(db(), kwnObjNTag, poi, 1);
    newLink(db(), kwnObjFTag, poi, 1);
    kwnNewValue(db(), other, phone, u"777");
    newLink(db(), kwnObjNTag, other, 1);
    kwnObjList_S tags;
    // kwnGetPoiNTags counts only the NTag link, not the FTag one.
    EXPECT_EQ(1, kwnGetPoiNTags(poi, &tags));
    const int32_t poiId = poi->id;

    kwnDeletePoi(poi);
    // The in-memory record is marked deleted before the file is reopened.
    EXPECT_TRUE(poi->deleted);
    Reopen();
    // The next POI takes the freed id and must start with nothing.
    kwnPoiRec_S* next = kwnNewPoi(db(), u"Next", nullptr, nullptr, {0, 0}, {0, 0});
    // The freed id is taken by the next POI, which is why it must show no values, tags or caption
    // left over from the deleted one.
    ASSERT_EQ(poiId, next->id);
    kwnObjList_S list;
    EXPECT_EQ(0, kwnGetPoiValues(nullptr, next, &list));
    EXPECT_EQ(0, kwnGetPoiNTags(next, &list));
    EXPECT_EQ(nullptr, kwnGetObjAnnotation(next));
    rawDB_C raw(File());
    // Rows with fZero=0 are counted as live ones; only the other POI's value and NTag link may
    // remain.
    EXPECT_EQ("1", raw.One("SELECT COUNT(*) FROM Val WHERE fZero=0")) << "the other POI's value stays";
    EXPECT_EQ("1", raw.One("SELECT COUNT(*) FROM NTag WHERE fZero=0"));
    EXPECT_EQ("0", raw.One("SELECT COUNT(*) FROM FTag WHERE fZero=0"));
    EXPECT_EQ("0", raw.One("SELECT COUNT(*) FROM PropText WHERE fZero=0"));
}

}  // namespace
