/*
 * Tests the queries that pick records of the project database by parent, by link, by property, by
 * name and by place, and the order they come back in. Each test builds its records in the
 * fixture's database with the helpers below, which fill one record through kwnCreateRec and a
 * lambda. The queries are handed the schema of that database and a kwnObjList_S that they append
 * to. Most tests check the names or ids the list then holds, so order and count are both part of
 * what is checked.
 */
#include "base/projectdb/kwnQuery.h"

#include <gtest/gtest.h>

#include "base/projectdb/kwnObjTypes.h"
#include "tests/base/projectdb/kwnObjTestDB.h"

namespace {

class kwnQueryTest : public objDBTest {
protected:
    // The pixel position goes into fLongitude/fLatitude and the real longitude/latitude into
    // fRealLong/fRealLati, so the rectangle and box filters test different columns. Every default
    // is zero.
    kwnPoiRec_S* Poi(const char16_t* name, int32_t mapId, kwnPixel_S px = {}, kwnLonLat_S ll = {},
                     int32_t typeId = 0) {
        return kwnCreateRec<kwnPoiRec_S>(db(), kwnObjPOI, [&](kwnPoiRec_S* p) {
            p->fName = kwnDBInternText(db(), name);
            p->fMapID = mapId;
            p->fTypeID = typeId;
            p->fLongitude = px.x;
            p->fLatitude = px.y;
            p->fRealLong = ll.lon;
            p->fRealLati = ll.lat;
        });
    }
    // The map id is stored in fParentID, which is the key the foreign-key table below expects for
    // a calibration point under a map.
    kwnCalibPntRec_S* Calib(const char16_t* name, int32_t mapId, kwnPixel_S px, kwnLonLat_S ll) {
        return kwnCreateRec<kwnCalibPntRec_S>(db(), kwnObjCP, [&](kwnCalibPntRec_S* c) {
            c->fName = kwnDBInternText(db(), name);
            c->fParentID = mapId;
            c->fPosX = px.x;
            c->fPosY = px.y;
            c->fLongitude = ll.lon;
            c->fLatitude = ll.lat;
        });
    }
    // The flags are stored as 1 or 0. The query test reads them through its own codes, not as
    // booleans.
    kwnMapRec_S* Map(const char16_t* name, int32_t order, bool global, bool calibrated, int32_t parent = 0) {
        return kwnCreateRec<kwnMapRec_S>(db(), kwnObjMap, [&](kwnMapRec_S* m) {
            m->fName = kwnDBInternText(db(), name);
            m->fOrder = order;
            m->fMapGlobal = global ? 1 : 0;
            m->fBeCal = calibrated ? 1 : 0;
            m->fParentID = parent;
        });
    }
    // The list starts empty, so the count the query returns must equal what it appended. A null or
    // zero argument leaves that filter out; for example, mapId 0 searches all maps.
    std::string PoiNames(const char16_t* name, const kwnPixelRect_S* rect = nullptr,
                         const kwnMapExtent_S* box = nullptr, int32_t mapId = 0) {
        kwnObjList_S list;
        const int n = kwnDBWherePoi(db()->schema, &list, mapId, name, rect, box);
        EXPECT_EQ(n, list.count);
        return listNames(list);
    }
};

}  // namespace

TEST_F(kwnQueryTest, ForeignKeyFollowsTheChildAndParentKinds) {
    struct keyCase {
        uint8_t child;
        uint8_t parent;
        const char* key;
    };
    const keyCase cases[] = {
        {kwnObjTypeD, kwnObjTypeD, "fParentID"}, {kwnObjValD, kwnObjTypeD, "fParentID"},
        {kwnObjPOI, kwnObjTypeD, "fTypeID"},     {kwnObjWP, kwnObjTypeD, "fTypeID"},
        {kwnObjLine, kwnObjTypeD, "fTypeID"},    {kwnObjCP, kwnObjTypeD, nullptr},
        {kwnObjMap, kwnObjTypeD, nullptr},       {kwnObjWP, kwnObjLine, "fParentID"},
        {kwnObjLine, kwnObjLine, "fParentID"},   {kwnObjPOI, kwnObjLine, nullptr},
        {kwnObjCP, kwnObjMap, "fParentID"},      {kwnObjPOI, kwnObjMap, "fMapID"},
        {kwnObjWP, kwnObjMap, "fMapID"},         {kwnObjMap, kwnObjMap, "fParentID"},
        {kwnObjLine, kwnObjMap, nullptr},        {kwnObjVal, kwnObjPOI, nullptr},
        {kwnObjTypeD, kwnObjNone, nullptr},      {kwnObjPOI, 16, nullptr},
    };
    for (const keyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.child) + " under " + std::to_string(c.parent));
        EXPECT_EQ(c.key ? std::string(c.key) : "<none>", u8(kwnDBForeignKey(db()->schema, c.child, c.parent)));
    }
}

// C is moved to the front, so the root types come in fOrder as C,A,B. POIs of one type come in row
// order, which is why P3, made before P2, comes first.
TEST_F(kwnQueryTest, ChildTypesComeByOrderAndPoisByRow) {
    kwnTypeRec_S* a = kwnNewType(db(), nullptr, u"A", u"a.png");
    kwnTypeRec_S* b = kwnNewType(db(), nullptr, u"B", u"b.png");
    kwnTypeRec_S* c = kwnNewType(db(), nullptr, u"C", u"c.png");
    ASSERT_TRUE(a && b && c);
    kwnMoveType(c, nullptr);
    Poi(u"P3", 1, {}, {}, a->id);
    Poi(u"P1", 1, {}, {}, b->id);
    Poi(u"P2", 1, {}, {}, a->id);
    kwnObjList_S roots;
    // Parent id 0 under the type kind selects the root types.
    EXPECT_EQ(3, kwnDBSelectChildIDs(db()->schema, &roots, kwnObjTypeD, kwnObjTypeD, 0));
    EXPECT_EQ("C,A,B", listNames(roots));
    kwnObjList_S pois;
    EXPECT_EQ(2, kwnDBSelectChildIDs(db()->schema, &pois, kwnObjPOI, kwnObjTypeD, a->id));
    EXPECT_EQ("P3,P2", listNames(pois));
    // The list keeps what it held: the next query appends.
    EXPECT_EQ(1, kwnDBSelectChildIDs(db()->schema, &pois, kwnObjPOI, kwnObjTypeD, b->id));
    EXPECT_EQ("P3,P2,P1", listNames(pois));
}

// None of these kind pairs has a key or link the queries accept. The recorder proves no statement
// even runs, and the list keeps its one entry.
TEST_F(kwnQueryTest, PairWithoutKeyOrBadTextRunsNothingAndKeepsTheList) {
    Calib(u"cp", 1, {}, {});
    kwnObjList_S list;
    list.AddTail(kwnGetObj(db(), kwnObjCP, 1));
    {
        stmtRecorder_C rec;
        EXPECT_EQ(0, kwnDBSelectChildIDs(db()->schema, &list, kwnObjCP, kwnObjTypeD, 1));
        EXPECT_EQ(0, kwnDBSelectChildIDs(db()->schema, &list, kwnObjCP, kwnObjNone, 1));
        EXPECT_EQ(0, kwnDBSelectLinkIDs(db()->schema, &list, kwnObjVal, 0, 0, 0, 0));
        EXPECT_EQ(0, kwnDBSelectLinkIDs(db()->schema, &list, kwnObjPOI, kwnObjPOI, 1, 0, 0));
        EXPECT_EQ(0, kwnDBSelectPropIDs(db()->schema, &list, kwnObjVal, kwnObjPOI, 1));
        EXPECT_EQ(0, rec.Total());
    }
    // A statement that cannot be prepared gives 0 and leaves the list alone.
    EXPECT_EQ(0, kwnDBSelectWhere(db()->schema, &list, kwnObjCP, kwnWhere_S{u"WHERE (", {}}));
    EXPECT_EQ(1, list.count);
}

// Values link a POI, as start, to a field definition, as end. The deleted value "gone" must never
// show up.
TEST_F(kwnQueryTest, LinkQueriesByStartEndOrBoth) {
    kwnTypeRec_S* t = kwnNewType(db(), nullptr, u"T", u"t.png");
    kwnFieldDefRec_S* f1 = kwnAddTypeField(db(), u"F1", t, 1);
    kwnFieldDefRec_S* f2 = kwnAddTypeField(db(), u"F2", t, 1);
    kwnPoiRec_S* p1 = Poi(u"P1", 1, {}, {}, t->id);
    kwnPoiRec_S* p2 = Poi(u"P2", 1, {}, {}, t->id);
    ASSERT_TRUE(f1 && f2 && p1 && p2);
    kwnNewValue(db(), p1, f1, u"a");
    kwnNewValue(db(), p2, f1, u"b");
    kwnNewValue(db(), p1, f2, u"c");
    kwnValueRec_S* gone = kwnNewValue(db(), p2, f1, u"gone");
    kwnDeleteValue(gone);
    // Joins the fValue texts in list order, so both membership and order are checked.
    auto values = [&](uint8_t st, int32_t sid, uint8_t et, int32_t eid) {
        kwnObjList_S list;
        kwnDBSelectLinkIDs(db()->schema, &list, kwnObjVal, st, sid, et, eid);
        std::string out;
        for (const kwnObjNode_S* n = list.head; n; n = n->next) {
            out += u8(static_cast<kwnValueRec_S*>(n->rec)->fValue);
        }
        return out;
    };
    // An end pair alone gives every value of field F1: "a" from P1 and "b" from P2.
    EXPECT_EQ("ab", values(0, 0, kwnObjValD, f1->id));
    EXPECT_EQ("a", values(kwnObjPOI, p1->id, kwnObjValD, f1->id));
    // A start pair alone gives both values of P1, one per field.
    EXPECT_EQ("ac", values(kwnObjPOI, p1->id, 0, 0));
    EXPECT_EQ("ab", values(kwnObjPOI, 0, kwnObjValD, f1->id)) << "a start pair without id is not given";
}

// The POIs get ids 1 to 6 in this order, so "Lost cafe" is id 5, and id 6 has no name at all.
TEST_F(kwnQueryTest, NameSearchBindsTheTextAndNeverFindsDeletedRows) {
    Poi(u"Cafe", 1);
    Poi(u"O'Brien", 1);
    Poi(u"50% off", 1);
    Poi(u"Old cafe", 1);
    Poi(u"Lost cafe", 1);
    Poi(nullptr, 1);
    // "Old cafe" is marked deleted in the file with its name still there (as other programs
    // may leave it); "Lost cafe" is deleted in memory while its row still reads live, as after
    // a failed write.
    kwnCloseDB(db());
    {
        // The raw edits are made while the project database is closed. Reopen then reads them as a
        // file written elsewhere would hold them.
        rawDB_C raw(file_);
        raw.Exec("UPDATE POI SET fZero=1 WHERE fName='Old cafe';");
        raw.Exec("UPDATE BW_KWNLib SET fObjFreeNo=1 WHERE fUserType=9;");
    }
    Reopen();
    {
        // Every statement starting with "UPDATE POI" fails here. The delete therefore only marks
        // id 5 in memory, and its row stays live in the file.
        kwnScopedStatementFault_C fail([](std::u16string_view sql) { return sql.rfind(u"UPDATE POI", 0) == 0; });
        kwnDeleteObj(kwnGetObj(db(), kwnObjPOI, 5));
    }
    struct searchCase {
        const char16_t* text;
        const char* found;
        const char* why;
    };
    // The quote cases only pass if the search text is bound as a value rather than pasted into the
    // SQL. "caf" finding only "Cafe" shows that both kinds of deleted row are left out.
    const searchCase cases[] = {
        {u"caf", "Cafe", "letters match without case; deleted rows never"},
        {u"O'Br", "O'Brien", "a quote is an ordinary character of the text"},
        {u"x' OR '1'='1", "", "a quote cannot end the text early"},
        {u"'; UPDATE POI SET fZero=0; --", "", "no statement can be smuggled in"},
        {u"%", "Cafe,O'Brien,50% off", "% keeps its wildcard meaning; a name never set is no text"},
        {u"0_ o", "50% off", "_ stands for any one character"},
        {u"", "Cafe,O'Brien,50% off,<none>", "an empty text is no filter"},
        {nullptr, "Cafe,O'Brien,50% off,<none>", "no text is no filter"},
    };
    for (const searchCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.found, PoiNames(c.text));
    }
    // Only "Old cafe" is still marked in the file. The smuggled UPDATE did not clear it, and the
    // failed delete of id 5 never set its mark.
    EXPECT_EQ("1", rawDB_C(file_).One("SELECT COUNT(*) FROM POI WHERE fZero=1")) << "nothing revived";
}

// A, B and C lie on map 1 at pixels 10, 20 and 30; D lies on map 2 at the same point as B.
TEST_F(kwnQueryTest, RectangleAndBoxBoundsAreInclusiveAndOrdered) {
    Poi(u"A", 1, {10, 10}, {120.0, 22.0});
    Poi(u"B", 1, {20, 20}, {120.5, 22.5});
    Poi(u"C", 1, {30, 30}, {121.0, 23.0});
    Poi(u"D", 2, {20, 20}, {120.5, 22.5});
    struct rectCase {
        kwnPixelRect_S rect;
        int32_t mapId;
        const char* found;
        const char* why;
    };
    // The rectangle fields run left, top, right, bottom. When one dimension has zero width, the
    // rectangle is ignored rather than matching a line. For example, {15,0,15,100} on map 1
    // returns all of A, B and C.
    const rectCase rects[] = {
        {{10, 10, 20, 20}, 1, "A,B", "edges belong to the rectangle"},
        {{15, 0, 15, 100}, 1, "A,B,C", "left equal to right: no rectangle"},
        {{0, 25, 100, 25}, 0, "A,B,C,D", "top equal to bottom: no rectangle"},
        {{20, 20, 10, 10}, 1, "", "reversed edges match nothing"},
        {{11, 11, 29, 29}, 0, "B,D", "all maps"},
    };
    for (const rectCase& c : rects) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.found, PoiNames(nullptr, &c.rect, nullptr, c.mapId));
    }
    // The corners span longitude 120.0 to 120.5 and latitude 22.0 to 22.5. A, B and D sit on or
    // inside the edges; C, at 121.0/23.0, lies outside.
    const kwnMapExtent_S box(120.0, 22.0, 120.0, 22.5, 120.5, 22.5, 120.5, 22.0);
    EXPECT_EQ("A,B,D", PoiNames(nullptr, nullptr, &box));
    // All four latitudes are 22.0, so the box has no height and is dropped as a filter.
    const kwnMapExtent_S flat(120.0, 22.0, 120.0, 22.0, 121.0, 22.0, 121.0, 22.0);
    EXPECT_EQ("A,B,C,D", PoiNames(nullptr, nullptr, &flat)) << "an empty box is no filter";
    const kwnPixelRect_S rect{0, 0, 25, 25};
    // The name "b" matches B without regard to case, the rectangle and box each keep A and B, and
    // map 1 leaves out D. Only B passes all four filters.
    EXPECT_EQ("B", PoiNames(u"b", &rect, &box, 1)) << "every filter at once";
}

// Calibration points are filtered on fPosX/fPosY and fLongitude/fLatitude. Name search ignores
// case, so "nor" finds ids 1 and 3. The box, at longitude 4.2 to 4.8 and latitude 49.0 to 50.5,
// holds only South (4.5, 50.0), which is id 2.
TEST_F(kwnQueryTest, CalibrationPointsFilterOnTheirOwnColumns) {
    Calib(u"North", 1, {5, 5}, {4.0, 51.0});
    Calib(u"South", 1, {50, 50}, {4.5, 50.0});
    Calib(u"North", 2, {5, 5}, {4.0, 51.0});
    auto names = [&](int32_t mapId, const char16_t* name, const kwnPixelRect_S* rect, const kwnMapExtent_S* box) {
        kwnObjList_S list;
        kwnDBWhereCalibPnt(db()->schema, &list, mapId, name, rect, box);
        return listIds(list);
    };
    const kwnPixelRect_S rect{0, 0, 10, 10};
    const kwnMapExtent_S box(4.2, 49.0, 4.2, 50.5, 4.8, 50.5, 4.8, 49.0);
    EXPECT_EQ("1,3", names(0, u"nor", nullptr, nullptr));
    EXPECT_EQ("1", names(1, nullptr, &rect, nullptr));
    EXPECT_EQ("2", names(0, nullptr, nullptr, &box));
}

// The maps get ids 1 to 4, and Sub's parent is id 3, First; results come in fOrder. For global, 1
// keeps the non-global maps and 2 keeps the global one. For calibrated, 1 keeps the uncalibrated
// maps and 2 the calibrated ones. Zero, or the out-of-range 7 and 9, filter nothing.
TEST_F(kwnQueryTest, MapQueryFiltersAndOrders) {
    Map(u"GLOBAL", 0, true, true);
    Map(u"Second", 3, false, false);
    Map(u"First", 2, false, true);
    Map(u"Sub", 1, false, true, 3);
    struct mapCase {
        int global;
        int calibrated;
        int32_t parent;
        const char16_t* name;
        const char* found;
    };
    const mapCase cases[] = {
        {0, 0, 0, nullptr, "GLOBAL,Sub,First,Second"}, {1, 0, 0, nullptr, "Sub,First,Second"},
        {2, 0, 0, nullptr, "GLOBAL"},                  {1, 2, 0, nullptr, "Sub,First"},
        {1, 1, 0, nullptr, "Second"},                  {0, 0, 3, nullptr, "Sub"},
        {0, 0, 0, u"s", "Sub,First,Second"},           {7, 9, 0, nullptr, "GLOBAL,Sub,First,Second"},
    };
    for (const mapCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.global) + "/" + std::to_string(c.calibrated) + "/" + std::to_string(c.parent));
        kwnObjList_S list;
        kwnDBWhereMap(db()->schema, &list, c.global, c.calibrated, c.parent, c.name);
        EXPECT_EQ(c.found, listNames(list));
    }
}

// M0's smaller fOrder puts it first. M1 to M4 share fOrder 7 and keep their creation order.
TEST_F(kwnQueryTest, EqualPlacesKeepRowOrder) {
    for (const char16_t* name : {u"M1", u"M2", u"M3", u"M4"}) ASSERT_NE(nullptr, Map(name, 7, false, false));
    ASSERT_NE(nullptr, Map(u"M0", 1, false, false));
    kwnObjList_S list;
    kwnDBWhereMap(db()->schema, &list, 0, 0, 0, nullptr);
    EXPECT_EQ("M0,M1,M2,M3,M4", listNames(list));
}

// A is deleted and C is moved to the front, so two live types remain, listed as C,B.
TEST_F(kwnQueryTest, AllLiveRecordsOfATable) {
    kwnTypeRec_S* a = kwnNewType(db(), nullptr, u"A", u"a.png");
    kwnTypeRec_S* b = kwnNewType(db(), nullptr, u"B", u"b.png");
    kwnTypeRec_S* c = kwnNewType(db(), nullptr, u"C", u"c.png");
    ASSERT_TRUE(a && b && c);
    kwnMoveType(c, nullptr);
    kwnDeleteType(a);
    kwnObjList_S list;
    EXPECT_EQ(2, kwnListAllObjs(db(), kwnObjTypeD, &list));
    EXPECT_EQ("C,B", listNames(list)) << "by fOrder, not by row";
    // Kind 16, kind 0 and an unopened kwnDB_S each return 0 and append nothing. The list still
    // holds the two types from the first call.
    EXPECT_EQ(0, kwnListAllObjs(db(), 16, &list));
    EXPECT_EQ(0, kwnListAllObjs(db(), 0, &list));
    kwnDB_S closed;
    EXPECT_EQ(0, kwnListAllObjs(&closed, kwnObjTypeD, &list));
    EXPECT_EQ(2, list.count);
}

// Annotations are stored as text properties. The query for U finds only U's annotation, and an
// int-property query for U finds none.
TEST_F(kwnQueryTest, PropertiesOfOneObject) {
    kwnTypeRec_S* t = kwnNewType(db(), nullptr, u"T", u"t.png");
    kwnTypeRec_S* u = kwnNewType(db(), nullptr, u"U", u"u.png");
    EXPECT_TRUE(kwnSetObjAnnotation(t, u"first"));
    EXPECT_TRUE(kwnSetObjAnnotation(u, u"second"));
    kwnObjList_S list;
    EXPECT_EQ(1, kwnDBSelectPropIDs(db()->schema, &list, kwnObjPropText, kwnObjTypeD, u->id));
    EXPECT_EQ("second", u8(static_cast<kwnPropRec_S*>(list.GetHead())->fValue.s));
    EXPECT_EQ(0, kwnDBSelectPropIDs(db()->schema, &list, kwnObjPropInt, kwnObjTypeD, u->id));
}
