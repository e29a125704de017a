/*
 * Tests the rows a POI puts in the Properties pane. Fill builds a map view for the project's map,
 * lets the POI's handle fill the pane's store, and loads it; Rows and RowOf read the shown store
 * back by path or by name. The tests cover the Basic and location rows with one category per type
 * in the chain, and commits of name and pixel position. They also check coordinates on a
 * calibrated map, a type change whose refill waits for FlushPending, and a POI whose type record
 * cannot be found.
 */
#include "app/desktop/panes/properties/PoiValues.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/desktop/mapview/kwnObjHdl.h"
#include "app/desktop/mapview/mainMapView.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "tests/app/desktop/panes/propTestProject.h"

namespace {

using namespace ptest;

class PoiValues : public propProject {
protected:
    // The POI's rows as a handle fills them for a view of its map, through the pane.
    void Fill(kwnPoiRec_S* poi) {
        // The view is local to Fill; the rows are read after it returns, through what Shown gives
        // once Load has run.
        mainMapView_C view(&viewEnv);
        view.SetMapRec(map);
        propStoreFiller_C filler(env.pane.Store(), &mgr);
        kwnPOIHdl_C(poi).FillPropertyStore(view, filler);
        env.pane.Load();
    }
    // "category/…/name=text" of every row, in order.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        const propStore_C& s = env.pane.Shown();
        // Items are numbered from 1 to Count. Category items are skipped here but supply the path
        // prefix, found by following parent links until 0.
        for (int i = 1; i <= s.Count(); ++i) {
            const propItem_S* it = s.Item(i);
            if (it->isCategory) continue;
            std::string path;
            for (int up = it->parent; up; up = s.Item(up)->parent) path = u8(s.Item(up)->name) + "/" + path;
            out.push_back(path + u8(it->name) + "=" + u8(it->value->Text()) + (it->value->IsReadOnly() ? " (ro)" : ""));
        }
        return out;
    }
    int RowOf(const char16_t* name) {
        const propStore_C& s = env.pane.Shown();
        for (int i = 1; i <= s.Count(); ++i) {
            // Returns 0 for no match, since item numbers start at 1.
            if (!s.Item(i)->isCategory && s.Item(i)->name == name) return i;
        }
        return 0;
    }
    mapViewEnv_V viewEnv;
};

TEST_F(PoiValues, APoiFillsBasicLocationAndItsTypeChain) {
    kwnTypeRec_S* food = kwnNewType(db(), root, u"Food", u"food.png");
    kwnAddTypeField(db(), u"Phone", root, poiFieldTelephone);
    kwnAddTypeField(db(), u"Stars", food, poiFieldRating);
    kwnPoiRec_S* poi = Poi(u"Quay", food);
    Fill(poi);
    EXPECT_EQ(u"POI Properties", env.pane.Shown().Name());
    // Fields nest by the type chain: Place's Phone sits under Place, and Food's Stars under
    // Place/Food, with an unset rating shown as None. Map, Latitude and Longitude are read-only,
    // and the coordinates are empty on an uncalibrated map.
    const std::vector<std::string> want = {
        "Basic/Name=Quay",  "Basic/Type=Food",  "Basic/Map=Harbour (ro)", "Basic/POI Location/X=120",
        "Basic/POI Location/Y=80", "Basic/POI Location/Latitude= (ro)", "Basic/POI Location/Longitude= (ro)",
        "Place/Phone=",     "Place/Food/Stars=None",
    };
    EXPECT_EQ(want, Rows());
    EXPECT_EQ(u"food.png", env.pane.Shown().Item(RowOf(u"Type"))->value->Picture());
}

TEST_F(PoiValues, EditsStoreRefreshAndRefillTheList) {
    kwnPoiRec_S* poi = Poi(u"Quay", root);
    Fill(poi);
    struct edit { const char16_t* row; const char16_t* text; bool refused; const char* why; };
    // The edits run in order on one POI. X lands in fLongitude and Y in fLatitude, as the checks
    // after the loop show. Text that is not a number, or lies outside the 32-bit range (2147483648
    // is one past INT32_MAX), is refused and leaves the document and the list untouched.
    const edit edits[] = {
        {u"Name", u"", false, "the empty name is accepted"},
        {u"X", u"120", false, "the same X still refreshes"},
        {u"X", u"x12", true, "not a number"},
        {u"Y", u"-7", false, "a new Y"},
        {u"X", u"-2147483648", false, "the smallest 32-bit value, which the row shows for it"},
        {u"X", u"2147483648", true, "past the largest 32-bit value"},
    };
    for (const edit& e : edits) {
        SCOPED_TRACE(e.why);
        env.doc.modified = false;
        const int before = env.listRefills;
        std::u16string refusal;
        // Any refusal text comes back through the last argument.
        env.pane.Commit(RowOf(e.row), {e.text, false, -1}, env, &refusal);
        EXPECT_EQ(e.refused, !refusal.empty());
        EXPECT_EQ(!e.refused, env.doc.modified);
        EXPECT_EQ(before + (e.refused ? 0 : 1), env.listRefills);
    }
    EXPECT_EQ(u"", std::u16string(poi->fName));
    EXPECT_EQ(INT32_MIN, poi->fLongitude);
    EXPECT_EQ(u"-2147483648", env.pane.Shown().Item(RowOf(u"X"))->value->Text());
    EXPECT_EQ(-7, poi->fLatitude);
    EXPECT_EQ(0.0, poi->fRealLati) << "X and Y change only the pixel position";
}

TEST_F(PoiValues, LatitudeAndLongitudeShowOnlyOnACalibratedMap) {
    kwnPoiRec_S* poi = kwnNewPoi(db(), u"Quay", root, map, {1, 2}, {10.5, 50.25});
    Fill(poi);
    EXPECT_EQ(u"", env.pane.Shown().Item(RowOf(u"Latitude"))->value->Text());
    // Setting fBeCal on the record is enough for the next Fill to format coordinates, which end in
    // a degree sign.
    map->fBeCal = 1;
    Fill(poi);
    const std::u16string lat = env.pane.Shown().Item(RowOf(u"Latitude"))->value->Text();
    const std::u16string lon = env.pane.Shown().Item(RowOf(u"Longitude"))->value->Text();
    EXPECT_EQ(u'\u00B0', lat.back());
    EXPECT_NE(std::u16string::npos, lat.find(u"50")) << u8(lat);
    EXPECT_NE(std::u16string::npos, lon.find(u"10")) << u8(lon);
}

TEST_F(PoiValues, ChangingTheTypeKeepsTheValuesAndRefillsAfterTheCommit) {
    kwnTypeRec_S* child = kwnNewType(db(), root, u"Cafe", u"cafe.png");
    kwnValueRec_S* phone = Value(Poi(u"Quay", root), root, u"Phone", poiFieldTelephone, u"555");
    // The value's link start is the POI it belongs to.
    auto* poi = static_cast<kwnPoiRec_S*>(kwnGetLinkStart(phone));
    Fill(poi);
    // ShowSelObjProperties on the environment now fills the pane again, as the window would.
    env.refill = [&] { Fill(poi); };
    env.chosenType = child;
    const propValue_V* typeRow = env.pane.Shown().Item(RowOf(u"Type"))->value.get();
    // The Type row's button runs the scripted change-type dialog, which picks Cafe, and the pane
    // reports afterRefill.
    EXPECT_EQ(afterRefill, env.pane.PressButton(RowOf(u"Type"), env));
    // The rows of the commit still live until the window flushes the refill.
    EXPECT_EQ(typeRow, env.pane.Shown().Item(RowOf(u"Type"))->value.get());
    // The rebuild is held as pending, and FlushPending runs it.
    EXPECT_TRUE(env.pane.HasPending());
    env.pane.FlushPending();
    EXPECT_EQ(child, kwnGetPoiType(poi));
    // The Phone value, defined on Place, is still found after the POI moved to the child type.
    EXPECT_EQ(u"555", std::u16string(kwnGetPoiFieldValue(poi, kwnGetValueFieldDef(phone))->fValue));
    const std::vector<std::string> rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Place/Phone=555"), rows.end()) << u8(std::u16string(env.pane.Shown().Name()));
    EXPECT_EQ(u"Cafe", env.pane.Shown().Item(RowOf(u"Type"))->value->Text());
    EXPECT_TRUE(env.doc.modified);
}

TEST_F(PoiValues, APoiWhoseTypeIsGoneShowsNoType) {
    kwnTypeRec_S* gone = kwnNewType(db(), root, u"Gone", u"g.png");
    kwnPoiRec_S* poi = Poi(u"Quay", gone);
    // An id with no type record behind it, so the Type row shows no text and no picture.
    poi->fTypeID = 9999;
    Fill(poi);
    EXPECT_EQ(u"", env.pane.Shown().Item(RowOf(u"Type"))->value->Text());
    EXPECT_EQ(u"", env.pane.Shown().Item(RowOf(u"Type"))->value->Picture());
}

}  // namespace
