// The Properties pane, the POI Type pane and the POI dialogs beside a real map view on a real
// project, through window events: a POI clicked on the map fills the pane, an edit in the grid
// reaches the database file, a type made in the tree gets a field and a POI through Add POI,
// and a cancelled Add POI leaves nothing behind that the next edit could trip on.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <cstdlib>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/desktop/dialogs/poi/PoiEditing.h"
#include "app/desktop/mapview/CMainAreaMapWnd.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/properties/PropGridWnd.h"
#include "app/desktop/panes/typetree/CPOITypeTreeCtrl.h"
#include "base/imaging/imgCodec.h"
#include "base/imaging/imgImage.h"
#include "base/settings/vuWxText.h"
#include "tests/app/desktop/mapview/mainMapTestEnv.h"
#include "tests/app/desktop/panes/propTestProject.h"
#include "tests/support/dbSnapshot.h"
#include "tests/support/wxEvents.h"

namespace {

using namespace ptest;

void settle() {
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
}

// The map view's surroundings: the pane and the dialogs through the program's joint.
struct viewEnv : mapViewEnv_V, DesktopDialogs_V, PoiListPane_V, PoiPagesPane_V {
    kwnPrjDB_S* GetPrjDB() override { return editing ? editing->GetPrjDB() : nullptr; }
    PrjDocument_V* GetDocument() override { return editing ? editing->GetDocument() : nullptr; }
    PrjPrompts_V* GetPrompts() override { return editing ? editing->GetPrompts() : nullptr; }
    std::u16string GetMapImagePath(const kwnMapRec_S*) override { return image; }
    DocPanes_C& Panes() override { return panes; }
    void Connect(poiEditing_C* e) {
        editing = e;
        panes.SetProperties(e);
        panes.SetDialogs(this);
        panes.SetPoiList(this);
        panes.SetPages(this);
    }
    void RefillPOIList() override { ++listRefills; }
    bool RunAddPOIDialog(AreaMapWnd_V*, const mvPoint_S& p) override { return editing->RunAddPOIDialog(shown, p); }
    void ShowPOITip(AreaMapWnd_V*, kwnRec_S* poi, const mvRect_S&) override { tips.push_back(poi); }
    void UpdatePOIInfoPane(kwnRec_S* poi) override { infoPages.push_back(poi); }
    poiEditing_C* editing = nullptr;
    DocMapView_V* shown = nullptr;  // the view clicked, as the document shows it
    DocPanes_C panes;
    std::u16string image;
    int listRefills = 0;
    std::vector<kwnRec_S*> tips, infoPages;
};

class PoiPanes : public propProject {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(propProject::SetUp());
        addPoiModel_C::Counter() = 1;
        imgImage_C img;
        ASSERT_TRUE(img.Create(600, 400));
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 600; ++x) img.SetPixel(x, y, imgRgb_S{200, 220, 255});
        views.image = t.w("Harbour.png");
        std::u16string error;
        ASSERT_TRUE(imgSaveFile(views.image, img.View(), imgFormat_E::Png, error));

        frame = new wxFrame(nullptr, wxID_ANY, "POI panes", wxDefaultPosition, wxSize(1000, 640));
        poiEditing_C::hooks_S hooks;
        hooks.document = [this] { return &env.doc; };
        hooks.prompts = [this] { return &env.prompts; };
        hooks.workspace = [this] { return &mgr; };
        hooks.prjDB = [this] { return mgr.GetPrjDBHandle(); };
        hooks.activeView = [this] { return shownView.get(); };
        hooks.iconNames = [] { return std::vector<std::u16string>{u"place.png", u"cafe.png"}; };
        editing = std::make_unique<poiEditing_C>(frame, hooks);
        views.Connect(editing.get());
        editing->SetModal([this](poiDialog_C& dlg) { return script ? script(dlg) : wxID_CANCEL; });

        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        types = new typeTreePaneWnd_C(frame, *editing);
        editing->SetTypeTree(&types->Model());
        map = new CMainAreaMapWnd(frame, &views);
        shownView = std::make_unique<docMapView_C>(map);
        views.shown = shownView.get();
        grid = new propGridWnd_C(frame, editing->Pane(), *editing);
        sizer->Add(types, wxSizerFlags().Expand());
        sizer->Add(map, wxSizerFlags(1).Expand());
        sizer->Add(grid, wxSizerFlags().Expand());
        types->SetMinSize(wxSize(220, -1));
        grid->SetMinSize(wxSize(320, -1));
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        settle();
        ASSERT_TRUE(mvtest::showMapFromTopLeft(map->View(), propProject::map, views.image, map->GetClientSize().x,
                                               map->GetClientSize().y));
        types->Model().Init(u"");
        dbFile = u8(std::u16string(mgr.GetWorkFolder().Str())) + "bwuser.poi";
    }
    void TearDown() override {
        frame->Destroy();
        settle();
        editing.reset();
        propProject::TearDown();
    }
    void mouse(wxEventType type, int x, int y) { wxtest::mouse(map, type, {x, y}); }
    void click(int x, int y) {
        mouse(wxEVT_MOTION, x, y);
        mouse(wxEVT_LEFT_DOWN, x, y);
        mouse(wxEVT_LEFT_UP, x, y);
    }
    void command(wxWindow* w, int id) { wxtest::command(w, wxEVT_MENU, id); }
    void tool(wxToolBar* bar, int id) { wxtest::command(bar, wxEVT_TOOL, id); }
    // Types text into a row's editor and leaves it, as a user does.
    void typeInto(const char16_t* rowName, const wxString& text) {
        wxPGProperty* p = grid->Grid()->GetPropertyByLabel(vuToWxString(rowName));
        ASSERT_TRUE(p) << u8(rowName);
        grid->Grid()->SelectProperty(p, true);
        auto* edit = dynamic_cast<wxTextCtrl*>(grid->Grid()->GetEditorControl());
        ASSERT_TRUE(edit);
        edit->SetValue(text);
        grid->Grid()->CommitChangesFromEditor();
        settle();
    }
    std::string dbText(const std::string& sql) { return prjsnap::QueryText(dbFile, sql); }

    wxFrame* frame = nullptr;
    std::unique_ptr<poiEditing_C> editing;
    viewEnv views;
    typeTreePaneWnd_C* types = nullptr;
    CMainAreaMapWnd* map = nullptr;
    std::unique_ptr<docMapView_C> shownView;
    propGridWnd_C* grid = nullptr;
    std::function<int(poiDialog_C&)> script;
    std::string dbFile;
};

TEST_F(PoiPanes, AClickedPoiFillsThePaneAndAnEditReachesTheFileTheMapAndTheTip) {
    kwnAddTypeField(db(), u"Phone", root, poiFieldTelephone);
    kwnPoiRec_S* poi = map->View().AddPOI(root, u"Quay", {120, 90});
    ASSERT_TRUE(poi);
    map->View().SelectObj(nullptr);
    editing->Pane().Store().Clear();
    editing->LoadPropertyStore();
    click(120, 90);
    settle();
    EXPECT_EQ(u"POI Properties", editing->Pane().Shown().Name());
    ASSERT_TRUE(grid->Grid()->GetPropertyByLabel("Phone"));
    EXPECT_EQ("Quay", grid->Grid()->GetPropertyByLabel("Name")->GetValueAsString());

    env.doc.modified = false;
    int updates = env.doc.updates;
    ASSERT_NO_FATAL_FAILURE(typeInto(u"Phone", "555 0100"));
    EXPECT_EQ("555 0100", dbText("SELECT fValue FROM Val WHERE fZero = 0 AND fValue <> ''"));
    EXPECT_TRUE(env.doc.modified);
    EXPECT_EQ(updates + 1, env.doc.updates) << "one notice, which the map, the tip and the pages follow";

    updates = env.doc.updates;
    ASSERT_NO_FATAL_FAILURE(typeInto(u"Name", "Quay steps"));
    EXPECT_EQ("Quay steps", dbText("SELECT fName FROM POI WHERE fZero = 0"));
    EXPECT_EQ(updates + 1, env.doc.updates) << "one notice, which the POI List follows";

    // A refused position keeps the old one and says why.
    ASSERT_NO_FATAL_FAILURE(typeInto(u"X", "far left"));
    EXPECT_EQ(120, poi->fLongitude);
    EXPECT_FALSE(env.prompts.shown.empty());
}

TEST_F(PoiPanes, ATypeMadeInTheTreeGetsAFieldAndAPoiThroughAddPoi) {
    // Add New Type, then its label typed in the tree.
    tool(types->ToolBar(), typeCmdAddType);
    settle();
    wxTreeItemId item = types->Tree()->GetSelection();
    ASSERT_TRUE(item.IsOk());
    ASSERT_TRUE(types->Tree()->GetEditControl()) << "the new type's label is being edited";
    types->Tree()->GetEditControl()->SetValue("Cafe");
    types->Tree()->EndEditLabel(item, false);
    settle();
    kwnTypeRec_S* cafe = types->Model().GetSelectedType();
    ASSERT_TRUE(cafe);
    EXPECT_EQ(u"Cafe", std::u16string(cafe->fName));
    EXPECT_EQ(u"POI Type Properties", editing->Pane().Shown().Name());

    // The grid's Add type field button, answered in the dialog.
    grid->ToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(grid->ToolBar()->GetToolEnabled(propCmdAddTypeField));
    script = [](poiDialog_C& dlg) {
        auto& d = dynamic_cast<CAddNewTypeFieldDlg&>(dlg);
        d.NameEdit()->SetValue("Stars");
        d.Types()->SetSelection(3);  // Rating
        d.OnOK();
        return d.GetReturnCode();
    };
    tool(grid->ToolBar(), propCmdAddTypeField);
    settle();
    EXPECT_EQ(std::to_string(poiFieldRating), dbText("SELECT fObjType FROM ValD WHERE fZero = 0 AND fName = 'Stars'"));
    EXPECT_TRUE(grid->Grid()->GetPropertyByLabel("Stars"));

    // Add New POI, a click, and OK in Add POI with its proposed name.
    std::u16string proposed;
    script = [&](poiDialog_C& dlg) {
        auto& d = dynamic_cast<CAddPOIDlg&>(dlg);
        proposed = vuFromWxString(d.NameEdit()->GetValue());
        d.OnOK();
        return d.GetReturnCode();
    };
    command(map, cmdAddNewPOI);
    click(200, 150);
    settle();
    EXPECT_EQ(u"Cafe_1", proposed);
    EXPECT_EQ("Cafe_1", dbText("SELECT fName FROM POI WHERE fZero = 0"));
    EXPECT_EQ(std::to_string(cafe->id), dbText("SELECT fTypeID FROM POI WHERE fZero = 0"));
    EXPECT_EQ(u"POI Properties", editing->Pane().Shown().Name()) << "the new POI shows";
    EXPECT_TRUE(grid->Grid()->GetPropertyByLabel("Stars"));
    EXPECT_EQ(cafe, types->Model().GetSelectedType());
}

TEST_F(PoiPanes, ACancelledAddPoiLeavesNoPageBehind) {
    kwnNewType(db(), root, u"Cafe", u"cafe.png");
    types->Model().FillTree(u"Cafe");
    bool sawPage = false;
    script = [&](poiDialog_C& dlg) {
        auto& d = dynamic_cast<CAddPOIDlg&>(dlg);
        sawPage = editing->Pane().Shown().Owner() == &d.TreeModel();
        return wxID_CANCEL;
    };
    command(map, cmdAddNewPOI);
    click(200, 150);
    settle();
    EXPECT_TRUE(sawPage) << "the dialog's tree showed its type's page";
    EXPECT_EQ(0, editing->Pane().Shown().Count());
    EXPECT_EQ("<none>", dbText("SELECT fName FROM POI WHERE fZero = 0"));

    // The pane's own tree shows a page again, and its Name can be edited.
    types->Model().Select(types->Model().FindNode(types->Model().GetSelectedType()));
    settle();
    ASSERT_NO_FATAL_FAILURE(typeInto(u"Name", "Coffee"));
    EXPECT_EQ("Coffee", dbText("SELECT fName FROM TypeD WHERE fZero = 0 AND fParentID <> 0"));
    EXPECT_EQ(u"Coffee", vuFromWxString(types->Tree()->GetItemText(types->Tree()->GetSelection())));
}

}  // namespace
