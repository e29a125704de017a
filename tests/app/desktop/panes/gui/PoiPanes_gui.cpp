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

#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>

#include "app/common/logic/FieldValueText.h"
#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/desktop/dialogs/poi/PoiDialogRunner.h"
#include "app/desktop/mapview/CMainAreaMapWnd.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/properties/PoiEditing.h"
#include "app/desktop/panes/properties/PropGridWnd.h"
#include "app/desktop/panes/typetree/TypeTreePaneWnd.h"
#include "base/imaging/imgCodec.h"
#include "base/imaging/imgImage.h"
#include "base/settings/vuWxText.h"
#include "tests/app/desktop/mapview/mainMapTestEnv.h"
#include "tests/app/desktop/panes/propTestProject.h"
#include "tests/support/dbSnapshot.h"
#include "tests/support/wxEvents.h"
#include "tests/support/wxGrab.h"
#include "tests/support/wxModalScript.h"
#include "tests/support/wxWait.h"

namespace {

using namespace ptest;

void settle() {
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
}

// The map view's surroundings: the pane and the dialogs through the program's joint, the POI
// dialogs the real ones.
struct viewEnv : mapViewEnv_V, poiDialogRunner_C, PoiListPane_V, PoiPagesPane_V {
    kwnPrjDB_S* GetPrjDB() override { return editing ? editing->GetPrjDB() : nullptr; }
    PrjDocument_V* GetDocument() override { return editing ? editing->GetDocument() : nullptr; }
    PrjPrompts_V* GetPrompts() override { return editing ? editing->GetPrompts() : nullptr; }
    std::u16string GetMapImagePath(const kwnMapRec_S*) override { return image; }
    DocPanes_C& Panes() override { return panes; }
    void Connect(poiEditing_C* e) {
        editing = e;
        e->SetDialogs(this);
        panes.SetProperties(e);
        panes.SetDialogs(this);
        panes.SetPoiList(this);
        panes.SetPages(this);
    }
    void RefillPOIList() override { ++listRefills; }
    bool RunAddPOIDialog(AreaMapWnd_V*, const mvPoint_S& p) override { return editing->RunAddPOIDialog(shown, p); }
    void ShowPOITip(kwnRec_S* poi, const mvRect_S&) override { tips.push_back(poi); }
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
        hooks.iconNames = [] { return std::vector<std::u16string>{u"place.png", u"cafe.png"}; };
        env.mgr = &mgr;
        editing = std::make_unique<poiEditing_C>(env, hooks);
        views.SetParent(frame);
        views.Connect(editing.get());
        // Each POI dialog runs the test's script instead of a modal loop.
        dialogScript = std::make_unique<wxtest::modalScript_C>([this](wxDialog& d) {
            auto* dlg = dynamic_cast<poiDialog_C*>(&d);
            ASSERT_TRUE(dlg) << "not a POI dialog";
            d.SetReturnCode(script ? script(*dlg) : wxID_CANCEL);
        });

        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        types = new typeTreePaneWnd_C(frame, *editing);
        editing->SetTypeTree(&types->Model());
        map = new CMainAreaMapWnd(frame, &views);
        shownView = std::make_unique<docMapView_C>(map);
        views.shown = shownView.get();
        env.shown = shownView.get();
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
        dialogScript.reset();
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
    // The middle of a row's value cell in the grid, in client and screen coordinates.
    wxPoint valueCell(wxPGProperty* p) {
        wxPropertyGrid* g = grid->Grid();
        const wxRect r = g->GetPropertyRect(p, p);
        return g->CalcScrolledPosition(wxPoint(g->GetSplitterPosition() + 30, r.y + r.height / 2));
    }
    // A click of the user's pointer on a row's value cell.
    void clickValue(const char16_t* rowName) {
        wxPGProperty* p = grid->Grid()->GetPropertyByLabel(vuToWxString(rowName));
        ASSERT_TRUE(p) << u8(rowName);
        wxUIActionSimulator sim;
        sim.MouseMove(grid->Grid()->ClientToScreen(valueCell(p)));
        settle();
        sim.MouseClick();
        ASSERT_TRUE(wxtest::waitFor([&] { return grid->Grid()->GetSelection() == p; })) << u8(rowName);
        settle();
    }
    void typeKeys(const char* keys) {
        wxUIActionSimulator sim;
        for (const char* k = keys; *k; ++k) sim.Char(*k);
        settle();
    }

    wxFrame* frame = nullptr;
    std::unique_ptr<poiEditing_C> editing;
    viewEnv views;
    typeTreePaneWnd_C* types = nullptr;
    CMainAreaMapWnd* map = nullptr;
    std::unique_ptr<docMapView_C> shownView;
    propGridWnd_C* grid = nullptr;
    std::function<int(poiDialog_C&)> script;
    std::unique_ptr<wxtest::modalScript_C> dialogScript;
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

// A field of the same name in a type and its parent: the grid keeps both rows (its keys are its
// own, not the names), and Add type field refuses a name the chain already has.
TEST_F(PoiPanes, AFieldNameRepeatedInTheTypeChainShowsAndIsRefusedWhenAdded) {
    kwnTypeRec_S* food = kwnNewType(db(), root, u"Food", u"place.png");
    kwnTypeRec_S* cafe = kwnNewType(db(), food, u"Cafe", u"cafe.png");
    kwnAddTypeField(db(), u"Phone", food, poiFieldTelephone);
    types->Model().FillTree(u"Cafe");
    settle();
    ASSERT_EQ(cafe, types->Model().GetSelectedType());

    std::vector<std::u16string> refusals;
    script = [&](poiDialog_C& dlg) {
        auto& d = dynamic_cast<CAddNewTypeFieldDlg&>(dlg);
        d.NameEdit()->SetValue("Phone");
        d.OnOK();
        refusals = env.prompts.Messages();
        if (d.GetReturnCode() == wxID_OK) return int(wxID_OK);  // taken: the field is added, and the test fails
        d.NameEdit()->SetValue("Mobile");
        d.OnOK();
        return d.GetReturnCode();
    };
    grid->ToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    tool(grid->ToolBar(), propCmdAddTypeField);
    settle();
    ASSERT_EQ(1u, refusals.size());
    EXPECT_NE(std::u16string::npos, refusals[0].find(u"Phone"));
    EXPECT_EQ("Mobile", dbText("SELECT group_concat(fName) FROM ValD WHERE fZero = 0 AND fParentID = " +
                               std::to_string(cafe->id)));

    // A project made elsewhere may hold the repeat already: the page and a POI's rows show both.
    kwnAddTypeField(db(), u"Phone", cafe, poiFieldTelephone);
    types->Model().FillTree(u"Cafe");
    settle();
    int phones = 0;
    for (wxPropertyGridIterator it = grid->Grid()->GetIterator(); !it.AtEnd(); ++it) phones += (*it)->GetLabel() == "Phone";
    EXPECT_EQ(2, phones);
    kwnPoiRec_S* poi = map->View().AddPOI(cafe, u"Corner", {120, 90});
    ASSERT_TRUE(poi);
    map->View().SelectObj(nullptr);
    click(120, 90);
    settle();
    EXPECT_EQ(u"POI Properties", editing->Pane().Shown().Name());
    phones = 0;
    for (wxPropertyGridIterator it = grid->Grid()->GetIterator(); !it.AtEnd(); ++it) phones += (*it)->GetLabel() == "Phone";
    EXPECT_EQ(2, phones);
}

// The cells edited through a dialog or a box, as a user meets them: the Text cell opens the Simple
// Text Editor when the user starts typing, the Image and Type cells take no typing (their text
// would be dropped), and the check box says Yes or No.
TEST_F(PoiPanes, TheTextImageTypeAndCheckboxCellsAnswerTheUsersKeysAndClicks) {
    kwnPoiRec_S* poi = map->View().AddPOI(root, u"Quay", {120, 90});
    ASSERT_TRUE(poi);
    Value(poi, root, u"Menu", poiFieldText, u"Soup\r\nBread");
    Value(poi, root, u"Photo", poiFieldImage, u"quay.png");
    Value(poi, root, u"Open", poiFieldCheckbox, u"1");
    map->View().SelectObj(nullptr);
    frame->Raise();
    click(120, 90);
    settle();
    ASSERT_EQ(u"POI Properties", editing->Pane().Shown().Name());

    std::u16string editorGot;
    script = [&](poiDialog_C& dlg) {
        auto& d = dynamic_cast<CSimpleTextEditorDlg&>(dlg);
        editorGot = vuFromWxString(d.TextEdit()->GetValue());
        d.TextEdit()->SetValue("Soup\nBread\nTea");
        d.TextEdit()->MarkDirty();  // as the user's typing does
        d.OnOK();
        return d.GetReturnCode();
    };
    ASSERT_NO_FATAL_FAILURE(clickValue(u"Menu"));
    EXPECT_EQ("Soup\u2026", grid->Grid()->GetPropertyByLabel("Menu")->GetValueAsString().utf8_string());
    typeKeys("x");
    ASSERT_TRUE(wxtest::waitFor([&] { return !editorGot.empty(); })) << "a key typed in the cell opens the editor";
    EXPECT_EQ(u"Soup\nBread", editorGot);
    ASSERT_TRUE(wxtest::waitFor([&] { return dbText("SELECT count(*) FROM Val WHERE fValue LIKE '%Tea'") == "1"; }));
    EXPECT_EQ("Soup\r\nBread\r\nTea", dbText("SELECT fValue FROM Val WHERE fValue LIKE '%Tea'"));
    script = nullptr;

    for (const char16_t* row : {u"Photo", u"Type"}) {
        SCOPED_TRACE(u8(row));
        ASSERT_NO_FATAL_FAILURE(clickValue(row));
        const wxString before = grid->Grid()->GetPropertyByLabel(vuToWxString(row))->GetValueAsString();
        auto* box = dynamic_cast<wxTextCtrl*>(grid->Grid()->GetEditorControl());
        ASSERT_TRUE(box);
        typeKeys("zz");
        EXPECT_EQ(before, box->GetValue()) << "the box takes no typing";
        EXPECT_FALSE(box->IsEditable());
    }
    EXPECT_EQ("quay.png", dbText("SELECT fValue FROM Val WHERE fValue LIKE 'quay%'"));
    EXPECT_EQ("1", dbText("SELECT count(*) FROM Val WHERE fValue = 'Soup' || char(13, 10) || 'Bread' || char(13, 10) || 'Tea'"))
        << "leaving the Text cell stores nothing of what its box shows";

    // The check box's word: the cell's picture right of the box changes with the state.
    wxPGProperty* open = grid->Grid()->GetPropertyByLabel("Open");
    ASSERT_TRUE(open);
    EXPECT_EQ("Yes", open->GetValueAsString());
    auto wordPicture = [&] {
        grid->Grid()->SelectProperty(grid->Grid()->GetPropertyByLabel("Name"));
        const wxImage all = wxtest::grab(grid->Grid());
        const wxPoint at = valueCell(open);
        const wxRect r = grid->Grid()->GetPropertyRect(open, open);
        return all.GetSubImage(wxRect(at.x - 10, at.y - r.height / 2 + 2, 40, r.height - 4));
    };
    const wxImage yes = wordPicture();
    ASSERT_NO_FATAL_FAILURE(clickValue(u"Open"));
    wxUIActionSimulator sim;
    const wxRect r = grid->Grid()->GetPropertyRect(open, open);
    sim.MouseMove(grid->Grid()->ClientToScreen(
        grid->Grid()->CalcScrolledPosition(wxPoint(grid->Grid()->GetSplitterPosition() + r.height / 2, r.y + r.height / 2))));
    settle();
    sim.MouseClick();
    ASSERT_TRUE(wxtest::waitFor([&] { return dbText("SELECT count(*) FROM Val WHERE fValue = '0'") == "1"; }))
        << "a click on the box unchecks it";
    EXPECT_EQ("No", open->GetValueAsString());
    const wxImage no = wordPicture();
    EXPECT_NE(0, memcmp(yes.GetData(), no.GetData(), static_cast<size_t>(yes.GetWidth()) * yes.GetHeight() * 3))
        << "the cell shows its word after the box";
}

// A megabyte of multi-line text in one value: the grid draws its first line, so a paint of the
// pane takes no longer than with a short value.
TEST_F(PoiPanes, APaneWithAMegabyteOfTextPaintsQuickly) {
    std::u16string big;
    while (big.size() < 1000000) big += u"A line of a long note, stored as the handheld stores it.\r\n";
    kwnPoiRec_S* poi = map->View().AddPOI(root, u"Quay", {120, 90});
    ASSERT_TRUE(poi);
    for (const char16_t* field : {u"Notes", u"History", u"Menu"}) Value(poi, root, field, poiFieldText, big.c_str());
    map->View().SelectObj(nullptr);
    click(120, 90);
    settle();
    ASSERT_TRUE(grid->Grid()->GetPropertyByLabel("Notes"));
    grid->Grid()->SelectProperty(grid->Grid()->GetPropertyByLabel("Notes"));
    settle();
    // The best of a few paints: a busy machine slows one, not all.
    double bestMs = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        grid->Grid()->Refresh();
        grid->Grid()->Update();
        bestMs = std::min(bestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        settle();
    }
    EXPECT_LT(bestMs, 100.0);
    std::printf("pane paint with three 1 MB values: %.1f ms\n", bestMs);

    // The editor still gets all of it.
    std::u16string editorGot;
    script = [&](poiDialog_C& dlg) {
        editorGot = vuFromWxString(dynamic_cast<CSimpleTextEditorDlg&>(dlg).TextEdit()->GetValue());
        return wxID_CANCEL;
    };
    grid->PressButton(grid->FocusedItem());
    settle();
    EXPECT_EQ(poiTextToEdited(big).size(), editorGot.size());
}

// The box of the Simple Text Editor has no undo of its own: Ctrl+Z and the Undo tool take back
// the last edit, and the tool is enabled only when there is one.
TEST_F(PoiPanes, TheSimpleTextEditorUndoesTheLastEditByCtrlZAndByItsTool) {
    auto* dlg = new CSimpleTextEditorDlg(frame, *editing, u"Soup");
    dlg->Show();
    dlg->Raise();
    settle();
    wxTextCtrl* box = dlg->TextEdit();
    auto undoEnabled = [&] {
        dlg->ToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dlg->ToolBar()->GetToolEnabled(wxID_UNDO);
    };
    EXPECT_FALSE(undoEnabled());
    wxUIActionSimulator sim;
    sim.MouseMove(box->GetScreenRect().GetLeft() + 40, box->GetScreenRect().GetTop() + 40);
    sim.MouseClick();
    settle();
    box->SetInsertionPointEnd();
    typeKeys(" and bread");
    ASSERT_TRUE(wxtest::waitFor([&] { return box->GetValue() == "Soup and bread"; })) << box->GetValue();
    EXPECT_TRUE(undoEnabled());
    sim.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(wxtest::waitFor([&] { return box->GetValue() == "Soup"; })) << box->GetValue();

    box->SetInsertionPointEnd();
    typeKeys(" of the day");
    ASSERT_TRUE(wxtest::waitFor([&] { return box->GetValue() == "Soup of the day"; })) << box->GetValue();
    tool(dlg->ToolBar(), wxID_UNDO);
    EXPECT_EQ("Soup", box->GetValue());
    tool(dlg->ToolBar(), wxID_UNDO);
    EXPECT_EQ("Soup of the day", box->GetValue()) << "Undo again puts the edit back";
    dlg->OnOK();
    EXPECT_EQ(u"Soup of the day", dlg->GetText());
    dlg->Destroy();
    settle();
}

// Enter in Add POI's name box accepts the dialog: OK is its default button.
TEST_F(PoiPanes, EnterInAddPoisNameAcceptsIt) {
    script = [&](poiDialog_C& dlg) {
        auto& d = dynamic_cast<CAddPOIDlg&>(dlg);
        d.Show();
        d.Raise();
        settle();
        wxUIActionSimulator sim;
        const wxRect box = d.NameEdit()->GetScreenRect();
        sim.MouseMove(box.GetLeft() + box.width / 2, box.GetTop() + box.height / 2);
        sim.MouseClick();
        settle();
        d.NameEdit()->SelectAll();
        typeKeys("kiosk");
        sim.Char(WXK_RETURN);
        wxtest::waitFor([&] { return !d.IsShown(); });
        return d.GetReturnCode();
    };
    command(map, cmdAddNewPOI);
    click(200, 150);
    settle();
    EXPECT_EQ("kiosk", dbText("SELECT fName FROM POI WHERE fZero = 0"));
}

// Adding, moving and removing a type refill the tree: the branches the user had opened stay open
// and the closed ones closed.
TEST_F(PoiPanes, TheTypeTreeKeepsItsOpenBranchesThroughAddMoveAndRemove) {
    kwnTypeRec_S* food = kwnNewType(db(), root, u"Food", u"place.png");
    kwnNewType(db(), food, u"Cafe", u"cafe.png");
    kwnTypeRec_S* shop = kwnNewType(db(), root, u"Shop", u"place.png");
    kwnNewType(db(), shop, u"Bakery", u"place.png");
    kwnTypeRec_S* sea = kwnNewType(db(), root, u"Sea", u"place.png");
    kwnNewType(db(), sea, u"Pier", u"place.png");
    types->Model().FillTree(u"Shop");
    settle();
    wxTreeCtrl* tree = types->Tree();
    auto itemOf = [&](const kwnTypeRec_S* type) { return types->Tree()->ItemOf(types->Model().FindNode(type)); };
    tree->Expand(itemOf(food));
    tree->Expand(itemOf(shop));
    tree->Collapse(itemOf(sea));
    auto expanded = [&] {
        return std::vector<bool>{tree->IsExpanded(itemOf(root)), tree->IsExpanded(itemOf(food)),
                                 tree->IsExpanded(itemOf(shop)), tree->IsExpanded(itemOf(sea))};
    };
    const std::vector<bool> open{true, true, true, false};
    ASSERT_EQ(open, expanded());

    tool(types->ToolBar(), typeCmdMoveUp);  // Shop above Food
    settle();
    EXPECT_EQ(open, expanded()) << "after a move";
    tool(types->ToolBar(), typeCmdAddType);
    settle();
    if (tree->GetEditControl()) tree->EndEditLabel(tree->GetSelection(), true);
    settle();
    EXPECT_EQ(open, expanded()) << "after an add";
    types->Model().Select(types->Model().FindNode(sea));
    tool(types->ToolBar(), typeCmdRemoveType);
    settle();
    EXPECT_EQ(-1, types->Model().FindNode(sea));
    EXPECT_TRUE(tree->IsExpanded(itemOf(food))) << "after a remove";
    EXPECT_TRUE(tree->IsExpanded(itemOf(shop))) << "after a remove";
}

// A row's help shows while the pointer rests on the row, and goes once the row is chosen for an
// edit (it would cover the rows below) and when the pane shows another page.
TEST_F(PoiPanes, ARowsHelpGoesWhenTheRowIsChosenOrThePageChanges) {
    ASSERT_TRUE(map->View().AddPOI(root, u"Quay", {120, 90}));
    map->View().SelectObj(nullptr);
    click(120, 90);
    settle();
    wxPropertyGrid* g = grid->Grid();
    auto hover = [&](const char* row) {
        wxPGProperty* p = g->GetPropertyByLabel(row);
        const wxRect r = g->GetPropertyRect(p, p);
        wxUIActionSimulator sim;
        sim.MouseMove(g->ClientToScreen(g->CalcScrolledPosition(wxPoint(20, r.y + r.height / 2))));
        return wxtest::waitFor([&] { return g->GetToolTipText() == p->GetHelpString(); });
    };
    ASSERT_TRUE(hover("Name")) << "the help shows under the pointer";
    ASSERT_NO_FATAL_FAILURE(clickValue(u"Name"));
    EXPECT_EQ("", g->GetToolTipText()) << "the row chosen";
    ASSERT_TRUE(hover("Type"));
    types->Model().Select(types->Model().FindNode(root));
    settle();
    ASSERT_EQ(u"POI Type Properties", editing->Pane().Shown().Name());
    EXPECT_EQ("", g->GetToolTipText()) << "another page";
}

}  // namespace
