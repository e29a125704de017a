/*
 * Tests the object list model on a map-view project fixture: what a fill finds for a typed text,
 * which columns appear on uncalibrated and calibrated maps, stable sorting kept across refills,
 * narrowing while typing checked against fresh searches, and the saved column layout's text form
 * and display order. Rows are read back by cell text, record pointer or type. The fixture supplies
 * maps A and B, the view showing A, its options and the project pointer.
 */
#include "app/desktop/panes/poilist/ObjListModel.h"

#include <gtest/gtest.h>

#include "tests/app/desktop/mapview/mainMapTestEnv.h"

namespace {

using mvtest::mapViewProject;

class ObjListModelTest : public mapViewProject {
protected:
    // Name column of every row in display order.
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> out;
        for (size_t r = 0; r < list.RowCount(); ++r) out.push_back(list.CellText(r, colName));
        return out;
    }
    objListModel_C list;
};

TEST_F(ObjListModelTest, FindsByPartOfTheNameOnAnUncalibratedMap) {
    Poi(u"Harbour Cafe", mapA, 10, 20);
    Poi(u"Old Harbour", mapA, 30, 40);
    Poi(u"Mill", mapA, 50, 60);
    Poi(u"Harbour on B", mapB, 70, 80);
    struct row { const char16_t* text; std::vector<std::u16string> names; const char* why; };
    // Map B's POI appears in no row: on this uncalibrated map only the shown map's objects are
    // listed.
    const row cases[] = {
        {u"", {u"Harbour Cafe", u"Old Harbour", u"Mill"}, "empty text lists every object the view shows"},
        {u"harb", {u"Harbour Cafe", u"Old Harbour"}, "a part anywhere, ASCII letters without case"},
        {u"Mill", {u"Mill"}, "one match"},
        {u"zzz", {}, "nothing found"},
        {u"'", {}, "a quote is an ordinary character"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.why);
        // One list is refilled for every case, so each row also checks that nothing from the
        // previous fill is left.
        list.Fill(view.get(), c.text);
        EXPECT_EQ(c.names, Names());
        // Rule 2: no rows, no columns.
        EXPECT_EQ(c.names.empty(), list.Columns().empty());
    }
    list.Fill(view.get(), u"Harbour Cafe");
    // Rule 3: no map column, empty coordinates on an uncalibrated map.
    EXPECT_FALSE(list.HasColumn(colMap));
    // Row 0 is Harbour Cafe, the only match; its X and Y come back as the text 10 and 20.
    EXPECT_EQ(u"Shop", list.CellText(0, colType));
    EXPECT_EQ(u"shop.png", list.TypeIcon(0)) << "the type column's picture";
    // Row 99 lies past the single row and gives empty text.
    EXPECT_EQ(u"", list.TypeIcon(99));
    EXPECT_EQ(u"10", list.CellText(0, colX));
    EXPECT_EQ(u"20", list.CellText(0, colY));
    EXPECT_EQ(u"", list.CellText(0, colLatitude));
    EXPECT_EQ(u"", list.CellText(99, colName)) << "a row outside the list has no text";
}

TEST_F(ObjListModelTest, CalibratedMapListsOtherMapsInsideItsBoxAndCalibrationPointsWhenShown) {
    // POIs on B are listed only when their coordinates fall inside A's box; Outside on B lies at
    // 12.0 E.
    Calibrate(*view);  // A: 10..11 E, 49..50 N
    Poi(u"Inside on B", mapB, 1, 1, {10.5, 49.5});
    Poi(u"Outside on B", mapB, 1, 1, {12.0, 49.5});
    Poi(u"On A", mapA, 500, 500);
    view->CalibEdits().RecalcPOILatLong();

    env.ViewOptions().showCalibPoint = false;
    list.Fill(view.get(), u"");
    EXPECT_EQ((std::vector<std::u16string>{u"Inside on B", u"On A"}), Names());
    ASSERT_TRUE(list.HasColumn(colMap));
    EXPECT_EQ(u"B", list.CellText(0, colMap));
    // Coordinates show six decimals and a degree sign.
    EXPECT_EQ(u"49.500000\u00B0", list.CellText(0, colLatitude));
    EXPECT_EQ(u"10.500000\u00B0", list.CellText(0, colLongitude));

    env.ViewOptions().showCalibPoint = true;
    list.Fill(view.get(), u"");
    // Rows 0 and 1 are the two POIs, rows 2 and 3 the calibration points.
    ASSERT_EQ(4u, list.RowCount()) << "POIs first, then the two calibration points";
    EXPECT_EQ(u"Calibration Point", list.CellText(2, colType));
    EXPECT_EQ(u"", list.TypeIcon(2)) << "no type, no picture";
    EXPECT_EQ(nullptr, list.RowType(2));
    EXPECT_EQ(u"NW", list.CellText(2, colName));

    // Hiding external POIs removes the one on B as well.
    env.ViewOptions().showExternalPOI = false;
    env.ViewOptions().showCalibPoint = false;
    list.Fill(view.get(), u"");
    EXPECT_EQ((std::vector<std::u16string>{u"On A"}), Names()) << "external POIs hidden";
}

// Names and positions are chosen so the order can be traced: two a's (Y 2 found before Y 4) and
// two X values of 30 (b before c).
TEST_F(ObjListModelTest, SortIsStableAndKeptAcrossFills) {
    Poi(u"b", mapA, 30, 1);
    Poi(u"a", mapA, 200, 2);
    Poi(u"c", mapA, 30, 3);
    Poi(u"a", mapA, 9, 4);
    list.Fill(view.get(), u"");
    list.SortBy(colName, true);
    EXPECT_EQ((std::vector<std::u16string>{u"a", u"a", u"b", u"c"}), Names());
    // Stable sort: the a with Y 2 was found first, so it stays ahead of the a with Y 4.
    EXPECT_EQ(u"2", list.CellText(0, colY)) << "equal names keep the search's order";
    // Descending X gives 200, then the two 30s keep b before c, then 9.
    list.SortBy(colX, false);
    EXPECT_EQ(u"200", list.CellText(0, colX)) << "numbers by value, not as text";
    EXPECT_EQ(u"b", list.CellText(1, colName));
    EXPECT_EQ(u"c", list.CellText(2, colName));
    list.Fill(view.get(), u"");
    EXPECT_EQ(u"200", list.CellText(0, colX)) << "a refill keeps the sort";
    // The map column is absent on an uncalibrated map, so the request is ignored and sorting stays
    // on X, descending.
    list.SortBy(colMap, true);
    EXPECT_EQ(colX, list.SortColumn()) << "a column that is not present does not sort";
}

TEST_F(ObjListModelTest, NamesSortWithoutRegardToCase) {
    Poi(u"Zebra", mapA, 30, 1);
    Poi(u"apple", mapA, 40, 2);
    Poi(u"Mango", mapA, 50, 3);
    list.Fill(view.get(), u"");
    list.SortBy(colName, true);
    // apple comes first although uppercase letters precede lowercase in code order.
    EXPECT_EQ((std::vector<std::u16string>{u"apple", u"Mango", u"Zebra"}), Names());
    list.SortBy(colName, false);
    EXPECT_EQ((std::vector<std::u16string>{u"Zebra", u"Mango", u"apple"}), Names());
}

TEST_F(ObjListModelTest, NoProjectOrNoViewLeavesTheListEmpty) {
    Poi(u"x", mapA, 1, 1);
    list.Fill(view.get(), u"");
    ASSERT_EQ(1u, list.RowCount());
    // Dropping the project empties the list even though a view is given.
    env.prj = nullptr;
    list.Fill(view.get(), u"");
    EXPECT_EQ(0u, list.RowCount());
    EXPECT_TRUE(list.Columns().empty());
    list.Fill(nullptr, u"");
    EXPECT_EQ(0u, list.RowCount());
    // RowRec on an empty list gives null.
    EXPECT_EQ(nullptr, list.RowRec(0));
}

// Typing narrows the last rows in memory; every step must give what a fresh search gives.
TEST_F(ObjListModelTest, NarrowingWhileTypingGivesTheSearchsRows) {
    // The names mix case and include _ and %, so narrowing is compared with a full search on these
    // characters too.
    const char16_t* names[] = {u"Harbour Cafe", u"harbour master", u"HARBOUR_1", u"Harb%our", u"Mill", u"Old Harbour",
                               u"Arbour"};
    for (size_t i = 0; i < std::size(names); ++i) Poi(names[i], mapA, int(i), int(i));
    Poi(u"Harbour on B", mapB, 1, 1);
    env.ViewOptions().showCalibPoint = true;
    view->CalibEdits().AddCalibPnt({5, 5}, u"harbour point", 10.0, 50.0);
    // The sequence lengthens, backs up to "harbour", switches to unrelated texts, and lengthens a
    // text that already finds nothing.
    const char16_t* typed[] = {u"", u"h", u"ha", u"har", u"harb", u"harbour", u"harbour ", u"harbour m", u"harbour",
                               u"_", u"arb", u"arbo", u"%", u"Harb%", u"zzz", u"zzzz"};
    objListModel_C fresh;
    for (const char16_t* t : typed) {
        SCOPED_TRACE(std::string(t, t + std::char_traits<char16_t>::length(t)).c_str());
        list.Fill(view.get(), t);
        // Emptying first makes fresh run a full search each time, while list may narrow its
        // previous rows.
        fresh.Empty();
        fresh.Fill(view.get(), t);
        // Rows compare by record pointer, so both lists must hold the same records in the same
        // order.
        std::vector<kwnRec_S*> a, b;
        for (size_t r = 0; r < list.RowCount(); ++r) a.push_back(list.RowRec(r));
        for (size_t r = 0; r < fresh.RowCount(); ++r) b.push_back(fresh.RowRec(r));
        EXPECT_EQ(b, a);
        EXPECT_EQ(fresh.Columns(), list.Columns());
    }
    // A POI added between two keystrokes comes with the refill that the edit makes (same text).
    list.Fill(view.get(), u"mi");
    Poi(u"Windmill", mapA, 9, 9);
    list.Fill(view.get(), u"mi");
    // Refilling with unchanged text still picks up Windmill, so "mi" gives Mill and Windmill.
    EXPECT_EQ(2u, list.RowCount());
    // An option changed between keystrokes makes the next one search again.
    list.Fill(view.get(), u"h");
    // The "h" rows held the harbour point; with calibration points hidden, the "ha" fill must not
    // keep it by narrowing them.
    env.ViewOptions().showCalibPoint = false;
    list.Fill(view.get(), u"ha");
    for (size_t r = 0; r < list.RowCount(); ++r) EXPECT_NE(kwnObjCP, list.RowRec(r)->objType) << "hidden points left";
}

TEST(ObjListLayout, RoundTripsAndRefusesHostileText) {
    objListLayout_S l;
    l.sortColumn = colName;
    l.ascending = false;
    l.order = {{colName, 300}, {colType, 120}};
    objListLayout_S back;
    // Formatting then parsing must give back an equal layout.
    ASSERT_TRUE(ParseObjListLayout(FormatObjListLayout(l), back));
    EXPECT_EQ(l, back);
    struct bad { const char16_t* text; const char* why; };
    // Text form as used here: "sort=" with a column and a second number, then ";column:width"
    // pairs.
    const bad cases[] = {
        {u"", "empty"},
        {u"sort=9,1", "no such column"},
        {u"sort=2,1;2:100;2:100", "a column twice"},
        {u"sort=2,1;3:0", "zero width"},
        {u"sort=2,1;3:999999", "width far too large"},
        {u"sort=2,1;3", "cut short"},
        {u"sort=-1,1;x:1", "not a number"},
    };
    for (const bad& c : cases) {
        SCOPED_TRACE(c.why);
        // Parsing into a copy of l shows that a refusal leaves the target untouched.
        objListLayout_S out = l;
        EXPECT_FALSE(ParseObjListLayout(c.text, out));
        EXPECT_EQ(l, out) << "a refused text changes nothing";
    }
    objListLayout_S unsorted;
    // A sort column of −1 means unsorted and is accepted.
    EXPECT_TRUE(ParseObjListLayout(u"sort=-1,1", unsorted));
    EXPECT_EQ(-1, unsorted.sortColumn);
}

TEST_F(ObjListModelTest, DisplayColumnsFollowTheSavedOrderAndFillTheRest) {
    Poi(u"x", mapA, 1, 1);
    list.Fill(view.get(), u"");
    objListLayout_S l;
    // The map column is in the saved order but absent on an uncalibrated map, so it is dropped;
    // columns left unnamed follow the named ones.
    l.order = {{colY, 77}, {colMap, 50}, {colName, 90}};
    list.SetLayout(l);
    const std::vector<objListColState_S> cols = list.DisplayColumns();
    // Two columns come from the saved order, the other four fill the rest.
    ASSERT_EQ(6u, cols.size()) << "the map column is not present on an uncalibrated map";
    EXPECT_EQ(colY, cols[0].id);
    EXPECT_EQ(77, cols[0].width);
    EXPECT_EQ(colName, cols[1].id);
    EXPECT_EQ(colType, cols[2].id);
    // colType has no saved width and gets 250.
    EXPECT_EQ(250, cols[2].width);
}

}  // namespace
