// The desktop program's map views plugged into the main frame: a project opened through the
// document shows its map in a real map view window in the frame's map area.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/app.h>
#include <wx/slider.h>

#include "app/desktop/mapview/DesktopMapViews.h"
#include "app/desktop/gui/StatusBar.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/projecttree/CPrjTreeCtrlDlg.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnRecords.h"
#include "base/settings/vuWxText.h"
#include "tests/app/desktop/gui/frameTestEnv.h"
#include "tests/base/imaging/imgTestPictures.h"

namespace {

using prjtest::u8;

class MapViewHookupTest : public guitest::frameTest<> {
protected:
    std::unique_ptr<MapViewFactory_V> makeMapViews(wxWindow* mapArea) override {
        return CreateDesktopMapViewFactory(mapArea, doc, options);
    }
    // A new saved project "Harbour Walk" with one map picture. Call under ASSERT_NO_FATAL_FAILURE.
    void savedHarbourWalk() {
        t.write("src/.keep", "");
        std::u16string error;
        ASSERT_TRUE(imgSaveFile(t.w("src/Harbour.png"), testPicture(80, 60).View(), imgFormat_E::Png, error))
            << u8(error);
        ASSERT_TRUE(doc.NewPrj(u"Harbour Walk", u""));
        doc.InsertMapFiles({vuWString_C(t.w("src/Harbour.png"))});
        ASSERT_TRUE(doc.SavePrj());
    }

    ViewOptions_S options;
};

TEST_F(MapViewHookupTest, AnOpenedProjectShowsItsMapInAMapViewWindow) {
    // A saved project with one map picture, closed and opened again through the document.
    ASSERT_NO_FATAL_FAILURE(savedHarbourWalk());
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    ASSERT_TRUE(doc.OpenPrj(u"Harbour Walk"));
    wxYield();

    kwnMapRec_S* map = nullptr;
    for (DocMapView_V* v : doc.GetMapViews())
        if (v->GetMapRec() && !v->GetMapRec()->fMapGlobal) map = v->GetMapRec();
    ASSERT_NE(nullptr, map) << "the document keeps a view for the map";
    auto* view = static_cast<docMapView_C*>(doc.FindMapView(map));
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view, doc.GetActiveMapWnd());
    CMainAreaMapWnd* window = view->Window();
    EXPECT_EQ(frame->GetMainArea(), window->GetParent());
    EXPECT_TRUE(window->IsShown());
    EXPECT_GT(window->GetClientSize().x, 0) << "the shown view fills the map area";
    EXPECT_EQ(map, view->View().GetMapRec());
    EXPECT_TRUE(view->HasImage()) << "the map's picture came from the project's map folder";
}

// A map whose picture has gone from the project says which picture it cannot open.
TEST_F(MapViewHookupTest, AMapWhosePictureIsGoneNamesThePicture) {
    ASSERT_NO_FATAL_FAILURE(savedHarbourWalk());
    ASSERT_TRUE(doc.GetActiveMapWnd() && doc.GetActiveMapWnd()->GetMapRec()->fFile);
    const std::string file = u8(doc.GetActiveMapWnd()->GetMapRec()->fFile);  // the project's copy
    const std::string picture = u8(std::u16string(mgr.GetSourceImageFolder().Str())) + file;
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    ASSERT_TRUE(std::filesystem::remove(picture)) << picture;
    prompts.errors.clear();
    ASSERT_TRUE(doc.OpenPrj(u"Harbour Walk"));
    wxYield();
    ASSERT_EQ(1u, prompts.errors.size());
    EXPECT_EQ("Can't open image - " + file + "!", u8(prompts.errors[0]));
}

TEST_F(MapViewHookupTest, TheZoomSliderAndTheShownViewFollowEachOther) {
    t.write("src/.keep", "");
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(t.w("src/Bay.png"), testPicture(400, 300).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(imgSaveFile(t.w("src/Cove.png"), testPicture(200, 100).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(doc.NewPrj(u"Bay", u""));
    doc.InsertMapFiles({vuWString_C(t.w("src/Cove.png"))});
    DocMapView_V* cove = doc.GetActiveMapWnd();
    ASSERT_NE(nullptr, cove);
    cove->SetZoom(50);
    doc.InsertMapFiles({vuWString_C(t.w("src/Bay.png"))});
    wxYield();
    DocMapView_V* view = doc.GetActiveMapWnd();
    ASSERT_TRUE(view && view->HasImage());
    CMyStatusBar* status = frame->GetZoomStatusBar();

    // The slider dragged to 135: the view shows 280 %, and so do the button and the thumb's tip.
    status->ZoomSlider()->SetValue(135);
    wxCommandEvent moved(wxEVT_SLIDER, status->ZoomSlider()->GetId());
    moved.SetInt(135);
    moved.SetEventObject(status->ZoomSlider());
    status->ZoomSlider()->ProcessWindowEvent(moved);
    EXPECT_EQ(280, view->GetZoom());
    EXPECT_EQ("280%", status->GetZoomLabel());
    EXPECT_EQ("280%", status->ZoomSlider()->GetToolTipText());

    // A zoom command of the document at 125 %: the slider at 96.
    wxCommandEvent zoom(wxEVT_MENU, cmdZoom125);
    frame->ProcessWindowEvent(zoom);
    EXPECT_EQ(125, view->GetZoom());
    EXPECT_EQ("125%", status->GetZoomLabel());
    EXPECT_EQ(96, status->GetSliderPos());

    // The view zoomed by itself (fit): the controls follow, the slider clamped to its scale.
    view->ZoomToFit();
    EXPECT_EQ(ZoomLabelText(view->GetZoom()), vuFromWxString(status->GetZoomLabel()));
    EXPECT_EQ(SliderPosOfZoom(view->GetZoom()), status->GetSliderPos());

    // The project tree's root changes nothing; a map's item shows that map's view.
    view->SetZoom(150);
    auto* tree = static_cast<CPrjTreeCtrlDlg*>(frame->GetPane(paneProjectTree));
    tree->ActivateTreeItem(nullptr);
    EXPECT_EQ(view, doc.GetActiveMapWnd());
    EXPECT_EQ("150%", status->GetZoomLabel());
    tree->ActivateTreeItem(cove);
    EXPECT_EQ(cove, doc.GetActiveMapWnd());
    EXPECT_EQ(ZoomLabelText(cove->GetZoom()), vuFromWxString(status->GetZoomLabel()));
    EXPECT_EQ(SliderPosOfZoom(cove->GetZoom()), status->GetSliderPos());
}

// A user opens the second map of an opened project from the project tree: its view is shown in
// the map area with its picture, the first one's is hidden.
TEST_F(MapViewHookupTest, ASecondMapOpensFromTheProjectTree) {
    t.write("src/.keep", "");
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(t.w("src/Bay.png"), testPicture(400, 300).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(imgSaveFile(t.w("src/Cove.png"), testPicture(200, 100).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(doc.NewPrj(u"Bay", u""));
    doc.InsertMapFiles({vuWString_C(t.w("src/Cove.png")), vuWString_C(t.w("src/Bay.png"))});
    ASSERT_TRUE(doc.SavePrj());
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    ASSERT_TRUE(doc.OpenPrj(u"Bay"));
    wxYield();
    auto* shownFirst = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
    ASSERT_NE(nullptr, shownFirst);
    ASSERT_EQ(u"Cove", std::u16string(shownFirst->GetMapRec()->fName)) << "the first map shows first";

    // The second map's item, selected as a click selects it.
    auto* pane = static_cast<CPrjTreeCtrlDlg*>(frame->GetPane(paneProjectTree));
    CProjectTreeCtrl* tree = pane->Tree();
    wxTreeItemIdValue cookie;
    wxTreeItemId bay;
    for (wxTreeItemId i = tree->GetFirstChild(tree->GetRootItem(), cookie); i.IsOk(); i = tree->GetNextChild(tree->GetRootItem(), cookie))
        if (tree->GetItemText(i) == "Bay") bay = i;
    ASSERT_TRUE(bay.IsOk());
    tree->SelectItem(bay);
    wxYield();

    auto* shown = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
    ASSERT_NE(nullptr, shown);
    EXPECT_NE(shownFirst, shown);
    EXPECT_EQ(u"Bay", std::u16string(shown->GetMapRec()->fName));
    EXPECT_TRUE(shown->Window()->IsShown());
    EXPECT_FALSE(shownFirst->Window()->IsShown());
    EXPECT_TRUE(shown->HasImage()) << "the map's picture was read when it was first shown";
    EXPECT_GT(shown->Window()->GetClientSize().x, 0);
}

}  // namespace
