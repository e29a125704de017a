// The Object List, Project Tree and Overview panes and the calibration and Options dialogs on a
// real project database beside a real map view window, driven through window events.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dirctrl.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <deque>

#include "app/desktop/dialogs/calibration/CCalibrationDlg.h"
#include "app/desktop/dialogs/options/COptionsDlg.h"
#include "app/desktop/logic/DocMapView.h"
#include "app/desktop/mapview/CMainAreaMapWnd.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/overview/OverviewWnd.h"
#include "app/desktop/panes/poilist/CSearchFilterDlg.h"
#include "app/desktop/panes/projecttree/CPrjTreeCtrlDlg.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnSQLite.h"
#include "base/vusys/vuText.h"
#include "base/settings/vuWxText.h"
#include "tests/app/desktop/mapview/mainMapTestEnv.h"
#include "tests/support/scratchWorkspace.h"
#include "tests/support/wxEvents.h"
#include "tests/support/wxWait.h"

namespace {

using mvtest::testEnv;

// Sends a button command straight to the child with this id, as a click on it would, with no
// pointer involved. A missing child fails the ASSERT, which returns from press only, so the caller
// runs on.
void press(wxWindow* owner, int id) {
    wxWindow* button = owner->FindWindow(id);
    ASSERT_TRUE(button);
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(button);
    button->ProcessWindowEvent(e);
}

// The surroundings of the view: the Calibration Point dialog is the real one, filled with the
// scripted coordinate texts and confirmed with its OK button; the panes are the real ones.
class paneEnv : public testEnv {
public:
    // The dialogs member is built before this body runs, so own gets a live object. From here on,
    // the view's requests for a Calibration Point dialog reach calibDialogs.
    paneEnv() { own.SetDialogs(&dialogs); }
    // The map view takes its panes and dialogs from here, so the view and the test share one
    // DocPanes_C.
    DocPanes_C& Panes() override { return own; }

    struct calibDialogs : DesktopDialogs_V {
        explicit calibDialogs(paneEnv& e) : env(e) {}
        // Each call uses up the front pair of texts, even when the dialog refuses them. An empty
        // queue answers false at once, as a cancel would. The dialog is shown modelessly, so OK's
        // handler runs inside press and no modal loop is needed.
        bool RunCalibPntDialog(AreaMapWnd_V*, mapCalibPntInput_S& in) override {
            if (env.calibTexts.empty()) return false;
            auto* dlg = new CCalibrationDlg(env.parent, in.pixel, env.prompts, env.prj);
            dlg->Show();
            dlg->LongitudeEdit()->SetValue(vuToWxString(env.calibTexts.front().first));
            dlg->LatitudeEdit()->SetValue(vuToWxString(env.calibTexts.front().second));
            env.calibTexts.pop_front();
            // The proposed name is recorded before OK on every call, refused ones included. Four
            // dialogs therefore leave four names.
            env.names.push_back(vuFromWxString(dlg->NameEdit()->GetValue()));
            press(dlg, wxID_OK);
            // Only an OK handler that ended the dialog with wxID_OK makes this true. After refused
            // text the return code is something else, so in keeps the view's input.
            const bool ok = dlg->GetReturnCode() == wxID_OK;
            if (ok) in = {dlg->GetImagePoint(), dlg->GetPointName(), dlg->GetLongitude(), dlg->GetLatitude()};
            // The dialog is destroyed on both outcomes, so each click gets a fresh one.
            dlg->Destroy();
            return ok;
        }
        paneEnv& env;
    };

    // Set to the frame in SetUp. The dialog cannot be parented before then.
    wxWindow* parent = nullptr;
    // The order of the pairs is the order of the clicks that open dialogs.
    std::deque<std::pair<std::u16string, std::u16string>> calibTexts;  // longitude, latitude
    std::vector<std::u16string> names;
    DocPanes_C own;
    calibDialogs dialogs{*this};
};

// The tree's program side, recorded.
class treeHost : public DocProject_V {
public:
    bool HasProject() override { return true; }
    void ShowMap(const kwnMapRec_S* m) override { shown.push_back(m); }
    void MarkModified() override { ++modified; }
    void ShowError(std::u16string_view text) override { errors.emplace_back(text); }
    // Records the new name and reports success or failure as renameWorks says. The first argument
    // is ignored.
    bool RenameProject(std::u16string_view, std::u16string_view n) override {
        renamed.emplace_back(n);
        return renameWorks;
    }
    // Every map may be removed.
    bool CanRemoveMap(const kwnMapRec_S*) override { return true; }
    std::vector<const kwnMapRec_S*> shown;
    std::vector<std::u16string> renamed;
    std::vector<std::u16string> errors;
    int modified = 0;
    bool renameWorks = true;
};

// The project members map, type and prj come from mvtest::harbourProject, not from this class.
class Panes : public ::testing::Test, protected mvtest::harbourProject {
protected:
    void SetUp() override {
        // A fatal failure inside Open stops SetUp before any window is built on a half-open
        // project.
        ASSERT_NO_FATAL_FAILURE(Open(folder.root(), env));

        frame = new wxFrame(nullptr, wxID_ANY, "panes", wxDefaultPosition, wxSize(1000, 700));
        // Calibration dialogs are parented to the frame. This must be set before any command can
        // open one.
        env.parent = frame;
        wnd = new CMainAreaMapWnd(frame, &env);
        list = new CSearchFilterDlg(frame, paneHost_S{});
        tree = new CPrjTreeCtrlDlg(frame);
        overview = new OverviewWnd_C(frame);
        env.own.SetPoiList(list);
        env.own.SetProjectTree(tree);
        // The tree reports map choices, moves, renames and errors to host, so the tests can read
        // them there.
        tree->SetProject(&host);
        auto* side = new wxBoxSizer(wxVERTICAL);
        side->Add(tree, wxSizerFlags(1).Expand());
        side->Add(overview, wxSizerFlags(1).Expand());
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        top->Add(side, wxSizerFlags().Expand());
        top->Add(wnd, wxSizerFlags(1).Expand());
        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(top, wxSizerFlags(2).Expand());
        all->Add(list, wxSizerFlags(1).Expand());
        side->SetMinSize(wxSize(220, -1));
        frame->SetSizer(all);
        frame->Show();
        frame->Layout();
        // The yields let the sizer's sizes reach the windows. Without them, the map would be
        // fitted to a client size that is not yet final.
        for (int i = 0; i < 5; ++i) wxYield();
        const wxSize cs = wnd->GetClientSize();
        ASSERT_TRUE(mvtest::showMapFromTopLeft(wnd->View(), map, env.imagePath, cs.x, cs.y));
        tree->ResetTree(u"Tour");
        // The Harbour map becomes the tree's item 0. Later tests find it through ItemOf(0).
        tree->AddItem(map, u"Harbour", false, false);
    }
    void TearDown() override {
        // Runs before the frame takes down the list and tree, which own was handed in SetUp.
        env.own.Reset();
        frame->Destroy();
        // Lets the frame's pending destruction run before the project database is closed.
        wxYield();
        kwnClosePrjDB(&prj);
    }
    void mouse(wxWindow* w, wxEventType kind, int x, int y) {
        wxtest::mouse(w, kind, {x, y}, kind == wxEVT_MOTION);
    }
    // The motion comes first, so the view's hover state matches the press point, as with a real
    // pointer.
    void click(wxWindow* w, int x, int y) {
        mouse(w, wxEVT_MOTION, x, y);
        mouse(w, wxEVT_LEFT_DOWN, x, y);
        mouse(w, wxEVT_LEFT_UP, x, y);
    }
    // Reaches the map window as a menu pick would, with wnd as the event's object.
    void command(int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(wnd);
        wnd->ProcessWindowEvent(e);
    }
    scratchWorkspace_C folder;  // the column layout and the history go to its settings
    paneEnv env;
    treeHost host;
    wxFrame* frame = nullptr;
    CMainAreaMapWnd* wnd = nullptr;
    CSearchFilterDlg* list = nullptr;
    CPrjTreeCtrlDlg* tree = nullptr;
    OverviewWnd_C* overview = nullptr;
};

TEST_F(Panes, ThreeCalibrationPointsThroughTheDialogCalibrateTheMap) {
    mainMapView_C& v = wnd->View();
    v.AddPOI(type, u"Harbour master", {200, 150});
    ASSERT_EQ(0, map->fBeCal);
    const wxPoint at[] = {{10, 10}, {390, 290}, {390, 10}};
    // Four pairs for four dialogs. The first is refused, and each of the other three answers one
    // click.
    env.calibTexts = {{u"abc", u"50"}, {u"10\u00B0", u"50\u00B0"}, {u"E10 48", u"N49 24"}, {u"10.8", u"50"}};
    // The first text is refused: the dialog stays open and nothing is added.
    command(cmdMapAddCalibPnt);
    click(wnd, at[0].x, at[0].y);
    // The refusal is a prompt with the format text, and no point is stored.
    ASSERT_FALSE(env.prompts.shown.empty());
    EXPECT_EQ(kCalibFormatText, env.prompts.shown.back());
    kwnObjList_S points;
    EXPECT_EQ(0, kwnGetMapCalibPnts(map, &points));
    // The three points are the clicks at at[0], at[1] and at[2], answered by the second to fourth
    // pairs.
    for (int i = 0; i < 3; ++i) {
        command(cmdMapAddCalibPnt);
        click(wnd, at[i].x, at[i].y);
    }
    EXPECT_EQ(3, kwnGetMapCalibPnts(map, &points));
    EXPECT_EQ(1, map->fBeCal);
    // Item 0 is the Harbour map added in SetUp. Its picture follows the calibration.
    EXPECT_EQ(treeImageCalibrated, tree->Tree()->GetItemImage(tree->Tree()->ItemOf(0))) << "the tree's picture changes";
    ASSERT_EQ(4u, env.names.size());
    // A find result of 0 means the proposed name starts with CalibPoint_.
    EXPECT_EQ(0u, env.names[0].find(u"CalibPoint_"));
    kwnObjList_S pois;
    kwnGetMapPois(map, &pois);
    // The map holds only the POI added above. Its position (200, 150) lies between the clicked
    // points, so its longitude falls between 10 and 10.8 and its latitude between 49.4 and 50.
    auto* poi = static_cast<kwnPoiRec_S*>(pois.GetHead());
    EXPECT_GT(poi->fRealLong, 10.0);
    EXPECT_LT(poi->fRealLong, 10.8);
    EXPECT_GT(poi->fRealLati, 49.4);
    EXPECT_LT(poi->fRealLati, 50.0);
}

// Each control of the Calibration Point dialog sits in its own row, the coordinates and Browse
// inside their framed groups.
TEST_F(Panes, TheCalibrationDialogsControlsSitInTheirRowsAndGroups) {
    // The dialog is built directly at pixel (12, 34), without the map view.
    auto* dlg = new CCalibrationDlg(frame, {12, 34}, env.prompts, &prj);
    dlg->Show();
    wxYield();
    const wxRect name = dlg->NameEdit()->GetScreenRect();
    struct row { int id; const char* group; };
    const row rows[] = {{1086, "Image Location:"}, {1087, "Image Location:"}, {1088, "Physical Location"},
                        {1089, "Physical Location"}, {1091, "Physical Location"}};  // 1091: Browse
    // The name box counts as seen from the start, so no later control may overlap it.
    std::vector<wxRect> seen{name};
    for (const row& r : rows) {
        SCOPED_TRACE(r.id);
        wxWindow* control = dlg->FindWindow(r.id);
        ASSERT_TRUE(control);
        wxWindow* group = nullptr;
        // The group is found among the dialog's direct children by its label. With several
        // matches, the last one wins.
        for (wxWindow* child : dlg->GetChildren())
            if (child->GetLabel() == r.group) group = child;
        ASSERT_TRUE(group);
        const wxRect at = control->GetScreenRect();
        EXPECT_TRUE(group->GetScreenRect().Contains(at)) << "inside its group";
        // Each control is checked against every control placed before it, so no two rows share
        // space.
        for (const wxRect& other : seen) EXPECT_FALSE(other.Intersects(at)) << "over another control";
        seen.push_back(at);
    }
    // The first Image Location box shows the pixel's first coordinate, 12.
    EXPECT_EQ("12", static_cast<wxTextCtrl*>(dlg->FindWindow(1086))->GetValue());
    dlg->Destroy();
}

// Enter accepts the Calibration Point dialog from its text boxes and the Reference Points dialog
// from its list, as their OK buttons do.
TEST_F(Panes, EnterAcceptsTheCalibrationPointAndReferencePointsDialogs) {
    wnd->View().AddPOI(type, u"Harbour master", {200, 150});
    wxUIActionSimulator sim;
    auto clickOn = [&](wxWindow* w) {
        const wxRect r = w->GetScreenRect();
        sim.MouseMove(r.GetLeft() + r.width / 2, r.GetTop() + r.height / 2);
        sim.MouseClick();
        // The wait's result is not checked. A box that never takes focus shows up later, in the
        // typed values.
        wxtest::waitFor([&] { return wxWindow::FindFocus() == w; }, 2000);
    };
    auto* dlg = new CCalibrationDlg(frame, {12, 34}, env.prompts, &prj);
    dlg->Show();
    dlg->Raise();
    wxtest::waitFor([&] { return dlg->IsShownOnScreen(); });
    clickOn(dlg->LongitudeEdit());
    for (char c : std::string("10.1")) sim.Char(c);
    clickOn(dlg->LatitudeEdit());
    for (char c : std::string("49.9")) sim.Char(c);
    ASSERT_TRUE(wxtest::waitFor([&] { return dlg->LatitudeEdit()->GetValue() == "49.9"; }));
    // Return is pressed with focus in the latitude box, not on the OK button.
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(wxtest::waitFor([&] { return !dlg->IsShown(); }));
    EXPECT_EQ(wxID_OK, dlg->GetReturnCode());
    EXPECT_NEAR(49.9, dlg->GetLatitude(), 1e-9);
    dlg->Destroy();

    auto* refs = new CCalibRefPointListDlg(frame, env.prompts, &prj);
    // The Reference Points list is filled from the project. Row 0 must exist before it can be
    // clicked.
    ASSERT_GT(refs->List()->GetItemCount(), 0);
    refs->Show();
    refs->Raise();
    wxtest::waitFor([&] { return refs->IsShownOnScreen(); });
    wxRect row;
    ASSERT_TRUE(refs->List()->GetItemRect(0, row));
    // A point 20 pixels into row 0, halfway down it, in screen coordinates.
    const wxPoint at = refs->List()->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2));
    sim.MouseMove(at);
    sim.MouseClick();
    // Return is sent only once the click has selected the row.
    ASSERT_TRUE(wxtest::waitFor([&] { return refs->List()->GetSelectedItemCount() == 1; }));
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(wxtest::waitFor([&] { return !refs->IsShown(); }));
    EXPECT_EQ(wxID_OK, refs->GetReturnCode());
    refs->Destroy();
}

TEST_F(Panes, ListFindsAPoiByPartOfItsNameAndSelectingItShowsItOnTheMap) {
    mainMapView_C& v = wnd->View();
    v.AddPOI(type, u"Harbour master", {60, 80});
    v.AddPOI(type, u"Lighthouse", {260, 120});
    // Made in the database directly, not through the view. The list still counts it, so it reads
    // the project, not the drawn POIs.
    kwnPoiRec_S* far = kwnNewPoi(prj.db.get(), u"Far mill", type, map, {780, 580}, {});
    docMapView_C shown(wnd);
    // The source hands out a local view by reference. It is cleared at the end, before shown
    // leaves scope.
    list->SetViewSource([&shown] { return &shown; });
    list->Refill();
    EXPECT_EQ(3, list->List()->GetItemCount());
    list->SearchEdit()->SetValue("mill");  // each change refills
    ASSERT_EQ(1, list->List()->GetItemCount());
    // Column 1 holds the POI's name.
    EXPECT_EQ("Far mill", list->List()->GetItemText(0, 1));
    list->SearchEdit()->SetValue("");
    // "ar" matches "Harbour master" and "Far mill" but not "Lighthouse", giving two rows.
    list->SearchEdit()->SetValue("ar");
    ASSERT_EQ(2, list->List()->GetItemCount());

    list->SearchEdit()->SetValue("Far");
    wxListEvent e(wxEVT_LIST_ITEM_SELECTED, list->List()->GetId());
    e.m_itemIndex = 0;
    e.SetEventObject(list->List());
    // The row's state is set by hand and the selection event sent alongside it, as a user's click
    // would do both.
    list->List()->SetItemState(0, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    list->List()->ProcessWindowEvent(e);
    EXPECT_EQ(far, v.GetSelObj());
    // Either rectangle may hold the point, depending on how the view scrolled.
    EXPECT_TRUE(v.Viewport().GetVisibleRect().Contains({780, 580}) || v.Viewport().ShownArea().Contains({780, 580}))
        << "the view scrolled to it";
    EXPECT_EQ(far, list->List()->GetSelectedObj());
    list->SetViewSource({});
}

TEST_F(Panes, OverviewShowsTheMarkerAndRecentresTheView) {
    mainMapView_C& v = wnd->View();
    overview->FollowMapWnd(&v);
    EXPECT_FALSE(overview->Model().MarkerClientRect().IsEmpty()) << "from the first paint";
    const wxSize size = overview->GetClientSize();
    // A click beside the marker, near the image's bottom-right corner.
    const mvRect_S picture = overview->Model().ImageRectToClient({0, 0, 800, 600});
    // A click 3 pixels inside the picture's bottom-right corner, away from the marker at top-left.
    // The view's centre should move past (700, 500).
    click(overview, picture.right - 3, picture.bottom - 3);
    const mvRect_S shown = v.Viewport().GetVisibleRect();
    EXPECT_GT(shown.CenterX(), 700);
    EXPECT_GT(shown.CenterY(), 500);
    // The marker is updated from an idle event, so one is sent before the check.
    wxIdleEvent idle;
    overview->ProcessWindowEvent(idle);
    EXPECT_EQ(v.Viewport().ShownArea(), overview->Model().Marker()) << "the marker follows the view";
    EXPECT_GT(size.x, 0);
}

// Following the global map, the overview shows the calibrated map's picture where it lies, not
// an empty plane; the picture comes from the map's loaded levels, as the global map view draws.
TEST_F(Panes, TheOverviewOfTheGlobalMapShowsTheCalibratedMaps) {
    mainMapView_C& v = wnd->View();
    // Two points at opposite corners of the 800 by 600 image calibrate the map.
    v.CalibEdits().AddCalibPnt({0, 0}, u"NW", 10.0, 50.0);
    v.CalibEdits().AddCalibPnt({800, 600}, u"SE", 10.8, 49.4);
    env.views = {&v};
    auto* globalWnd = new CMainAreaMapWnd(frame, &env);
    // A second map window of the same size, which is to show the global map.
    globalWnd->SetSize(wnd->GetSize());
    mainMapView_C& g = globalWnd->View();
    g.ResetView();
    g.OnSize(globalWnd->GetClientSize().x, globalWnd->GetClientSize().y);
    g.SetMapRec(prj.globalMap);
    EXPECT_FALSE(g.CreateGlobalImage());
    g.ZoomToFit();
    overview->FollowMapWnd(&g);
    const wxSize size = overview->GetClientSize();
    wxBitmap shot(size);
    {
        wxMemoryDC dc(shot);
        overview->PaintInto(dc);
    }
    const wxImage px = shot.ConvertToImage();
    // The map covers the middle of the global map; the test picture is yellow there.
    const mvPoint_S mid = overview->Model().ImageToClient({g.Viewport().ImageWidth() / 2, g.Viewport().ImageHeight() / 2});
    ASSERT_TRUE(wxRect(size).Contains(wxPoint(mid.x, mid.y)));
    // High red and green with low blue: yellow, not an empty plane.
    EXPECT_GT(px.GetRed(mid.x, mid.y), 200);
    EXPECT_GT(px.GetGreen(mid.x, mid.y), 200);
    EXPECT_LT(px.GetBlue(mid.x, mid.y), 100);
    // The overview stops following g before the window that owns g is destroyed.
    overview->ResetOverview();
    globalWnd->Destroy();
}

// Real key presses through the X server: every press of an arrow key scrolls the map (or the
// overview's own picture) and the focus stays where it was; a key passed on after its scroll
// would let GTK move the focus to the next pane, and the second press would scroll nothing.
TEST_F(Panes, EveryArrowKeyPressScrollsAndKeepsTheFocus) {
    mainMapView_C& v = wnd->View();
    overview->FollowMapWnd(&v);
    frame->Raise();
    // Key releases counted wherever they land: one has come once its press was handled.
    struct keyUps : wxEventFilter {
        int count = 0;
        // Event_Skip passes every event on untouched. The filter only counts releases.
        int FilterEvent(wxEvent& e) override {
            if (e.GetEventType() == wxEVT_KEY_UP) ++count;
            return Event_Skip;
        }
    } ups;
    // The filter is global and holds a local object, so it is removed before the test returns.
    wxEvtHandler::AddFilter(&ups);
    wxUIActionSimulator sim;
    for (wxWindow* w : std::initializer_list<wxWindow*>{wnd, overview}) {
        SCOPED_TRACE(w == wnd ? "map view" : "overview");
        w->SetFocus();
        ASSERT_TRUE(wxtest::waitFor([&] { return wxWindow::FindFocus() == w; }));
        const mvRect_S start = v.Viewport().GetVisibleRect();
        for (int press = 1; press <= 3; ++press) {
            SCOPED_TRACE(press);
            const mvRect_S before = v.Viewport().GetVisibleRect();
            const int upsBefore = ups.count;
            sim.Char(WXK_RIGHT);
            sim.Char(WXK_DOWN);
            // Two releases mean both presses have been handled, whatever window received them.
            EXPECT_TRUE(wxtest::waitFor([&] { return ups.count >= upsBefore + 2; }));
            // Only the map view's scroll is checked here, since the overview's picture moves on
            // its own.
            if (w == wnd) {
                EXPECT_GT(v.Viewport().GetVisibleRect().left, before.left);
                EXPECT_GT(v.Viewport().GetVisibleRect().top, before.top);
            }
            EXPECT_EQ(w, wxWindow::FindFocus());
        }
        if (w == wnd) {
            // Each press moves a tenth of the window per axis, rounded down. For a window 780
            // pixels wide that is 78 per press, 234 after three.
            EXPECT_EQ(start.Offset(3 * (wnd->GetSize().x / 10), 3 * (wnd->GetSize().y / 10)), v.Viewport().GetVisibleRect());
        }
    }
    wxEvtHandler::RemoveFilter(&ups);
}

TEST_F(Panes, TreeMovesAndLabelEditsReachTheProgram) {
    // A second map, made in the database and added to the tree as item 1.
    kwnMapRec_S* mill = kwnNewMap(prj.db.get(), u"Mill", u"Mill.jpg");
    tree->AddItem(mill, u"Mill", false, false);
    // Selecting the second map's item opens its view.
    tree->Tree()->SelectItem(tree->Tree()->ItemOf(1));
    ASSERT_FALSE(host.shown.empty());
    EXPECT_EQ(mill, host.shown.back());
    // Moving the selected Mill up makes it item 0 in the model and in the tree, and marks the
    // document once.
    wxCommandEvent up(wxEVT_MENU, cmdTreeMoveMapUp);
    tree->ProcessWindowEvent(up);
    EXPECT_EQ(u"Mill", tree->Model().Items()[0].text);
    EXPECT_EQ("Mill", tree->Tree()->GetItemText(tree->Tree()->ItemOf(0)));
    EXPECT_EQ(1, host.modified);

    // The root's rename runs after the edit has ended, and its failure reopens the edit.
    const wxTreeItemId root = tree->Tree()->GetRootItem();
    // An end-label event on the root with the new text, as the tree sends when an edit ends.
    wxTreeEvent end(wxEVT_TREE_END_LABEL_EDIT, tree->Tree(), root);
    end.SetLabel("Walk");
    tree->Tree()->ProcessWindowEvent(end);
    EXPECT_TRUE(host.renamed.empty()) << "not inside the tree's own handler";
    // The yield runs the deferred rename, which host records.
    wxYield();
    ASSERT_EQ(1u, host.renamed.size());
    EXPECT_EQ(u"Walk", host.renamed[0]);
}

// A map's label typed in the tree whose write the project database refuses: the label and the
// map keep the stored name, the document is not marked modified, and the store's text is shown
// once the edit has ended. (The tree used to show the new name and mark the document.)
TEST_F(Panes, ATreeRenameThatCannotBeStoredIsRefusedAndShown) {
    wxTreeCtrl* t = tree->Tree();
    const wxTreeItemId item = tree->Tree()->ItemOf(0);
    ASSERT_EQ("Harbour", t->GetItemText(item));
    t->SelectItem(item);
    t->EditLabel(item);
    ASSERT_TRUE(t->GetEditControl());
    t->GetEditControl()->SetValue("Old harbour");
    {
        // While in scope, every statement whose text begins with UPDATE fails. rfind at position 0
        // is a prefix test.
        kwnScopedStatementFault_C fail([](std::u16string_view sql) { return sql.rfind(u"UPDATE", 0) == 0; });
        // The edit ends while the fault is active, so the map's write is refused.
        t->EndEditLabel(item, false);
    }
    // The error is shown after the edit has ended, so the test waits for it.
    ASSERT_TRUE(wxtest::waitFor([&] { return !host.errors.empty(); }));
    EXPECT_NE(std::u16string::npos, host.errors[0].find(u"Cannot write")) << vuUtf16ToUtf8(host.errors[0]);
    EXPECT_EQ("Harbour", t->GetItemText(item));
    EXPECT_EQ(u"Harbour", tree->Model().Items()[0].text);
    EXPECT_EQ(std::u16string(u"Harbour"), map->fName);
    EXPECT_EQ(0, host.modified);
}

TEST_F(Panes, OptionsAndFolderPicker) {
    // A history store in memory, so the picker's entries come from here and not from the settings.
    memoryHistoryStore_C store;
    const std::u16string a = folder.w("") + u"a", b = folder.w("") + u"b";
    std::filesystem::create_directories(folder.p("a"));
    std::filesystem::create_directories(folder.p("b"));
    // Entry 0000 is the first in the box and entry 0001 the second.
    store.values = {{u"Folder0000", a}, {u"Folder0001", b}};
    mvtest::scriptedPrompts& prompts = env.prompts;
    auto* picker = new CXFolderDialog(frame, folder.w(""), prompts, store);
    picker->Show();
    ASSERT_EQ(2u, picker->FolderBox()->GetCount());
    picker->FolderBox()->SetSelection(1);
    // SetSelection sends no event, so the combo box choice is sent by hand.
    wxCommandEvent chosen(wxEVT_COMBOBOX, picker->FolderBox()->GetId());
    chosen.SetInt(1);
    chosen.SetEventObject(picker->FolderBox());
    picker->FolderBox()->ProcessWindowEvent(chosen);
    EXPECT_EQ(b, picker->GetChosenFolder()) << "a history entry changes the picker into it";
    // A folder that does not exist. OK must refuse it with a prompt and leave the dialog open.
    picker->FolderBox()->SetValue("/no/such/folder");
    press(picker, wxID_OK);
    EXPECT_EQ(u"The folder '/no/such/folder' isn't accessible.", prompts.shown.back());
    picker->FolderBox()->SetValue(vuToWxString(b));
    press(picker, wxID_OK);
    EXPECT_EQ(wxID_OK, picker->GetReturnCode());
    // The accepted folder moves to the front of the history, and the former first entry moves to
    // second.
    EXPECT_EQ(b, store.values[u"Folder0000"]) << "accepted first";
    EXPECT_EQ(a, store.values[u"Folder0001"]);
    picker->Destroy();
}

}  // namespace
