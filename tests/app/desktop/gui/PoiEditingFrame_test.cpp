// The Properties pane, the POI Type pane and Add POI in the program's own frame, through window
// events on a real project with a real map view: the type tree shows the project's types and
// takes a new one, Add New POI and a click on the map open Add POI whose OK makes the POI (the
// list and the Properties pane show it), a POI clicked on the map fills the pane, and an edit in
// the grid reaches the project's database file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/aui/auibook.h>
#include <wx/toolbar.h>

#include "app/desktop/gui/FramePoiEditing.h"
#include "app/desktop/icons/CIconMgrDlg.h"
#include "app/desktop/icons/IconImageList.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/mapview/DesktopMapViews.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/poilist/CObjListWnd.h"
#include "app/desktop/panes/poilist/CSearchFilterDlg.h"
#include "app/desktop/panes/properties/CPropGridDlg.h"
#include "app/desktop/panes/typetree/CPOITypeTreeCtrlDlg.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnRecords.h"
#include "base/settings/vuWxText.h"
#include "base/workspace/IconMgr.h"
#include "tests/app/desktop/gui/frameTestEnv.h"
#include "tests/base/imaging/imgTestPictures.h"
#include "tests/support/dbSnapshot.h"
#include "tests/support/screenPicture.h"
#include "tests/support/wxEvents.h"
#include "tests/support/wxModalScript.h"

namespace {

using prjtest::u8;
using wxtest::modalScript_C;

// The events a step queued (refills after a commit, the list's fill) run.
void settle() {
    for (int i = 0; i < 8; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
}

// How many pixels of a 16 x 16 picture the window shows, at its best place within 3 pixels of
// (x, y) (colours within a small step of each other).
int shownPixelsOf(const wxImage& shown, const imgImage_C& picture, int x, int y) {
    int best = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            int same = 0;
            for (int py = 0; py < picture.Height(); ++py)
                for (int px = 0; px < picture.Width(); ++px) {
                    const int sx = x + dx + px, sy = y + dy + py;
                    if (sx < 0 || sy < 0 || sx >= shown.GetWidth() || sy >= shown.GetHeight()) continue;
                    const imgRgb_S c = picture.GetPixel(px, py);
                    same += std::abs(shown.GetRed(sx, sy) - c.r) <= 12 && std::abs(shown.GetGreen(sx, sy) - c.g) <= 12 &&
                            std::abs(shown.GetBlue(sx, sy) - c.b) <= 12;
                }
            best = std::max(best, same);
        }
    return best;
}

class PoiEditingFrameTest : public guitest::frameTest<> {
protected:
    std::unique_ptr<MapViewFactory_V> makeMapViews(wxWindow* mapArea) override {
        return CreateDesktopMapViewFactory(mapArea, doc, options, frame->ProjectIconPictures());
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(guitest::frameTest<>::SetUp());
        // Each dialog runs the test's script instead of a modal loop (a test's own script, made
        // later, comes first).
        dialogScript = std::make_unique<modalScript_C>([this](wxDialog& d) {
            auto* dlg = dynamic_cast<poiDialog_C*>(&d);
            ASSERT_TRUE(dlg) << "not a POI dialog";
            d.SetReturnCode(script ? script(*dlg) : wxID_CANCEL);
        });
        t.write("src/.keep", "");
        std::u16string error;
        ASSERT_TRUE(imgSaveFile(t.w("src/Harbour.png"), testPicture(1600, 1200).View(), imgFormat_E::Png, error))
            << u8(error);
        ASSERT_TRUE(doc.NewPrj(u"Harbour", u""));
        doc.InsertMapFiles({vuWString_C(t.w("src/Harbour.png"))});
        settle();
        ASSERT_TRUE(doc.GetActiveMapWnd() && doc.GetActiveMapWnd()->HasImage());
        mapWindow = static_cast<docMapView_C*>(doc.GetActiveMapWnd())->Window();
        dbFile = u8(std::u16string(mgr.GetWorkFolder().Str())) + "bwuser.poi";
    }

    typeTreePaneWnd_C* types() { return static_cast<CPOITypeTreeCtrlDlg*>(frame->GetPane(panePOIType))->Content(); }
    wxPropertyGrid* grid() {
        return static_cast<CPropGridDlg*>(frame->GetPane(paneProperties))->Content()->Grid();
    }
    CObjListWnd* list() { return static_cast<CSearchFilterDlg*>(frame->GetPane(panePOIList))->List(); }
    std::string shown(const char* row) {
        wxPGProperty* p = grid()->GetPropertyByLabel(row);
        return p ? p->GetValueAsString().utf8_string() : "<no row>";
    }
    std::string dbText(const std::string& sql) { return prjsnap::QueryText(dbFile, sql); }
    // A row's text in the column of that heading.
    std::string listCell(long row, const char* heading) {
        for (int c = 0; c < list()->GetColumnCount(); ++c) {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT);
            list()->GetColumn(c, column);
            if (column.GetText() == heading) return list()->GetItemText(row, c).utf8_string();
        }
        return "<no column>";
    }

    void mouse(wxEventType type, wxPoint at) { wxtest::mouse(mapWindow, type, at); }
    void click(wxPoint at) {
        mouse(wxEVT_MOTION, at);
        mouse(wxEVT_LEFT_DOWN, at);
        mouse(wxEVT_LEFT_UP, at);
        settle();
    }
    void menu(int id) { wxtest::command(frame, wxEVT_MENU, id); }
    void tool(wxToolBar* bar, int id) {
        wxtest::command(bar, wxEVT_TOOL, id);
        settle();
    }
    // Types text into a row's editor and leaves it, as a user does.
    void typeInto(const char* row, const wxString& text) {
        wxPGProperty* p = grid()->GetPropertyByLabel(row);
        ASSERT_TRUE(p) << row;
        grid()->SelectProperty(p, true);
        auto* edit = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
        ASSERT_TRUE(edit);
        edit->SetValue(text);
        grid()->CommitChangesFromEditor();
        settle();
    }
    // Add New POI, a click, and Add POI answered with the name.
    void addPoi(wxPoint at, const wxString& name) {
        script = [name](poiDialog_C& dlg) {
            auto& d = dynamic_cast<CAddPOIDlg&>(dlg);
            d.NameEdit()->SetValue(name);
            d.OnOK();
            return d.GetReturnCode();
        };
        menu(cmdAddNewPOI);
        click(at);
        script = nullptr;
    }

    ViewOptions_S options;
    CMainAreaMapWnd* mapWindow = nullptr;
    std::function<int(poiDialog_C&)> script;
    std::unique_ptr<modalScript_C> dialogScript;
    std::string dbFile;
};

TEST_F(PoiEditingFrameTest, ATypeMadeInTheTreeGetsAPoiThroughAddPoiThatTheListAndThePaneShow) {
    // The new project's tree: its root type.
    ASSERT_TRUE(types());
    wxTreeCtrl* tree = types()->Tree();
    ASSERT_TRUE(tree->GetSelection().IsOk());
    EXPECT_EQ("Generic Type", tree->GetItemText(tree->GetSelection()));

    // Add New Type and its label typed.
    tool(types()->ToolBar(), typeCmdAddType);
    ASSERT_TRUE(tree->GetEditControl()) << "the new type's label is being edited";
    tree->GetEditControl()->SetValue("Cafe");
    tree->EndEditLabel(tree->GetSelection(), false);
    settle();
    EXPECT_EQ("Cafe", dbText("SELECT fName FROM TypeD WHERE fZero = 0 AND fParentID <> 0"));
    EXPECT_EQ(u"POI Type Properties", frame->PoiEditing()->Editing().Pane().Shown().Name());
    EXPECT_EQ("Cafe", shown("Name")) << "the new type's page";

    // Add New POI, a click in the middle of the map, OK: a POI of the type selected in the tree.
    const wxPoint middle(mapWindow->GetClientSize().x / 2, mapWindow->GetClientSize().y / 2);
    ASSERT_NO_FATAL_FAILURE(addPoi(middle, "Quay"));
    EXPECT_EQ("Quay", dbText("SELECT fName FROM POI WHERE fZero = 0"));
    kwnTypeRec_S* cafe = types()->Model().GetSelectedType();
    ASSERT_TRUE(cafe);
    EXPECT_EQ(u"Cafe", std::u16string(cafe->fName)) << "the tree selects the new POI's type";
    EXPECT_EQ(std::to_string(cafe->id), dbText("SELECT fTypeID FROM POI WHERE fZero = 0"));
    ASSERT_EQ(1, list()->GetItemCount()) << "the POI list shows the new POI";
    EXPECT_EQ("Quay", listCell(0, "POI Name"));
    EXPECT_EQ(u"POI Properties", frame->PoiEditing()->Editing().Pane().Shown().Name());
    EXPECT_EQ("Quay", shown("Name")) << "the Properties pane shows the new POI";
    EXPECT_EQ("Cafe", shown("Type"));
    EXPECT_TRUE(frame->IsPaneShown(paneProperties));

    // Cancelled, Add POI makes nothing.
    script = [](poiDialog_C&) { return wxID_CANCEL; };
    menu(cmdAddNewPOI);
    click(middle + wxPoint(60, 40));
    EXPECT_EQ("1", dbText("SELECT COUNT(*) FROM POI WHERE fZero = 0"));
}

TEST_F(PoiEditingFrameTest, APoiClickedOnTheMapFillsThePaneAndAnEditReachesTheFile) {
    const wxPoint middle(mapWindow->GetClientSize().x / 2, mapWindow->GetClientSize().y / 2);
    ASSERT_NO_FATAL_FAILURE(addPoi(middle, "Quay"));
    ASSERT_EQ("Quay", dbText("SELECT fName FROM POI WHERE fZero = 0"));

    // The type's page in the pane, then the POI clicked on the map.
    types()->Model().Select(types()->Model().Roots().front());
    settle();
    ASSERT_EQ("Generic Type", shown("Name"));
    click(middle);
    EXPECT_EQ("Quay", shown("Name")) << "the clicked POI's properties";
    EXPECT_NE("<no row>", shown("Latitude"));

    // An edit in the grid: the file, the list and the document follow.
    doc.SetModifiedFlag(false);
    ASSERT_NO_FATAL_FAILURE(typeInto("Name", "Quay steps"));
    EXPECT_EQ("Quay steps", dbText("SELECT fName FROM POI WHERE fZero = 0"));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(1, list()->GetItemCount());
    EXPECT_EQ("Quay steps", listCell(0, "POI Name"));
}

// A refresh of every view (after a field edit) leaves the shown POI's page in the pane: a hidden
// view with nothing selected does not empty it.
// The map's context menu "Properties" on a POI brings the Properties tab forward, showing that
// POI.
TEST_F(PoiEditingFrameTest, TheContextMenusPropertiesShowsTheObjectUnderThePointerInThePane) {
    const wxPoint middle(mapWindow->GetClientSize().x / 2, mapWindow->GetClientSize().y / 2);
    ASSERT_NO_FATAL_FAILURE(addPoi(middle, "Quay"));
    // The POI Information tab in front.
    frame->BringPaneIntoView(panePOIInfo);
    settle();
    ASSERT_NE(frame->GetPane(paneProperties), frame->GetGroup(groupProperties)->GetCurrentPage());

    // The right click selects what is under the pointer; the menu's item sends its command.
    mapWindow->View().OnContextMenu({middle.x, middle.y});
    wxtest::command(mapWindow, wxEVT_MENU, cmdMapProperties);
    settle();
    EXPECT_EQ(frame->GetPane(paneProperties), frame->GetGroup(groupProperties)->GetCurrentPage());
    EXPECT_EQ(u"POI Properties", frame->PoiEditing()->Editing().Pane().Shown().Name());
    EXPECT_EQ("Quay", shown("Name"));
}

TEST_F(PoiEditingFrameTest, ARefreshOfAllViewsKeepsTheShownPoisPage) {
    const wxPoint middle(mapWindow->GetClientSize().x / 2, mapWindow->GetClientSize().y / 2);
    ASSERT_NO_FATAL_FAILURE(addPoi(middle, "Quay"));
    DocMapView_V* harbour = doc.GetActiveMapWnd();
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(t.w("src/Pier.png"), testPicture(400, 300).View(), imgFormat_E::Png, error)) << u8(error);
    doc.InsertMapFiles({vuWString_C(t.w("src/Pier.png"))});
    doc.ActivateMapWnd(harbour);
    settle();
    click(middle);
    ASSERT_EQ("Quay", shown("Name"));

    doc.UpdateAllViews(0);
    settle();
    EXPECT_EQ("Quay", shown("Name")) << "the hidden Pier view leaves the page alone";
}

// The idle-time update asks every tool bar for its tools' states and for its own: a bar that
// answered its own question with "disabled" took every tool with it (greyed, and deaf to clicks,
// whatever its tools' states said).
TEST_F(PoiEditingFrameTest, TheIdleUpdateLeavesEveryToolBarEnabledAndTheTypeToolsFollowTheSelection) {
    tool(types()->ToolBar(), typeCmdAddType);
    ASSERT_TRUE(types()->Tree()->GetEditControl());
    types()->Tree()->GetEditControl()->SetValue("Cafe");
    types()->Tree()->EndEditLabel(types()->Tree()->GetSelection(), false);
    settle();

    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    std::vector<wxToolBar*> bars;
    std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
        if (auto* bar = dynamic_cast<wxToolBar*>(w)) bars.push_back(bar);
        for (wxWindow* child : w->GetChildren()) collect(child);
    };
    collect(frame);
    ASSERT_GE(bars.size(), 3u) << "the POI Type, Properties and Project Tree panes' bars at least";
    for (wxToolBar* bar : bars) EXPECT_TRUE(bar->IsEnabled()) << bar->GetParent()->GetName().utf8_string();

    wxToolBar* typeTools = types()->ToolBar();
    EXPECT_TRUE(typeTools->IsEnabled());
    EXPECT_TRUE(typeTools->GetToolEnabled(typeCmdRemoveType)) << "Cafe is not the root";
    tool(typeTools, typeCmdRemoveType);
    EXPECT_EQ("0", dbText("SELECT COUNT(*) FROM TypeD WHERE fZero = 0 AND fName = 'Cafe'"));
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(typeTools->GetToolEnabled(typeCmdRemoveType)) << "the root type is selected again";
    EXPECT_TRUE(typeTools->GetToolEnabled(typeCmdAddType));
}

// The tree reports a label left as it was (Enter, Escape, a click elsewhere) as a cancelled edit.
// A new type's "<New Type>" is refused that way too, and asked for again, so that no type keeps
// the placeholder (types are told apart by name); an existing type's name left as it was is no
// change at all.
TEST_F(PoiEditingFrameTest, ANewTypesPlaceholderLeftAsItWasIsAskedForAgain) {
    wxTreeCtrl* tree = types()->Tree();
    const std::string refused = "Name exists or is invaild. Please give another new name.";
    struct row { bool discard; const char* why; };
    const row rows[] = {{false, "Enter without typing"}, {true, "Escape"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        types()->Model().Select(types()->Model().Roots().front());
        tool(types()->ToolBar(), typeCmdAddType);
        ASSERT_TRUE(tree->GetEditControl());
        const size_t shownBefore = prompts.shown.size();
        tree->EndEditLabel(tree->GetSelection(), r.discard);
        settle();
        ASSERT_EQ(shownBefore + 1, prompts.shown.size());
        EXPECT_EQ(refused, prompts.shown.back());
        ASSERT_TRUE(tree->GetEditControl()) << "the new type's name is asked for again";
        tree->GetEditControl()->SetValue(r.discard ? "Pier" : "Quay");
        tree->EndEditLabel(tree->GetSelection(), false);
        settle();
        EXPECT_EQ(shownBefore + 1, prompts.shown.size());
        EXPECT_FALSE(tree->GetEditControl());
    }
    EXPECT_EQ("0", dbText("SELECT COUNT(*) FROM TypeD WHERE fZero = 0 AND fName = '<New Type>'"));
    EXPECT_EQ("2", dbText("SELECT COUNT(*) FROM TypeD WHERE fZero = 0 AND fName IN ('Quay', 'Pier')"));

    // The root type's name left as it was: nothing asked, nothing changed.
    ASSERT_TRUE(doc.SavePrj());
    types()->Model().Select(types()->Model().Roots().front());
    tree->EditLabel(tree->GetSelection());
    ASSERT_TRUE(tree->GetEditControl());
    const size_t shownBefore = prompts.shown.size();
    tree->EndEditLabel(tree->GetSelection(), true);
    settle();
    EXPECT_EQ(shownBefore, prompts.shown.size());
    EXPECT_FALSE(tree->GetEditControl());
    EXPECT_FALSE(doc.IsModified());
}

// A type's page shows the fields it inherits read-only and drawn in the disabled colour, its own
// fields editable in the ordinary one, so the two can be told apart at a glance.
TEST_F(PoiEditingFrameTest, ATypesInheritedFieldsAreDrawnGreyedAndItsOwnAreNot) {
    kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
    kwnTypeRec_S* generic = types()->Model().GetSelectedType();
    ASSERT_TRUE(generic);
    ASSERT_TRUE(kwnAddTypeField(db, u"Phone", generic, 0));
    kwnTypeRec_S* cafe = kwnNewType(db, generic, u"Cafe", u"");
    ASSERT_TRUE(cafe);
    ASSERT_TRUE(kwnAddTypeField(db, u"Seats", cafe, 0));
    types()->Model().FillTree(u"Cafe");
    types()->Model().ShowProperties();
    settle();

    const wxColour greyed = grid()->GetCellDisabledTextColour();
    struct row { const char* label; bool readOnly; };
    const row rows[] = {{"Phone", true}, {"Seats", false}, {"Name", false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        wxPGProperty* p = grid()->GetPropertyByLabel(r.label);
        ASSERT_TRUE(p);
        EXPECT_EQ(r.readOnly, p->HasFlag(wxPG_PROP_READONLY) != 0);
        for (unsigned column : {0u, 1u})
            EXPECT_EQ(r.readOnly, p->GetCell(column).GetFgCol() == greyed) << "column " << column;
    }
}

// The POI Type pane's context menu: its commands are valid menu ids (a right click used to stop
// at a wx check), and as the menu opens its items take the states of the pane's tools, not the
// frame's.
TEST_F(PoiEditingFrameTest, TheTypeTreesContextMenuOpensWithItsItemsFollowingTheSelection) {
    kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
    kwnTypeRec_S* generic = types()->Model().GetSelectedType();
    ASSERT_TRUE(generic);
    ASSERT_TRUE(kwnNewType(db, generic, u"Cafe", u""));
    ASSERT_TRUE(kwnNewType(db, generic, u"Pier", u""));
    types()->Model().FillTree(u"Pier");
    settle();

    std::unique_ptr<wxMenu> menu(types()->BuildContextMenu(wxPoint(-100, -100)));
    ASSERT_TRUE(menu);
    menu->UpdateUI(types());
    struct row { int id; bool enabled; };
    const row rows[] = {{typeCmdAddType, true},  {typeCmdRemoveType, true}, {typeCmdMoveUp, true},
                        {typeCmdMoveDown, false}, {typeCmdProperties, true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.id);
        ASSERT_TRUE(menu->FindItem(r.id));
        EXPECT_EQ(r.enabled, menu->IsEnabled(r.id));
    }
}

TEST_F(PoiEditingFrameTest, AnOpenedProjectShowsItsTypesAndAClosedOneNone) {
    kwnTypeRec_S* generic = types()->Model().GetSelectedType();
    ASSERT_TRUE(generic);
    ASSERT_TRUE(kwnNewType(mgr.GetPrjDBHandle()->db.get(), generic, u"Ferry", u""));
    ASSERT_TRUE(doc.SavePrj());
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    settle();
    EXPECT_EQ(0u, types()->Tree()->GetCount()) << "no project, no types";
    EXPECT_EQ(0u, grid()->GetRoot()->GetChildCount());

    ASSERT_TRUE(doc.OpenPrj(u"Harbour"));
    settle();
    wxTreeCtrl* tree = types()->Tree();
    ASSERT_EQ(2u, tree->GetCount());
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = tree->GetFirstChild(tree->GetRootItem(), cookie);
    EXPECT_EQ("Generic Type", tree->GetItemText(root));
    EXPECT_EQ("Ferry", tree->GetItemText(tree->GetFirstChild(root, cookie)));
}

TEST_F(PoiEditingFrameTest, IconsAddedInTheIconManagerShowInTheTypeTreeTheTypesPageAndTheMap) {
    // Two pictures in the program's pool; the root type names one the project does not have yet.
    std::u16string error;
    t.write("prog/icon/.keep", "");
    std::filesystem::remove(t.p("prog/icon/.keep"));
    for (const char* name : {"Bus", "Tram"})
        ASSERT_TRUE(imgSaveFile(t.w(std::string("prog/icon/") + name + ".png"), testPicture(16, 16).View(),
                                imgFormat_E::Png, error))
            << u8(error);
    IconImageList_C systemIcons(SystemPoolIconMgr::GetInstance());
    IconImageList_C& projectIcons = frame->PoiEditing()->ProjectIcons();
    typeTreeModel_C& model = types()->Model();
    ASSERT_TRUE(model.SetTypeIcon(model.GetSelectedType(), u"Bus"));
    // A POI of the type on the map: the default picture while the project lacks Bus.
    const wxPoint middle(mapWindow->GetClientSize().x / 2, mapWindow->GetClientSize().y / 2);
    ASSERT_NO_FATAL_FAILURE(addPoi(middle, "Stop"));
    const imgImage_C bus = testPicture(16, 16);
    auto busOnTheMap = [&] {
        mapWindow->Refresh();
        mapWindow->Update();
        settle();
        return shownPixelsOf(copyClientArea(mapWindow), bus, middle.x - 7, middle.y - 8);
    };
    EXPECT_LT(busOnTheMap(), 128);
    model.ShowProperties();
    wxTreeCtrl* tree = types()->Tree();
    const wxTreeItemId generic = tree->GetSelection();
    ASSERT_TRUE(generic.IsOk());
    EXPECT_EQ(projectIcons.GetDefaultIndex(), tree->GetItemImage(generic)) << "not in the project yet";
    auto iconChoices = [this] {
        wxPGProperty* icon = grid()->GetPropertyByLabel("Icon");
        return icon ? icon->GetChoices().GetLabels() : wxArrayString();
    };
    ASSERT_EQ(wxNOT_FOUND, iconChoices().Index("Tram"));

    // Tool > Icon Manager: both pool icons selected, "<", Close.
    modalScript_C manager([](wxDialog& d) {
        auto* dlg = dynamic_cast<CIconMgrDlg*>(&d);
        ASSERT_TRUE(dlg);
        for (long row = 0; row < dlg->PoolList()->GetItemCount(); ++row)
            dlg->PoolList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        dlg->UpdateButtons();
        wxCommandEvent add(wxEVT_BUTTON, CIconMgrDlg::idAddToProject);
        add.SetEventObject(dlg->FindWindow(CIconMgrDlg::idAddToProject));
        dlg->ProcessWindowEvent(add);
        EXPECT_EQ(2, dlg->ProjectList()->GetItemCount());
    });
    frame->ShowIconManager(systemIcons, false);
    settle();
    ASSERT_EQ(1, manager.shown);

    // The type's picture is the project's Bus now, and its page offers the new icon.
    EXPECT_NE(projectIcons.GetDefaultIndex(), projectIcons.GetIndex(u"Bus"));
    EXPECT_EQ(projectIcons.GetIndex(u"Bus"), tree->GetItemImage(generic));
    EXPECT_EQ(generic, tree->GetSelection()) << "the tree keeps its items";
    EXPECT_NE(wxNOT_FOUND, iconChoices().Index("Tram")) << "the type's page is shown again";
    EXPECT_GE(busOnTheMap(), 230) << "the map draws the POI with the type's icon";
    EXPECT_TRUE(doc.IsModified());
}

// A type whose icon was never chosen is drawn with the default icon wherever its icon shows, as
// the type tree draws it: the Icon choice of its page and the Type cell of its POIs.
TEST_F(PoiEditingFrameTest, ATypeWithoutAnIconShowsTheDefaultPictureInItsPageAndItsPoisTypeCell) {
    kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
    ASSERT_TRUE(kwnNewType(db, types()->Model().GetSelectedType(), u"Kiosk", u""));
    types()->Model().FillTree(u"Kiosk");
    settle();
    wxPGProperty* icon = grid()->GetPropertyByLabel("Icon");
    ASSERT_TRUE(icon);
    ASSERT_GT(icon->GetChoices().GetCount(), 0u);
    EXPECT_TRUE(icon->GetChoices()[0].GetBitmap().IsOk());

    const wxPoint middle(mapWindow->GetClientSize().x / 2, mapWindow->GetClientSize().y / 2);
    ASSERT_NO_FATAL_FAILURE(addPoi(middle, "Corner"));
    ASSERT_EQ("Kiosk", shown("Type"));
    wxBitmap* picture = grid()->GetPropertyByLabel("Type")->GetValueImage();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->IsOk());
}

}  // namespace
