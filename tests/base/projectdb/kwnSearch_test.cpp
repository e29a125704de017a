/*
 * Exercises the three project searches against a scratch project built in SetUp. kwnSearchMapObjs
 * filters map objects by map, name pattern, pixel rectangle and type. kwnSearchGeoObjs does the
 * same with a longitude/latitude box over all maps. kwnGetPoisInRect returns only POIs in a pixel
 * rectangle. Each case fills a kwnObjList_S, checks the returned count and compares sorted names,
 * so row order never matters.
 */
#include "base/projectdb/kwnSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"
#include "tests/base/projectdb/kwnPrjTestUtil.h"

namespace {

// Passes the four corners in turn round the rectangle, (minLon,minLat), (minLon,maxLat),
// (maxLon,maxLat), (maxLon,minLat), so a case can state a box with two corners.
kwnMapExtent_S box(double minLon, double minLat, double maxLon, double maxLat) {
    return kwnMapExtent_S(minLon, minLat, minLon, maxLat, maxLon, maxLat, maxLon, minLat);
}

// Names found, sorted, so the cases do not depend on row order.
std::string sortedNames(const kwnObjList_S& list) {
    std::vector<std::string> names;
    for (const kwnObjNode_S* n = list.head; n; n = n->next) {
        names.push_back(vuUtf16ToUtf8(kwnGetObjName(n->rec)));
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ",") + name;
    return out;
}

// One type switched on over a default-constructed filter, which the "nothing included" case shows
// includes no type at all.
kwnObjFilter_S only(uint8_t objType) {
    kwnObjFilter_S f;
    f.Set(objType, true);
    return f;
}

// Map "North" holds POIs and one calibration point; map "South" one POI and one point. Pixel
// positions lie on a 10-pixel grid so that rectangle edges fall exactly on them.
class kwnSearch : public prjScratch_C {
protected:
    void SetUp() override {
        prjScratch_C::SetUp();
        north_ = kwnNewMap(db(), u"North", u"North.jpg");
        south_ = kwnNewMap(db(), u"South", u"South.jpg");
        // Harbour and harbour inn differ only in letter case; O'Brien's, 100% Beef and a_b carry
        // the quote, percent and underscore the name cases search for.
        poi(north_, u"Harbour", {10, 10}, {120.0, 22.0});
        poi(north_, u"harbour inn", {20, 20}, {120.5, 22.5});
        poi(north_, u"O'Brien's", {30, 30}, {121.0, 23.0});
        poi(north_, u"100% Beef", {40, 40}, {121.5, 23.5});
        poi(north_, u"a_b", {50, 50}, {122.0, 24.0});
        poi(north_, u"aXb", {60, 60}, {122.5, 24.5});
        poi(south_, u"Lighthouse", {10, 10}, {118.0, 20.0});
        // Tower shares pixel and coordinates with harbour inn, so only the type filter tells them
        // apart.
        kwnNewCalibPnt(db(), u"Tower", north_, {20, 20}, {120.5, 22.5});
        kwnNewCalibPnt(db(), u"Pier", south_, {10, 10}, {118.0, 20.0});
        // Created at Harbour's spot and then deleted, so every search that finds Harbour must
        // still leave this row out.
        kwnDeletePoi(poi(north_, u"Harbour gone", {10, 10}, {120.0, 22.0}));
    }
    kwnPoiRec_S* poi(kwnMapRec_S* map, const char16_t* name, kwnPixel_S px, kwnLonLat_S ll) {
        return kwnNewPoi(db(), name, nullptr, map, px, ll);
    }
    kwnMapRec_S* north_ = nullptr;
    kwnMapRec_S* south_ = nullptr;
};

TEST_F(kwnSearch, MapSearchTable) {
    const kwnObjFilter_S all = kwnObjFilter_S::All();
    struct searchCase {
        bool northOnly;
        const char16_t* name;
        kwnPixelRect_S rect;
        kwnObjFilter_S filter;
        const char* expected;
        const char* why;
    };
    // Rectangles are left, top, right, bottom. {20,20,40,40} takes grid points 20, 30 and 40,
    // which are harbour inn, Tower, O'Brien's and 100% Beef. In the a_b case the underscore
    // matches any one character, so "arb" in both Harbour names matches too.
    const searchCase cases[] = {
        {true, nullptr, {}, all, "100% Beef,Harbour,O'Brien's,Tower,aXb,a_b,harbour inn",
         "no name, no rectangle: the whole map, never the deleted POI"},
        {false, u"", {}, all, "100% Beef,Harbour,Lighthouse,O'Brien's,Pier,Tower,aXb,a_b,harbour inn",
         "all maps; an empty name is no condition"},
        {true, nullptr, {}, only(kwnObjCP), "Tower", "calibration points only: no POIs"},
        {true, nullptr, {}, only(kwnObjPOI), "100% Beef,Harbour,O'Brien's,aXb,a_b,harbour inn", "POIs only"},
        {true, nullptr, {}, kwnObjFilter_S(), "", "nothing included"},
        {true, u"HARBOUR", {}, all, "Harbour,harbour inn", "ASCII letters match without case"},
        {false, u"'", {}, all, "O'Brien's", "a quote is searched for, not SQL"},
        {false, u"O'Brien's", {}, all, "O'Brien's", "quotes inside the text"},
        {false, u"0%", {}, all, "100% Beef", "% is a wildcard and also matches itself"},
        {false, u"a_b", {}, all, "Harbour,aXb,a_b,harbour inn", "_ stands for any one character (\"arb\")"},
        {false, u"') OR 1=1 --", {}, all, "", "an injection attempt finds nothing"},
        {true, nullptr, {20, 20, 40, 40}, all, "100% Beef,O'Brien's,Tower,harbour inn",
         "rectangle edges are inclusive"},
        {true, nullptr, {20, 0, 20, 100}, all, "100% Beef,Harbour,O'Brien's,Tower,aXb,a_b,harbour inn",
         "left = right: no rectangle"},
        {true, nullptr, {0, 30, 100, 30}, all, "100% Beef,Harbour,O'Brien's,Tower,aXb,a_b,harbour inn",
         "top = bottom: no rectangle"},
        {true, nullptr, {40, 40, 20, 20}, all, "", "reversed edges match nothing"},
        {true, u"harbour", {15, 15, 25, 25}, only(kwnObjPOI), "harbour inn", "name and rectangle together"},
    };
    for (const searchCase& c : cases) {
        SCOPED_TRACE(c.why);
        kwnObjList_S list;
        // A null map searches every map; the list starts empty, so the returned count must equal
        // its length.
        const int found = kwnSearchMapObjs(c.northOnly ? north_ : nullptr, &prj_, c.name, c.rect, c.filter, &list);
        EXPECT_EQ(list.count, found);
        EXPECT_EQ(c.expected, sortedNames(list));
    }
}

TEST_F(kwnSearch, GeoSearchUsesTheBoxAndAppendsToTheList) {
    struct geoCase { kwnMapExtent_S box; const char16_t* name; const char* expected; const char* why; };
    // box(120,22,121,23) takes longitudes 120, 120.5 and 121 at latitudes 22 to 23: Harbour,
    // harbour inn, Tower and O'Brien's. The default extent sets no geographic condition at all.
    const geoCase cases[] = {
        {box(120.0, 22.0, 121.0, 23.0), nullptr, "Harbour,O'Brien's,Tower,harbour inn", "box edges inclusive"},
        {box(117, 19, 119, 21), nullptr, "Lighthouse,Pier", "other map, same search"},
        {box(120.0, 22.0, 121.0, 23.0), u"inn", "harbour inn", "name inside the box"},
        {kwnMapExtent_S(), u"Pier", "Pier", "empty box: no condition"},
    };
    for (const geoCase& c : cases) {
        SCOPED_TRACE(c.why);
        kwnObjList_S list;
        EXPECT_EQ(list.count, kwnSearchGeoObjs(c.box, &prj_, c.name, kwnObjFilter_S::All(), &list));
        EXPECT_EQ(c.expected, sortedNames(list));
    }
    kwnObjList_S list;
    // The list already holds one node; the search appends its two hits and returns only those.
    list.AddTail(north_);
    EXPECT_EQ(2, kwnSearchGeoObjs(box(117, 19, 119, 21), &prj_, nullptr, kwnObjFilter_S::All(), &list));
    EXPECT_EQ(3, list.count) << "the list keeps what it held";
}

TEST_F(kwnSearch, NothingWithoutAnOpenProject) {
    // A default-constructed project database is not open, so every search gives 0.
    kwnPrjDB_S closed;
    kwnObjList_S list;
    EXPECT_EQ(0, kwnSearchMapObjs(nullptr, &closed, nullptr, {}, kwnObjFilter_S::All(), &list));
    EXPECT_EQ(0, kwnSearchGeoObjs(box(0, 0, 200, 90), &closed, nullptr, kwnObjFilter_S::All(), &list));
    EXPECT_EQ(0, kwnGetPoisInRect(&closed, &list, nullptr, {}));
    // A project state other than 1 also finds nothing; it is set back to 1 so the fixture's
    // project stays usable.
    prj_.state = 2;
    EXPECT_EQ(0, kwnSearchMapObjs(nullptr, &prj_, nullptr, {}, kwnObjFilter_S::All(), &list));
    prj_.state = 1;
}

TEST_F(kwnSearch, HandheldRectangleIncludesItsEdges) {
    struct rectCase { bool northOnly; kwnPixelRect_S rect; const char* expected; const char* why; };
    // Only POIs come back, so Tower is absent even inside the rectangle; an all-zero rectangle
    // sets no position condition.
    const rectCase cases[] = {
        {true, {20, 20, 40, 40}, "100% Beef,O'Brien's,harbour inn", "right and bottom edges included"},
        {true, {41, 41, 49, 49}, "", "between the grid points"},
        {true, {0, 0, 0, 0}, "100% Beef,Harbour,O'Brien's,aXb,a_b,harbour inn", "unused: every POI of the map"},
        {false, {0, 0, 10, 10}, "Harbour,Lighthouse", "all maps"},
        {true, {40, 40, 20, 20}, "", "reversed: nothing"},
    };
    for (const rectCase& c : cases) {
        SCOPED_TRACE(c.why);
        kwnObjList_S list;
        EXPECT_EQ(list.count, kwnGetPoisInRect(&prj_, &list, c.northOnly ? north_ : nullptr, c.rect));
        EXPECT_EQ(c.expected, sortedNames(list));
    }
}

TEST_F(kwnSearch, DeletedRowsStayHiddenAfterReopen) {
    // After reopening, the records come from the file; the 7 POIs are North's six and Lighthouse,
    // without the deleted one.
    Reopen();
    kwnObjList_S list;
    EXPECT_EQ(7, kwnSearchMapObjs(nullptr, &prj_, nullptr, {}, only(kwnObjPOI), &list));
    EXPECT_EQ(7, kwnGetPoisInRect(&prj_, &list, nullptr, {}));
    for (const kwnObjNode_S* n = list.head; n; n = n->next) EXPECT_FALSE(n->rec->deleted);
}

// The filter keeps one flag per type id; the POI flag sits at include[8], and types 0 and 16 are
// never included, even by All().
TEST(kwnObjFilter, FlagsByTypeId) {
    kwnObjFilter_S f;
    EXPECT_FALSE(f.Includes(kwnObjPOI));
    f.Set(kwnObjPOI, true);
    EXPECT_EQ(1, f.include[8]);
    EXPECT_TRUE(f.Includes(kwnObjPOI));
    EXPECT_FALSE(f.Includes(kwnObjCP));
    EXPECT_FALSE(f.Includes(0));
    EXPECT_FALSE(kwnObjFilter_S::All().Includes(16));
    f.Set(16, true);  // out of range: ignored
}

}  // namespace
