// The desktop program's map views plugged into the main frame: a project opened through the
// document shows its map in a real map view window in the frame's map area.
#include <gtest/gtest.h>

#include <wx/app.h>

#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/gui/MapViewPlug.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/logic/PrjCmdObj.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnRecords.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/base/imaging/imgTestPictures.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/scopedEnv.h"

namespace {

using prjtest::u8;

class MapViewHookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        mgr.Init(t.folder("prog"));
        ASSERT_EQ(prjErrOk, mgr.SetWorkspace(t.w("ws")));
        mgr.SetDocument(&doc);
        mgr.SetPrompts(&prompts);
        prjCmdObj_C::SetDocument(&doc);
        frame = new CMainFrame(&doc);
        views = CreateDesktopMapViewFactory(frame->GetMainArea(), doc, options);
        doc.SetMapViewFactory(views.get());
        frame->Show();
        wxYield();
    }
    void TearDown() override {
        prjCmdObj_C::CloseLog();
        prjCmdObj_C::SetDocument(nullptr);
        doc.CloseAllMapWnds();
        mgr.ClosePrj();
        doc.SetMapViewFactory(nullptr);
        views.reset();
        mgr.SetDocument(nullptr);
        mgr.SetPrompts(nullptr);
        frame->Destroy();
        wxYield();
    }

    prjtest::tempTree t;
    scopedEnv config{"XDG_CONFIG_HOME", t.p("config").c_str()};
    PrjWorkspaceMgr_C& mgr = g_GetPrjWorkspaceMgr();
    prjtest::scriptPrompts prompts;
    CLomzoDoc doc{mgr, prompts};
    ViewOptions_S options;
    CMainFrame* frame = nullptr;
    std::unique_ptr<MapViewFactory_V> views;
};

TEST_F(MapViewHookupTest, AnOpenedProjectShowsItsMapInAMapViewWindow) {
    // A saved project with one map picture, closed and opened again through the document.
    t.write("src/.keep", "");
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(t.w("src/Harbour.png"), testPicture(80, 60).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(doc.NewPrj(u"Harbour Walk", u""));
    doc.InsertMapFiles({vuWString_C(t.w("src/Harbour.png"))});
    ASSERT_TRUE(doc.SavePrj());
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

}  // namespace
