// Pictures of the POI pages for scripts/screenshots (skipped otherwise): the demo project with a
// POI selected, its page in the POI Information pane, then with the tip over the map. A web view
// does not copy through a device context, so the whole screen is grabbed.
#include <gtest/gtest.h>

#include "app/common/wxgui/wxPageView.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/pages/CPOIInfoWebDlg.h"
#include "app/desktop/panes/pages/CPoiPopupInfoWnd.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObject.h"
#include "tests/app/desktop/gui/frameTestEnv.h"

namespace {

using guitest::FrameScreenshots;
using guitest::settle;
using guitest::shot;

void settleLong() {
    for (int i = 0; i < 4; ++i) settle();
}

TEST_F(FrameScreenshots, PoiInformationPaneAndTip) {
    ASSERT_NO_FATAL_FAILURE(OpenDemoProject());
    // The first POI, on its own map's view.
    kwnDB_S* db = shots.env.mgr.GetPrjDBHandle()->db.get();
    kwnPoiRec_S* poi = kwnGetLive<kwnPoiRec_S>(db, kwnObjPOI, 1);
    ASSERT_NE(nullptr, poi);
    docMapView_C* view = nullptr;
    for (DocMapView_V* v : doc.GetMapViews())
        if (v->GetMapRec() && v->GetMapRec()->id == poi->fMapID) view = static_cast<docMapView_C*>(v);
    ASSERT_NE(nullptr, view);
    doc.ActivateMapWnd(view);
    settle();
    frame->BringPaneIntoView(panePOIInfo);

    shots.options.showPOIInfoTip = false;
    ASSERT_TRUE(view->View().SelectObj(poi));
    settleLong();
    EXPECT_TRUE(shot(dir, "09-poi-information"));

    shots.options.showPOIInfoTip = true;
    view->View().ShowPOIInfoTip(0);
    settleLong();
    EXPECT_TRUE(shot(dir, "10-poi-tip"));
    view->View().HidePOIInfoTip();
}

// The Browser pane on a small frame and on the whole screen: its address field fills the width
// the tools leave, with Go at its right end.
TEST_F(FrameScreenshots, BrowserPaneSmallAndMaximised) {
    ASSERT_NO_FATAL_FAILURE(OpenDemoProject());
    frame->BringPaneIntoView(paneBrowser);
    frame->SetSize(0, 0, 800, 600);
    settleLong();
    EXPECT_TRUE(shot(dir, "40-browser-800x600"));
    frame->SetSize(0, 0, 1280, 800);
    frame->Maximize();
    settleLong();
    EXPECT_TRUE(shot(dir, "41-browser-maximised"));
}

}  // namespace
