// Pictures of the POI editing windows for scripts/screenshots (skipped otherwise), on the demo
// project: the Properties pane with the museum, whose type has a field of every kind, the POI
// Type pane with a type's page, and the five POI dialogs, each opened the way a user opens it
// (a row's button, the grid's toolbar, Add New POI and a click on the map).
#include <gtest/gtest.h>

#include <wx/propgrid/propgrid.h>
#include <wx/toolbar.h>

#include "app/desktop/gui/FramePoiEditing.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/properties/CPropGridDlg.h"
#include "app/desktop/panes/typetree/CPOITypeTreeCtrlDlg.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObject.h"
#include "tests/app/desktop/gui/frameTestEnv.h"
#include "tests/support/wxEvents.h"
#include "tests/support/wxModalScript.h"

namespace {

using guitest::FrameScreenshots;
using guitest::settle;
using guitest::shot;

TEST_F(FrameScreenshots, PropertiesTypeTreeAndPoiDialogs) {
    ASSERT_NO_FATAL_FAILURE(OpenDemoProject());
    poiEditing_C& editing = frame->PoiEditing()->Editing();
    propGridWnd_C* grid = static_cast<CPropGridDlg*>(frame->GetPane(paneProperties))->Content();
    typeTreePaneWnd_C* types = static_cast<CPOITypeTreeCtrlDlg*>(frame->GetPane(panePOIType))->Content();
    ASSERT_TRUE(grid && types);

    // Each dialog is shown where it opens, pictured and cancelled.
    std::string name;
    wxtest::modalScript_C pictures([&](wxDialog& d) {
        auto* dlg = dynamic_cast<poiDialog_C*>(&d);
        ASSERT_TRUE(dlg) << name;
        dlg->PlaceAsStored();
        dlg->Show();
        settle();
        EXPECT_TRUE(shot(dir, name.c_str())) << name;
        dlg->Hide();
    });
    auto pressRow = [&](const char* row, const char* picture) {
        wxPGProperty* p = grid->Grid()->GetPropertyByLabel(row);
        ASSERT_TRUE(p) << row;
        grid->Grid()->SelectProperty(p);
        name = picture;
        grid->PressButton(grid->FocusedItem());
        settle();
    };

    // The museum selected on its map.
    kwnDB_S* db = shots.env.mgr.GetPrjDBHandle()->db.get();
    kwnPoiRec_S* museum = nullptr;
    for (int id = 1; id < 20 && !museum; ++id) {
        kwnPoiRec_S* poi = kwnGetLive<kwnPoiRec_S>(db, kwnObjPOI, id);
        if (poi && std::u16string(poi->fName) == u"Maritime Museum") museum = poi;
    }
    ASSERT_NE(nullptr, museum);
    docMapView_C* view = nullptr;
    for (DocMapView_V* v : doc.GetMapViews())
        if (v->GetMapRec() && v->GetMapRec()->id == museum->fMapID) view = static_cast<docMapView_C*>(v);
    ASSERT_NE(nullptr, view);
    doc.Panes().ProjectTree().SelectProjectTreeItem(view->GetMapRec());
    doc.ActivateMapWnd(view);
    shots.options.showPOIInfoTip = false;
    ASSERT_TRUE(view->View().SelectObj(museum));
    view->View().ScrollSelIntoView();
    frame->BringPaneIntoView(paneProperties);
    settle();
    settle();
    EXPECT_TRUE(shot(dir, "18-every-pane-filled"));
    // The pane with room for every row: the panes below and beside it put away.
    for (framePane_E pane : {panePOIList, paneBrowser, paneOverview}) frame->ShowPane(pane, false);
    settle();
    EXPECT_TRUE(shot(dir, "11-properties-every-field"));

    ASSERT_NO_FATAL_FAILURE(pressRow("Type", "14-change-poi-type"));
    ASSERT_NO_FATAL_FAILURE(pressRow("Photo", "15-attach-image"));
    ASSERT_NO_FATAL_FAILURE(pressRow("Description", "17-simple-text-editor"));

    // Add New POI and a click beside the museum.
    name = "13-add-poi";
    view->View().ToggleAddPOI();
    const wxSize area = view->Window()->GetClientSize();
    editing.RunAddPOIDialog(view, {area.x / 2 + 40, area.y / 2 + 40});
    view->View().ToggleAddPOI();
    settle();

    // The museum's type in the tree, its page in the pane, and Add type field on the grid.
    typeTreeModel_C& tree = types->Model();
    for (int n = 0; n < tree.NodeCount(); ++n)
        if (tree.Node(n).text == u"Museum") types->Tree()->SelectItem(types->Tree()->ItemOf(n));
    frame->BringPaneIntoView(panePOIType);
    frame->BringPaneIntoView(paneProperties);
    settle();
    settle();
    EXPECT_TRUE(shot(dir, "12-poi-type-tree"));
    name = "16-add-type-field";
    grid->ToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxtest::command(grid->ToolBar(), wxEVT_TOOL, propCmdAddTypeField);
    settle();
}

}  // namespace
