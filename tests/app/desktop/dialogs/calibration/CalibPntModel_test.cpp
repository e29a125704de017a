/*
 * Checks the model behind the calibration point dialog and the Properties pane. It covers the
 * proposed point names, parsing and refusing typed coordinates, and the reference rows listing
 * points and POIs. It also covers applying a property value to a point, which moves it in the
 * table and the file and recomputes the POIs of its map. The fixture supplies a calibrated view,
 * maps A and B, and a document mark, and each test resets that mark before the step it checks. A
 * statement fault is used to show that a failed write changes nothing.
 */
#include "app/desktop/dialogs/calibration/CalibPntModel.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/desktop/panes/properties/PoiValues.h"
#include "app/desktop/panes/properties/PropStore.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnSQLite.h"
#include "base/vusys/vuText.h"
#include "tests/app/desktop/mapview/mainMapTestEnv.h"

namespace {

using mvtest::mapViewProject;

TEST(CalibPntName, EachDialogProposesTheNextNumberOfTheRun) {
    const std::u16string a = NextCalibPntName(), b = NextCalibPntName(), c = NextCalibPntName();
    ASSERT_EQ(0u, a.find(u"CalibPoint_"));
    // Skips the 11 characters of "CalibPoint_". The counter runs for the whole test run, so only
    // consecutive steps are checked, not a starting value.
    const int n = std::stoi(std::string(a.begin() + 11, a.end()));
    EXPECT_EQ(vuFormat(u"CalibPoint_%d", n + 1), b);
    EXPECT_EQ(vuFormat(u"CalibPoint_%d", n + 2), c);
}

TEST(CalibInput, RefusesWhatIsNotACoordinateAndNeverTakesItAsZero) {
    // An empty message means the pair is accepted and its numbers are the expected degrees;
    // otherwise the message is the exact refusal text.
    struct row { const char16_t* lon; const char16_t* lat; const char16_t* message; double wantLon, wantLat; const char* why; };
    const row cases[] = {
        {u"10.5\u00B0", u"-49.25\u00B0", u"", 10.5, -49.25, "the list's and Browse's degree texts"},
        {u"E10 30", u"N49 15", u"", 10.5, 49.25, "hemisphere, degrees and minutes"},
        {u"W10", u"S1", u"", -10.0, -1.0, "west and south are negative"},
        {u"", u"49", kCalibEmptyText, 0, 0, "empty longitude"},
        {u"10", u"", kCalibEmptyText, 0, 0, "empty latitude"},
        {u"abc", u"49", kCalibFormatText, 0, 0, "letters only: not 0 degrees"},
        {u"10", u"N", kCalibFormatText, 0, 0, "a hemisphere without a number"},
        {u"181", u"49", kCalibFormatText, 0, 0, "beyond 180 degrees"},
        {u"10", u"95", kCalibFormatText, 0, 0, "a latitude beyond the pole"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.why);
        // The output is prefilled with 7 so that a refusal that wrote 0 would show.
        calibPntInput_S in{7.0, 7.0};
        EXPECT_EQ(std::u16string(c.message), CheckCalibInput(c.lon, c.lat, in));
        // A message with any character means a refusal is expected.
        if (*c.message) {
            EXPECT_EQ(7.0, in.longitude) << "a refused input is left as it was";
        } else {
            EXPECT_DOUBLE_EQ(c.wantLon, in.longitude);
            EXPECT_DOUBLE_EQ(c.wantLat, in.latitude);
        }
    }
}

class CalibPntModelTest : public mapViewProject {};

TEST_F(CalibPntModelTest, ReferenceRowsListEveryPoiAndCalibrationPointAndReadBack) {
    Calibrate(*view);
    Poi(u"Mill", mapB, 5, 5, {10.25, 49.75});
    const std::vector<calibRefRow_S> rows = CalibRefRows(&prj_);
    // One POI on map B and two calibration points on map A give three rows; the POI row comes
    // first.
    ASSERT_EQ(3u, rows.size()) << "POIs of all maps first, then the calibration points";
    EXPECT_EQ(u"B", rows[0].mapName);
    EXPECT_EQ(u"Mill", rows[0].name);
    EXPECT_EQ(u"NW", rows[1].name);
    EXPECT_EQ(u"A", rows[1].mapName);
    calibPntInput_S in;
    // The row's longitude and latitude texts must parse back to the POI's stored degrees.
    ASSERT_EQ(u"", CheckCalibInput(rows[0].longitude, rows[0].latitude, in)) << "Browse's texts read back";
    EXPECT_DOUBLE_EQ(10.25, in.longitude);
    EXPECT_DOUBLE_EQ(49.75, in.latitude);
    // Without a project there are no rows.
    EXPECT_TRUE(CalibRefRows(nullptr).empty());
}

TEST_F(CalibPntModelTest, PropertyValuesMoveThePointRecomputeThePoisAndRefuseBadText) {
    Calibrate(*view);  // NW (0,0) 10E 50N; SE (1000,1000) 11E 49N
    kwnPoiRec_S* poi = Poi(u"Mid", mapA, 500, 500);
    // The POI sits halfway between NW at 10°E and SE at 11°E, so its longitude is 10.5.
    view->RecalcPOILatLong();
    ASSERT_NEAR(10.5, poi->fRealLong, 1e-9);
    kwnObjList_S list;
    kwnGetMapCalibPnts(mapA, &list);
    // Index 1 is SE, the point at pixel (1000, 1000).
    auto* se = kwnListRecs<kwnCalibPntRec_S>(list)[1];
    // The mark is cleared so that the apply below can be seen to set it.
    env.doc.modified = false;

    EXPECT_EQ(u"1000", CalibPntValueText(propCalibLocX, se));
    EXPECT_EQ(u"11.000000\u00B0", CalibPntValueText(propCalibLongitude, se));

    // X moves the point in the table and in the file; the POI's longitude follows.
    EXPECT_EQ(u"", ApplyCalibPntValue(*view, propCalibLocX, se, u"500"));
    EXPECT_EQ(500, kwnGetCalibPntPixel(se).x);
    EXPECT_TRUE(env.doc.modified);
    // With SE moved to x 500 at 11°, the POI at x 500 lies on SE's column, so its longitude moves
    // toward 11; the check asks only for more than 10.8.
    EXPECT_GT(poi->fRealLong, 10.8) << "the POI's stored longitude follows the moved point";
    // The POI's stored longitude must match what the view now computes for its pixel, so the
    // view's table was updated too.
    EXPECT_NEAR(view->ImageToLatLong({500, 500}).lon, poi->fRealLong, 1e-9) << "the table has the new pixel";

    struct bad { objPropKind_E kind; const char16_t* text; const char* why; };
    const bad cases[] = {
        {propCalibLongitude, u"east", "not a coordinate: never 0"},
        {propCalibLatitude, u"", "empty"},
        {propCalibLocY, u"12px", "not a whole number"},
    };
    for (const bad& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_NE(u"", ApplyCalibPntValue(*view, c.kind, se, c.text));
        // After every refusal, SE's longitude and y pixel are unchanged.
        EXPECT_DOUBLE_EQ(11.0, se->fLongitude);
        EXPECT_EQ(1000, kwnGetCalibPntPixel(se).y);
    }
    EXPECT_EQ(u"", ApplyCalibPntValue(*view, propCalibLongitude, se, u"12\u00B0"));
    EXPECT_DOUBLE_EQ(12.0, se->fLongitude);
    // SE is now at x 500 with 12°, so the POI at x 500 moves toward 12; the check asks for more
    // than 11.4.
    EXPECT_GT(poi->fRealLong, 11.4);
    EXPECT_NEAR(view->ImageToLatLong({500, 500}).lon, poi->fRealLong, 1e-9);
    EXPECT_EQ(u"", ApplyCalibPntValue(*view, propCalibName, se, u"South-east"));
    EXPECT_EQ(std::u16string(u"South-east"), se->fName);
    // A null record is accepted with no message and nothing is written.
    EXPECT_EQ(u"", ApplyCalibPntValue(*view, propCalibName, nullptr, u"x")) << "no record: nothing";
}

// The Properties pane's rows of a selected calibration point, as the handle fills them: the
// five in their order, a commit that moves the point, a latitude that is none refused with the
// message, and no row left pointing at a view that goes.
TEST_F(CalibPntModelTest, ThePanesRowsCommitThroughThePointAndGoWithTheirView) {
    Calibrate(*view);
    kwnPoiRec_S* poi = Poi(u"Mid", mapA, 500, 500);
    kwnObjList_S list;
    kwnGetMapCalibPnts(mapA, &list);
    auto* se = kwnListRecs<kwnCalibPntRec_S>(list)[1];
    propPane_C pane;
    // The filler puts each value into the pane's store through the calibration point value
    // factory.
    propStoreFiller_C filler(pane.Store(), nullptr, &CreateCalibPntValue);
    kwnCalibHdl_C(se).FillPropertyStore(*view, filler);
    pane.Load();
    std::vector<std::u16string> names;
    std::map<std::u16string, int> row;
    // Row 0 is the root, and its children are the shown rows in order, mapped by name to their
    // ids.
    for (int id : pane.Shown().Children(0)) {
        names.push_back(pane.Shown().Item(id)->value->Name());
        row[names.back()] = id;
    }
    ASSERT_EQ((std::vector<std::u16string>{u"Name", u"Latitude", u"Longitude", u"X", u"Y"}), names);
    EXPECT_EQ(u"Calibration Point Properties", pane.Shown().Name());
    EXPECT_EQ(cellInteger, pane.Shown().Item(row[u"X"])->value->Cell());
    EXPECT_EQ(u"49.000000\u00B0", pane.Shown().Item(row[u"Latitude"])->value->Text());

    propEnv_V env;
    std::u16string refusal;
    // A latitude that is not a coordinate is refused. The commit returns `afterShow` with the same
    // text that `CheckCalibInput` gives, and the stored latitude stays at 49.
    EXPECT_EQ(afterShow, pane.Commit(row[u"Latitude"], {u"north"}, env, &refusal));
    EXPECT_EQ(std::u16string(kCalibFormatText), refusal);
    EXPECT_DOUBLE_EQ(49.0, se->fLatitude);

    const double before = poi->fRealLong;
    // Committing through the pane takes the same path as `ApplyCalibPntValue`: the point moves and
    // the map's POIs are recomputed.
    pane.Commit(row[u"X"], {u"500"}, env);
    EXPECT_EQ(500, kwnGetCalibPntPixel(se).x);
    EXPECT_NE(before, poi->fRealLong) << "the map's POIs recomputed";
    EXPECT_EQ(u"500", pane.Shown().Item(row[u"X"])->value->Text());

    // The view goes: the pane is told, and its rows (owned by the view) are dropped.
    const void* owner = static_cast<mainMapView_C*>(view.get());
    this->env.released.clear();
    // Resetting the view must announce exactly one release, with that owner.
    view->ResetView();
    ASSERT_EQ(1u, this->env.released.size());
    EXPECT_EQ(owner, this->env.released[0]);
    // The pane drops every row whose owner has gone, leaving nothing that points into the freed
    // view.
    pane.Release(owner, nullptr);
    EXPECT_EQ(0, pane.Shown().Count());
}

// A change of the point that cannot be written is refused with the store's text, and nothing
// changes: the name (which used to stay changed in memory only), the place, the document's mark.
TEST_F(CalibPntModelTest, AChangeThatCannotBeStoredIsRefusedWithTheStoresText) {
    Calibrate(*view);
    kwnObjList_S list;
    kwnGetMapCalibPnts(mapA, &list);
    auto* se = kwnListRecs<kwnCalibPntRec_S>(list)[1];
    const std::u16string name(se->fName);
    env.doc.modified = false;
    struct row { objPropKind_E kind; const char16_t* text; const char* why; };
    const row cases[] = {
        {propCalibName, u"South-east", "the name row"},
        {propCalibLocX, u"400", "the place"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.why);
        std::u16string refused;
        {
            // While this block lasts, every SQL statement beginning with UPDATE fails; the checks
            // run after the fault is lifted.
            kwnScopedStatementFault_C fail([](std::u16string_view sql) { return sql.rfind(u"UPDATE", 0) == 0; });
            refused = ApplyCalibPntValue(*view, c.kind, se, c.text);
        }
        // The refusal carries the store's text, which contains "Cannot write".
        EXPECT_NE(std::u16string::npos, refused.find(u"Cannot write")) << vuUtf16ToUtf8(refused);
        EXPECT_EQ(name, std::u16string(se->fName));
        // For both rows, SE stays at x 1000, the name stays as it was, and the document is not
        // marked modified.
        EXPECT_EQ(1000, kwnGetCalibPntPixel(se).x);
        EXPECT_FALSE(env.doc.modified);
    }
}

}  // namespace
