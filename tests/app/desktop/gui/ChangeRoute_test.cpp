// Changes and the selection in the real frame, through the user's events: a project closed
// under open map views (New Project, Remove Map, Delete in the Project Manager) leaves no pane
// reading a view that is gone; a POI chosen in the POI List shows its tip; an edit in the
// Properties pane keeps the tip with the new value; an Icon chosen on a type's page keeps that
// page; the list's highlighted row follows the map's selection; the Project Tree and the
// Overview follow only the views that are open; and one field edit does its work once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/common/wxgui/wxPageView.h"
#include "app/desktop/dialogs/poi/PoiDialogs.h"
#include "app/desktop/gui/FramePoiEditing.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/mapview/DesktopMapViews.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/overview/OverviewWnd.h"
#include "app/desktop/panes/pages/CPOIInfoWebDlg.h"
#include "app/desktop/panes/pages/CPoiPopupInfoWnd.h"
#include "app/desktop/panes/poilist/CObjListWnd.h"
#include "app/desktop/panes/poilist/CSearchFilterDlg.h"
#include "app/desktop/panes/projecttree/CPrjTreeCtrlDlg.h"
#include "app/desktop/panes/properties/CPropGridDlg.h"
#include "app/desktop/panes/typetree/CPOITypeTreeCtrlDlg.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/settings/vuWxText.h"
#include "base/workspace/IconMgr.h"
#include "tests/app/desktop/gui/frameTestEnv.h"
#include "tests/base/imaging/imgTestPictures.h"
#include "tests/support/wxEvents.h"
#include "tests/support/wxModalScript.h"
#include "tests/support/wxWait.h"

namespace {

using prjtest::u8;
using wxtest::modalScript_C;
using wxtest::waitFor;

void pressButton(wxWindow* dlg, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dlg->FindWindow(id));
    dlg->ProcessWindowEvent(event);
}

void settle() {
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
}

class ChangeRouteTest : public guitest::frameTest<> {
protected:
    std::unique_ptr<MapViewFactory_V> makeMapViews(wxWindow* mapArea) override {
        return CreateDesktopMapViewFactory(mapArea, doc, options, frame->ProjectIconPictures());
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(guitest::frameTest<>::SetUp());
        frame->SetSize(0, 0, 1200, 800);
        t.write("src/.keep", "");
        std::u16string error;
        for (const char* name : {"Harbour", "Pier"})
            ASSERT_TRUE(imgSaveFile(t.w(std::string("src/") + name + ".png"), testPicture(800, 600).View(),
                                    imgFormat_E::Png, error))
                << u8(error);
        ASSERT_TRUE(doc.NewPrj(u"Harbour Walk", u""));
        doc.InsertMapFiles({vuWString_C(t.w("src/Pier.png")), vuWString_C(t.w("src/Harbour.png"))});
        settle();
        ASSERT_EQ(2u, doc.GetMapViews().size());
        view = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
        ASSERT_TRUE(view && view->HasImage());
    }

    // Two POIs of a type "Cafe" with a text field "Owner" on the shown map, the list filled.
    void addPois() {
        kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
        cafe = kwnNewType(db, nullptr, u"Cafe", u"");
        kwnFieldDefRec_S* owner = kwnAddTypeField(db, u"Owner", cafe, poiFieldString);
        blueCup = kwnNewPoi(db, u"Blue Cup", cafe, view->GetMapRec(), {300, 200}, {});
        kwnNewValue(db, blueCup, owner, u"Ann");
        quay = kwnNewPoi(db, u"Quay", cafe, view->GetMapRec(), {500, 400}, {});
        doc.ActivateMapWnd(view);
        settle();
    }

    CSearchFilterDlg* poiList() { return static_cast<CSearchFilterDlg*>(frame->GetPane(panePOIList)); }
    CPOIInfoWebDlg* pages() { return static_cast<CPOIInfoWebDlg*>(frame->GetPane(panePOIInfo)); }
    CPropGridDlg* properties() { return static_cast<CPropGridDlg*>(frame->GetPane(paneProperties)); }
    wxPropertyGrid* grid() { return properties()->Content()->Grid(); }
    typeTreePaneWnd_C* types() { return static_cast<CPOITypeTreeCtrlDlg*>(frame->GetPane(panePOIType))->Content(); }
    std::u16string shownPage() { return frame->PoiEditing()->Editing().Pane().Shown().Name(); }
    std::string shownRow(const char* row) {
        wxPGProperty* p = grid()->GetPropertyByLabel(row);
        return p ? p->GetValueAsString().utf8_string() : "<no row>";
    }
    long listRow(const char* name) {
        CObjListWnd* list = poiList()->List();
        for (long row = 0; row < list->GetItemCount(); ++row)
            for (int c = 0; c < list->GetColumnCount(); ++c)
                if (list->GetItemText(row, c) == name) return row;
        return -1;
    }
    long highlightedRow() { return poiList()->List()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }
    // A click on a point of the map, as the mouse makes it.
    void clickMap(mvPoint_S image) {
        const mvPoint_S p = view->View().Viewport().ImageToClient(image);
        const wxPoint at(p.x, p.y);
        wxtest::mouse(view->Window(), wxEVT_MOTION, at);
        wxtest::mouse(view->Window(), wxEVT_LEFT_DOWN, at);
        wxtest::mouse(view->Window(), wxEVT_LEFT_UP, at);
        settle();
    }
    // A real click of the pointer on a row of the POI List.
    void clickListRow(long row) {
        CObjListWnd* list = poiList()->List();
        frame->BringPaneIntoView(panePOIList);
        frame->Raise();
        settle();
        wxRect r;
        ASSERT_TRUE(list->GetItemRect(row, r));
        const wxPoint at = list->ClientToScreen(wxPoint(r.x + 20, r.y + r.height / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        settle();
        sim.MouseClick();
        ASSERT_TRUE(waitFor([&] { return highlightedRow() == row; })) << "the row takes the click";
        settle();
    }
    CPoiPopupInfoWnd* tip() { return pages()->Tip(); }
    std::string tipText() {
        wxString text;
        tip()->PageView()->WebView()->RunScript("document.body.innerText", &text);
        return text.utf8_string();
    }

    ViewOptions_S options;
    docMapView_C* view = nullptr;
    kwnTypeRec_S* cafe = nullptr;
    kwnPoiRec_S* blueCup = nullptr;
    kwnPoiRec_S* quay = nullptr;
};

// File > New Project, Map > Remove Map and the Project Manager's Delete each close views that
// the panes were filled from; every pane then shows the project that is open (or none).
TEST_F(ChangeRouteTest, ClosingViewsUnderThePanesLeavesNoPaneOnAViewThatIsGone) {
    addPois();
    ASSERT_EQ(2, poiList()->List()->GetItemCount());
    poiList()->SearchEdit()->SetValue("u");  // a search text survives each step
    settle();

    {
        SCOPED_TRACE("Map > Remove Map, Yes, with two maps");
        prompts.answers = {PrjPrompts_V::answerYes};
        wxtest::command(frame, wxEVT_MENU, cmdRemoveMap);
        settle();
        ASSERT_EQ(1u, doc.GetMapViews().size());
        EXPECT_EQ(0, poiList()->List()->GetItemCount()) << "Pier's list: no POIs";
        view = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
        ASSERT_TRUE(view);
        EXPECT_EQ(u"Pier", std::u16string(view->GetMapRec()->fName));
    }
    {
        SCOPED_TRACE("File > New Project over the project with a map");
        modalScript_C script([](wxDialog& d) {
            auto* dlg = dynamic_cast<CNameDlg*>(&d);
            ASSERT_TRUE(dlg);
            dlg->NameEdit()->ChangeValue("Trip");
            pressButton(dlg, wxID_OK);
        });
        prompts.answers = {PrjPrompts_V::answerNo};  // the edits are not kept
        wxtest::command(frame, wxEVT_MENU, cmdNewProject);
        settle();
        EXPECT_EQ(1, script.shown);
        EXPECT_EQ(u"Trip", doc.GetTitle().Str());
        EXPECT_TRUE(doc.GetMapViews().empty());
        EXPECT_EQ(0, poiList()->List()->GetItemCount());
    }
    {
        SCOPED_TRACE("the Project Manager deletes the open project");
        doc.InsertMapFiles({vuWString_C(t.w("src/Harbour.png"))});
        settle();
        ASSERT_EQ(1u, doc.GetMapViews().size());
        modalScript_C script([](wxDialog& d) {
            auto* dlg = dynamic_cast<CPrjMgrDlg*>(&d);
            ASSERT_TRUE(dlg);
            ASSERT_EQ("Trip", dlg->List()->GetStringSelection());
            pressButton(dlg, CPrjMgrDlg::idDelete);
            dlg->SetReturnCode(wxID_CLOSE);
        });
        prompts.answers = {};  // every question takes its default: delete
        wxtest::command(frame, wxEVT_MENU, cmdProjectManager);
        settle();
        EXPECT_EQ(1, script.shown);
        EXPECT_FALSE(doc.HasProject());
        EXPECT_FALSE(t.exists("ws/Trip"));
        EXPECT_EQ(0, poiList()->List()->GetItemCount());
    }
}

// A click on a row selects the POI on the map and shows its tip; an edit of the POI in the
// Properties pane keeps the tip, which then shows the new value.
TEST_F(ChangeRouteTest, AListClickShowsTheTipAndAnEditKeepsItWithTheNewValue) {
    options.showPOIInfoTip = true;
    addPois();
    const long row = listRow("Blue Cup");
    ASSERT_GE(row, 0);
    ASSERT_NO_FATAL_FAILURE(clickListRow(row));
    EXPECT_EQ(static_cast<kwnRec_S*>(blueCup), view->View().GetSelObj());
    ASSERT_TRUE(waitFor([&] { return tip()->HasPage(); })) << "the clicked POI's tip";
    EXPECT_EQ(u"POI Properties", shownPage());

    // Owner typed into the grid, Enter.
    wxPGProperty* owner = grid()->GetPropertyByLabel("Owner");
    ASSERT_TRUE(owner);
    grid()->SelectProperty(owner, true);
    auto* edit = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
    ASSERT_TRUE(edit);
    edit->SetFocus();
    edit->SelectAll();
    settle();
    wxUIActionSimulator sim;
    sim.Text("Bea");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([&] { return shownRow("Owner") == "Bea"; })) << shownRow("Owner");
    settle();
    EXPECT_TRUE(tip()->HasPage()) << "the tip stays after the edit";
    EXPECT_TRUE(waitFor([&] { return tipText().find("Bea") != std::string::npos; }, wxtest::pageLoadMs)) << tipText();
}

// The type's page stays when its Icon is chosen, though a POI is selected on the shown map.
TEST_F(ChangeRouteTest, AnIconChosenOnATypesPageKeepsThePage) {
    addPois();
    // A second icon in the project, from the program's pool.
    t.write("prog/icon/.keep", "");
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(t.w("prog/icon/Bus.png"), testPicture(16, 16).View(), imgFormat_E::Png, error));
    ASSERT_FALSE(ProjectIconMgr::GetInstance().AddIconFromPool(u"Bus").IsEmpty());
    clickMap({300, 200});
    ASSERT_EQ(static_cast<kwnRec_S*>(blueCup), view->View().GetSelObj());
    ASSERT_EQ(u"POI Properties", shownPage());

    types()->Model().FillTree(u"Cafe");
    types()->Model().Select(types()->Model().FindNode(cafe));
    settle();
    ASSERT_EQ(u"POI Type Properties", shownPage());
    wxPGProperty* icon = grid()->GetPropertyByLabel("Icon");
    ASSERT_TRUE(icon);
    const wxArrayString labels = icon->GetChoices().GetLabels();
    int bus = wxNOT_FOUND;
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i].StartsWith("Bus")) bus = int(i);
    ASSERT_NE(wxNOT_FOUND, bus) << wxJoin(labels, ',').utf8_string();
    grid()->SelectProperty(icon, true);
    ASSERT_TRUE(grid()->ChangePropertyValue(icon, bus));
    settle();
    EXPECT_EQ(labels[size_t(bus)].utf8_string(), u8(cafe->fIcon ? cafe->fIcon : u""));
    EXPECT_EQ(u"POI Type Properties", shownPage());
    EXPECT_EQ("Cafe", shownRow("Name"));
}

// The highlighted row of the list is the POI selected on the map, by a click or a drag.
TEST_F(ChangeRouteTest, TheListsRowFollowsTheMapsSelection) {
    addPois();
    ASSERT_EQ(2, poiList()->List()->GetItemCount());
    clickMap({500, 400});
    EXPECT_EQ(listRow("Quay"), highlightedRow());
    clickMap({300, 200});
    EXPECT_EQ(listRow("Blue Cup"), highlightedRow());

    // Quay dragged away: it is the selection, and its row is highlighted.
    const mvPoint_S from = view->View().Viewport().ImageToClient({500, 400});
    wxtest::mouse(view->Window(), wxEVT_MOTION, {from.x, from.y});
    wxtest::mouse(view->Window(), wxEVT_LEFT_DOWN, {from.x, from.y});
    for (int step = 1; step <= 4; ++step)
        wxtest::mouse(view->Window(), wxEVT_MOTION, {from.x + 10 * step, from.y + 5 * step}, true);
    wxtest::mouse(view->Window(), wxEVT_LEFT_UP, {from.x + 40, from.y + 20});
    settle();
    ASSERT_EQ(static_cast<kwnRec_S*>(quay), view->View().GetSelObj());
    EXPECT_EQ(listRow("Quay"), highlightedRow());

    // A click on empty map: no selection, no highlighted row.
    clickMap({50, 550});
    EXPECT_EQ(-1, highlightedRow());
}

// The Project Tree and the Overview look the views up in the document at each use: a map's item
// clicked shows its view, which the overview follows; Save As makes every view anew and Remove
// Map (the tree's tool) closes one under both panes, and neither pane reads a view that is gone.
TEST_F(ChangeRouteTest, TheTreeAndTheOverviewFollowOnlyTheViewsThatAreOpen) {
    auto* tree = static_cast<CPrjTreeCtrlDlg*>(frame->GetPane(paneProjectTree));
    auto* overview = static_cast<OverviewWnd_C*>(frame->GetPane(paneOverview));
    ASSERT_TRUE(tree && overview);
    frame->BringPaneIntoView(paneProjectTree);
    frame->BringPaneIntoView(paneOverview);
    frame->Raise();
    settle();
    const auto shownName = [&] {
        DocMapView_V* v = doc.GetActiveMapWnd();
        return v && v->GetMapRec() ? u8(v->GetMapRec()->fName) : std::string("<none>");
    };
    const auto treeTexts = [&] {
        std::string texts;
        for (int i = 0; i < int(tree->Model().Items().size()); ++i)
            texts += tree->Tree()->GetItemText(tree->Tree()->ItemOf(i)).utf8_string() + ";";
        return texts;
    };
    // A real click on a map's item in the tree.
    const auto clickItem = [&](const char* name) {
        for (int i = 0; i < int(tree->Model().Items().size()); ++i) {
            const wxTreeItemId item = tree->Tree()->ItemOf(i);
            if (tree->Tree()->GetItemText(item) != name) continue;
            wxRect r;
            ASSERT_TRUE(tree->Tree()->GetBoundingRect(item, r, true));
            wxUIActionSimulator sim;
            sim.MouseMove(tree->Tree()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
            settle();
            sim.MouseClick();
            ASSERT_TRUE(waitFor([&] { return shownName() == name; })) << name << " is shown, not " << shownName();
            settle();
            return;
        }
        FAIL() << "no item " << name << " in " << treeTexts();
    };
    const auto followsShown = [&] {
        DocMapView_V* shown = doc.GetActiveMapWnd();
        return shown && overview->Followed() == shown->MapModel() && overview->Model().HasPicture();
    };

    ASSERT_EQ("Pier;Harbour;", treeTexts());
    ASSERT_NO_FATAL_FAILURE(clickItem("Pier"));
    EXPECT_TRUE(followsShown());

    {
        SCOPED_TRACE("Save As: every view made anew");
        ASSERT_TRUE(doc.SaveAsPrj(u"Harbour Walk 2"));
        settle();
        EXPECT_EQ("Pier", shownName()) << "the map shown stays shown";
        EXPECT_EQ("Pier;Harbour;", treeTexts());
        EXPECT_TRUE(followsShown());
        ASSERT_NO_FATAL_FAILURE(clickItem("Harbour"));
        EXPECT_TRUE(followsShown());
    }
    {
        SCOPED_TRACE("Remove Map from the tree's tool, Yes");
        prompts.answers = {PrjPrompts_V::answerYes};
        wxCommandEvent remove(wxEVT_MENU, cmdRemoveMap);
        remove.SetEventObject(tree->ToolBar());
        tree->ToolBar()->ProcessWindowEvent(remove);
        settle();
        ASSERT_EQ(1u, doc.GetMapViews().size());
        EXPECT_EQ("Pier;", treeTexts());
        EXPECT_EQ("Pier", shownName());
        EXPECT_TRUE(followsShown());
        overview->Refresh();
        overview->Update();
        ASSERT_NO_FATAL_FAILURE(clickItem("Pier"));
        EXPECT_TRUE(followsShown());
    }
    {
        SCOPED_TRACE("the last view closed under the overview");
        doc.CloseAllMapWnds();
        wxIdleEvent idle;
        overview->ProcessWindowEvent(idle);
        EXPECT_EQ(nullptr, overview->Followed());
        EXPECT_FALSE(overview->Model().HasPicture()) << "nothing of a view that is gone";
    }
}

// Add POI adds its POI on the view that opened the dialog, whichever view is shown meanwhile.
TEST_F(ChangeRouteTest, AddPoiAddsOnTheViewThatAsked) {
    addPois();
    docMapView_C* other = nullptr;
    for (DocMapView_V* v : doc.GetMapViews())
        if (v != view) other = static_cast<docMapView_C*>(v);
    ASSERT_TRUE(other);
    ASSERT_EQ(view, doc.GetActiveMapWnd());
    modalScript_C script([](wxDialog& d) {
        auto* add = dynamic_cast<CAddPOIDlg*>(&d);
        ASSERT_TRUE(add);
        add->NameEdit()->ChangeValue("Lighthouse");
        add->OnOK();
    });
    ASSERT_TRUE(doc.Panes().Dialogs().RunAddPOIDialog(&other->View(), {120, 90}));
    EXPECT_EQ(1, script.shown);
    settle();
    auto* added = static_cast<kwnPoiRec_S*>(other->View().GetSelObj());
    ASSERT_TRUE(added);
    EXPECT_EQ(u"Lighthouse", std::u16string(added->fName));
    EXPECT_EQ(other->GetMapRec()->id, added->fMapID) << "on the map of the view that asked";
    EXPECT_EQ(nullptr, view->View().GetSelObj()) << "the shown view gained nothing";
}

// One field typed into the Properties pane: one build of its page, at most one refill of the
// list, and one preparation of the shown map view (none of the hidden one).
TEST_F(ChangeRouteTest, OneFieldEditDoesItsWorkOnce) {
    addPois();
    clickMap({300, 200});
    ASSERT_EQ(u"POI Properties", shownPage());
    docMapView_C* hidden = nullptr;
    for (DocMapView_V* v : doc.GetMapViews())
        if (v != view) hidden = static_cast<docMapView_C*>(v);
    ASSERT_TRUE(hidden);
    settle();

    struct edit_S {
        const char* row;
        const char* text;
    };
    for (const edit_S& e : {edit_S{"Owner", "Bea"}, edit_S{"Name", "Blue Mug"}}) {
        SCOPED_TRACE(e.row);
        const size_t pageBuilds = pages()->PageBuildCount();
        const size_t gridBuilds = properties()->Content()->BuildCount();
        const size_t fills = poiList()->FillCount();
        const size_t shownPrepared = view->Window()->PrepareCount();
        const size_t hiddenPrepared = hidden->Window()->PrepareCount();
        wxPGProperty* p = grid()->GetPropertyByLabel(e.row);
        ASSERT_TRUE(p);
        grid()->SelectProperty(p, true);
        auto* edit = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
        ASSERT_TRUE(edit);
        edit->SetValue(e.text);
        grid()->CommitChangesFromEditor();
        settle();
        ASSERT_EQ(e.text, shownRow(e.row));
        EXPECT_EQ(1u, pages()->PageBuildCount() - pageBuilds) << "builds of the POI's page";
        EXPECT_LE(properties()->Content()->BuildCount() - gridBuilds, 1u) << "builds of the Properties grid";
        EXPECT_LE(poiList()->FillCount() - fills, 1u) << "list refills";
        EXPECT_EQ(1u, view->Window()->PrepareCount() - shownPrepared) << "preparations of the shown view";
        EXPECT_EQ(0u, hidden->Window()->PrepareCount() - hiddenPrepared) << "preparations of the hidden view";
    }
    EXPECT_EQ(listRow("Blue Mug"), highlightedRow()) << "the renamed POI's row";
}

}  // namespace
