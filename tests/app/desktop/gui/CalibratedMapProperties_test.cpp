// The Properties pane over a calibrated map in the program's own frame, through the user's
// events: a calibration point clicked on the map shows its five rows, an edit typed into a row
// moves the point (file, the view's calibration table, the map's POIs) and a text that is not a
// coordinate is refused with its message; a POI's X and Y follow the map that is shown after a
// switch in the Project Tree.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/desktop/dialogs/calibration/CalibPntModel.h"
#include "app/desktop/gui/FramePoiEditing.h"
#include "app/desktop/mapview/DesktopMapViews.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/projecttree/CPrjTreeCtrlDlg.h"
#include "app/desktop/panes/properties/CPropGridDlg.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnRecords.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/settings/vuWxText.h"
#include "tests/app/desktop/gui/frameTestEnv.h"
#include "tests/base/imaging/imgTestPictures.h"
#include "tests/support/dbSnapshot.h"
#include "tests/support/wxEvents.h"
#include "tests/support/wxWait.h"

namespace {

using prjtest::u8;
using wxtest::waitFor;

class CalibratedMapPropertiesTest : public guitest::frameTest<> {
protected:
    std::unique_ptr<MapViewFactory_V> makeMapViews(wxWindow* mapArea) override {
        return CreateDesktopMapViewFactory(mapArea, doc, options, frame->ProjectIconPictures());
    }
    // "Harbour" (400 x 300) calibrated by NW (50, 50) 10E 50N and SE (350, 250) 11E 49N, with
    // the POI "Quay" in its middle; the Global Map opened by the calibration.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(guitest::frameTest<>::SetUp());
        options.showCalibPoint = true;
        frame->SetSize(0, 0, 1200, 800);
        t.write("src/.keep", "");
        std::u16string error;
        ASSERT_TRUE(imgSaveFile(t.w("src/Harbour.png"), testPicture(400, 300).View(), imgFormat_E::Png, error))
            << u8(error);
        ASSERT_TRUE(doc.NewPrj(u"Harbour", u""));
        doc.InsertMapFiles({vuWString_C(t.w("src/Harbour.png"))});
        guitest::settle();
        harbour = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
        ASSERT_TRUE(harbour && harbour->HasImage());
        harbour->SetZoom(100);
        harbour->SetPlace({100, 200, 150});
        kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
        kwnTypeRec_S* cafe = kwnNewType(db, nullptr, u"Cafe", u"");
        quay = kwnNewPoi(db, u"Quay", cafe, harbour->GetMapRec(), {200, 150}, {});
        ASSERT_TRUE(quay);
        ASSERT_TRUE(harbour->View().AddCalibPnt({50, 50}, u"NW", 10.0, 50.0));
        se = harbour->View().AddCalibPnt({350, 250}, u"SE", 11.0, 49.0);
        ASSERT_TRUE(se);
        guitest::settle();
        ASSERT_NEAR(10.5, quay->fRealLong, 1e-9);
        dbFile = u8(std::u16string(mgr.GetWorkFolder().Str())) + "bwuser.poi";
        frame->Raise();
        guitest::settle();
    }

    wxPropertyGrid* grid() { return static_cast<CPropGridDlg*>(frame->GetPane(paneProperties))->Content()->Grid(); }
    std::u16string shownPage() { return frame->PoiEditing()->Editing().Pane().Shown().Name(); }
    std::string shownRow(const char* row) {
        wxPGProperty* p = grid()->GetPropertyByLabel(row);
        return p ? p->GetValueAsString().utf8_string() : "<no row>";
    }
    bool isReadOnly(const char* row) {
        wxPGProperty* p = grid()->GetPropertyByLabel(row);
        return p && p->HasFlag(wxPG_PROP_READONLY);
    }
    std::vector<std::string> rowLabels() {
        std::vector<std::string> labels;
        for (wxPropertyGridIterator it = grid()->GetIterator(); !it.AtEnd(); ++it)
            labels.push_back((*it)->GetLabel().utf8_string());
        return labels;
    }
    std::string dbText(const std::string& sql) { return prjsnap::QueryText(dbFile, sql); }

    // A click of the mouse on an image point of a view.
    void clickMap(docMapView_C* view, mvPoint_S image) {
        const mvPoint_S p = view->View().ImageToClient(image);
        const wxPoint at(p.x, p.y);
        wxtest::mouse(view->Window(), wxEVT_MOTION, at);
        wxtest::mouse(view->Window(), wxEVT_LEFT_DOWN, at);
        wxtest::mouse(view->Window(), wxEVT_LEFT_UP, at);
        guitest::settle();
    }
    // The row's editor opened, its text replaced by keys, Enter.
    void typeInto(const char* row, const char* text) {
        wxPGProperty* p = grid()->GetPropertyByLabel(row);
        ASSERT_TRUE(p) << row;
        grid()->SelectProperty(p, true);
        auto* edit = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
        ASSERT_TRUE(edit) << row;
        edit->SetFocus();
        edit->SelectAll();
        guitest::settle();
        wxUIActionSimulator sim;
        sim.Text(text);
        sim.Char(WXK_RETURN);
        guitest::settle();
    }
    // A real click on the item of a map in the Project Tree.
    void clickTreeItem(const char* text) {
        frame->BringPaneIntoView(paneProjectTree);
        guitest::settle();
        CProjectTreeCtrl* tree = static_cast<CPrjTreeCtrlDlg*>(frame->GetPane(paneProjectTree))->Tree();
        wxTreeItemIdValue cookie;
        wxTreeItemId item;
        for (wxTreeItemId i = tree->GetFirstChild(tree->GetRootItem(), cookie); i.IsOk();
             i = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (tree->GetItemText(i) == text) item = i;
        ASSERT_TRUE(item.IsOk()) << text;
        wxRect r;
        ASSERT_TRUE(tree->GetBoundingRect(item, r, true));
        wxUIActionSimulator sim;
        sim.MouseMove(tree->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        guitest::settle();
        sim.MouseClick();
        ASSERT_TRUE(waitFor([&] { return tree->GetSelection() == item; })) << "the item takes the click";
        guitest::settle();
    }

    ViewOptions_S options;
    docMapView_C* harbour = nullptr;
    kwnPoiRec_S* quay = nullptr;
    kwnCalibPntRec_S* se = nullptr;
    std::string dbFile;
};

TEST_F(CalibratedMapPropertiesTest, ACalibrationPointsRowsMoveItAndRefuseTextThatIsNoCoordinate) {
    clickMap(harbour, {350, 250});
    ASSERT_EQ(static_cast<kwnRec_S*>(se), harbour->View().GetSelObj());
    EXPECT_EQ(u"Calibration Point Properties", shownPage());
    EXPECT_EQ((std::vector<std::string>{"Name", "Latitude", "Longitude", "X", "Y"}), rowLabels());
    EXPECT_EQ("SE", shownRow("Name"));
    EXPECT_EQ("350", shownRow("X"));
    EXPECT_EQ("49.000000\u00B0", shownRow("Latitude"));

    // X typed: the file, the view's table and the map's POIs follow; the document is modified.
    doc.SetModifiedFlag(false);
    ASSERT_NO_FATAL_FAILURE(typeInto("X", "250"));
    ASSERT_TRUE(waitFor([&] { return shownRow("X") == "250"; })) << shownRow("X");
    EXPECT_EQ("250", dbText("SELECT fPosX FROM CP WHERE fName = 'SE'"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_NEAR(harbour->View().ImageToLatLong({200, 150}).lon, quay->fRealLong, 1e-9)
        << "the POI's longitude comes from the moved point";
    EXPECT_GT(std::abs(quay->fRealLong - 10.5), 0.01) << "the POI no longer lies where the old point put it";
    EXPECT_NEAR(quay->fRealLong, std::stod(dbText("SELECT fRealLong FROM POI WHERE fName = 'Quay'")), 1e-9)
        << "and so does the file";

    // A latitude that is not one: refused with the message, nothing stored.
    prompts.log.clear();
    ASSERT_NO_FATAL_FAILURE(typeInto("Latitude", "north"));
    ASSERT_TRUE(waitFor([&] { return !prompts.log.empty(); })) << "the refusal is shown";
    EXPECT_EQ(std::u16string(kCalibFormatText), std::u16string(prompts.log[0].text.Str()));
    EXPECT_DOUBLE_EQ(49.0, se->fLatitude);
    EXPECT_EQ("49.0", dbText("SELECT fLatitude FROM CP WHERE fName = 'SE'"));

    // The name, and a latitude that is one.
    ASSERT_NO_FATAL_FAILURE(typeInto("Name", "South-east"));
    EXPECT_EQ("South-east", dbText("SELECT fName FROM CP WHERE fPosX = 250"));
    const double before = quay->fRealLati;
    ASSERT_NO_FATAL_FAILURE(typeInto("Latitude", "N48"));
    ASSERT_TRUE(waitFor([&] { return shownRow("Latitude") == "48.000000\u00B0"; })) << shownRow("Latitude");
    EXPECT_DOUBLE_EQ(48.0, se->fLatitude);
    EXPECT_NE(before, quay->fRealLati) << "the POI's latitude recomputed";
}

// A POI chosen on the Global Map lies on another map there: its X and Y are read-only. After a
// switch to its own map in the Project Tree it is chosen there, and they can be edited again.
TEST_F(CalibratedMapPropertiesTest, APoisXAndYFollowTheMapShownAfterASwitchFromTheGlobalMap) {
    auto* global = static_cast<docMapView_C*>(doc.GetGlobalMapWnd());
    ASSERT_TRUE(global);
    ASSERT_NO_FATAL_FAILURE(clickTreeItem("Global Map"));
    ASSERT_EQ(global, doc.GetActiveMapWnd());
    const mvPoint_S onGlobal = global->View().LatLongToImage({quay->fRealLong, quay->fRealLati});
    clickMap(global, onGlobal);
    ASSERT_EQ(static_cast<kwnRec_S*>(quay), global->View().GetSelObj());
    ASSERT_EQ("Quay", shownRow("Name"));
    EXPECT_TRUE(isReadOnly("X")) << "the POI lies on another map than the Global Map";

    ASSERT_NO_FATAL_FAILURE(clickTreeItem("Harbour"));
    ASSERT_EQ(harbour, doc.GetActiveMapWnd());
    EXPECT_EQ(static_cast<kwnRec_S*>(quay), harbour->View().GetSelObj()) << "the map shows the chosen POI chosen";
    ASSERT_EQ("Quay", shownRow("Name"));
    EXPECT_FALSE(isReadOnly("X"));
    EXPECT_FALSE(isReadOnly("Y"));
    ASSERT_NO_FATAL_FAILURE(typeInto("X", "210"));
    EXPECT_EQ("210.0", dbText("SELECT fLongitude FROM POI WHERE fName = 'Quay'"));
}

}  // namespace
