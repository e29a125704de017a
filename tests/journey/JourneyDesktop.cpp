// The desktop program's part of the whole journey, driven as a user drives it: the real
// application object starts as the program starts (an empty home, the Project Manager), and every
// step goes through its menus, dialogs and mouse; the file choices and questions through the
// prompts. The document is read only to check what a step left. journey.sh runs each test in a
// program run of its own, between the handheld's runs, on one scratch folder (JOURNEY_DIR).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "app/desktop/dialogs/calibration/CCalibrationDlg.h"
#include "app/desktop/gui/LomzoApp.h"
#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/gui/StatusBar.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/mapview/DesktopMapViews.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/projecttree/CPrjTreeCtrlDlg.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/journey/journeyDriver.h"
#include "tests/journey/journeyFacts.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/wxGrab.h"

wxIMPLEMENT_APP_NO_MAIN(CLomzoApp);

namespace {

namespace fs = std::filesystem;
using journey::menu;
using journey::press;
using journey::waitUntil;

prjtest::scriptPrompts g_prompts;

// One row of the Project Tree as the user sees it: the text and the picture.
struct treeRow_S {
    std::string text;
    int image = -1;
    bool operator==(const treeRow_S&) const = default;
};
std::ostream& operator<<(std::ostream& out, const treeRow_S& r) { return out << r.text << " (" << r.image << ")"; }

// The progress dialog's percent at each event it handles, and when it hides: what the user sees
// of an export or import.
class progressWatch_C : public wxEventFilter {
public:
    progressWatch_C() { wxEvtHandler::AddFilter(this); }
    ~progressWatch_C() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        auto* dialog = window ? dynamic_cast<wxGenericProgressDialog*>(wxGetTopLevelParent(window)) : nullptr;
        if (!dialog) return Event_Skip;
        wxGauge* gauge = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if (!gauge) gauge = dynamic_cast<wxGauge*>(child);
        if (!gauge) return Event_Skip;  // not made yet
        const int value = gauge->GetValue();
        if (percents.empty() || percents.back() != value) percents.push_back(value);
        if (value < 100 && dialog->IsShown() && dialog->GetParent() && dialog->GetParent()->IsEnabled()) ++parentTakingInput;
        if (title.empty()) title = dialog->GetTitle().utf8_string();
        return Event_Skip;
    }
    std::vector<int> percents;
    int parentTakingInput = 0;
    std::string title;
};

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        if (journey::dir().empty()) GTEST_SKIP() << "run by journey.sh (JOURNEY_DIR unset)";
        g_prompts = {};
    }

    void TearDown() override {
        if (frame()) exitProgram();  // after a failed step: the program still ends in order
    }

    // The program starts as from its menu entry: no arguments.
    void startProgram() {
        ASSERT_TRUE(wxTheApp->CallOnInit());
        ASSERT_NE(nullptr, app().GetMainFrame());
    }
    // File > Exit, then what the end of the main loop does.
    void exitProgram() {
        ASSERT_NE(nullptr, frame());
        menu(frame(), cmdAppExit);
        EXPECT_TRUE(waitUntil([&] { return app().GetMainFrame() == nullptr; })) << "the main window closes";
        wxTheApp->OnExit();
    }
    // The Project Manager shown at start: its list, then Close.
    void expectStartProjectManager(std::vector<std::string> projects) {
        scripts.Expect<CPrjMgrDlg>([projects](CPrjMgrDlg& dlg) {
            EXPECT_TRUE(dlg.IsShown());
            EXPECT_EQ("Project Manager", dlg.GetTitle());
            std::vector<std::string> listed;
            for (unsigned i = 0; i < dlg.List()->GetCount(); ++i) listed.push_back(dlg.List()->GetString(i).utf8_string());
            EXPECT_EQ(projects, listed);
            press(&dlg, wxID_CLOSE);
        });
    }
    void openProjectThroughManager(const std::string& name) {
        scripts.Expect<CPrjMgrDlg>([name](CPrjMgrDlg& dlg) {
            const int at = dlg.List()->FindString(wxString::FromUTF8(name));
            ASSERT_NE(wxNOT_FOUND, at) << name;
            dlg.List()->SetSelection(at);
            wxCommandEvent select(wxEVT_LISTBOX, dlg.List()->GetId());
            select.SetInt(at);
            select.SetEventObject(dlg.List());
            dlg.List()->ProcessWindowEvent(select);
            press(&dlg, CPrjMgrDlg::idOpen);
        });
        menu(frame(), cmdOpenProject);
        scripts.ExpectAllDone("Open Project");
    }

    static CLomzoApp& app() { return wxGetApp(); }
    static CMainFrame* frame() { return app().GetMainFrame(); }
    static CLomzoDoc& doc() { return *app().GetDocument(); }
    static PrjWorkspaceMgr_C& mgr() { return doc().Manager(); }

    std::vector<treeRow_S> treeRows() {
        auto* pane = static_cast<CPrjTreeCtrlDlg*>(frame()->GetPane(paneProjectTree));
        std::vector<treeRow_S> rows;
        wxTreeCtrl* tree = pane->Tree();
        const wxTreeItemId root = tree->GetRootItem();
        if (!root.IsOk()) return rows;
        rows.push_back({tree->GetItemText(root).utf8_string(), tree->GetItemImage(root)});
        wxTreeItemIdValue cookie;
        for (wxTreeItemId i = tree->GetFirstChild(root, cookie); i.IsOk(); i = tree->GetNextChild(root, cookie))
            rows.push_back({tree->GetItemText(i).utf8_string(), tree->GetItemImage(i)});
        return rows;
    }
    // A click on the item of a map in the Project Tree: its view shows.
    void showMapFromTree(const std::string& text) {
        auto* pane = static_cast<CPrjTreeCtrlDlg*>(frame()->GetPane(paneProjectTree));
        wxTreeCtrl* tree = pane->Tree();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId i = tree->GetFirstChild(tree->GetRootItem(), cookie); i.IsOk();
             i = tree->GetNextChild(tree->GetRootItem(), cookie)) {
            if (tree->GetItemText(i).utf8_string() != text) continue;
            tree->SelectItem(i);
            journey::settle();
            return;
        }
        ADD_FAILURE() << "no map " << text << " in the tree";
    }
    // The map view shown for the journey's map.
    docMapView_C* mapView() {
        auto* view = static_cast<docMapView_C*>(doc().GetActiveMapWnd());
        return view && view->GetMapRec() && !view->GetMapRec()->fMapGlobal ? view : nullptr;
    }
    // The colour the window shows at an image point of its map is the picture's there.
    void expectMapShows(docMapView_C* view, mvPoint_S image, imgRgb_S colour) {
        const mvPoint_S at = view->View().ImageToClient(image);
        const wxImage shot = wxtest::grab(view->Window());
        ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < shot.GetWidth() && at.y < shot.GetHeight())
            << "image point " << image.x << "," << image.y << " is on screen";
        EXPECT_NEAR(colour.r, shot.GetRed(at.x, at.y), 40) << image.x << "," << image.y;
        EXPECT_NEAR(colour.g, shot.GetGreen(at.x, at.y), 40) << image.x << "," << image.y;
        EXPECT_NEAR(colour.b, shot.GetBlue(at.x, at.y), 40) << image.x << "," << image.y;
    }
    void click(wxWindow* window, mvPoint_S at) {
        const wxPoint p(at.x, at.y);
        journey::mouse(window, wxEVT_MOTION, p);
        journey::mouse(window, wxEVT_LEFT_DOWN, p);
        journey::mouse(window, wxEVT_LEFT_UP, p);
    }

    journey::modalScripts_C scripts;
};

using namespace journeyfacts;

// The Project Tree of the calibrated project opened again: the global map comes first.
std::vector<treeRow_S> openedTree() {
    return {{projectName, treeImageProject}, {"Global Map", treeImageGlobal}, {"Harbour", treeImageCalibrated}};
}

// First start on an empty home to the archive on the card: the workspace is made and the
// Project Manager shown; a new project gets a map from a JPEG, three calibration points, is
// saved and exported with the progress shown to its end.
TEST_F(Journey, DesktopFirstStartToArchive) {
    const fs::path home = journey::dir("home");
    ASSERT_FALSE(fs::exists(home / "Ravlet_Workspace")) << "an empty home";
    expectStartProjectManager({});
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(waitUntil([&] { return scripts.Done(); })) << "the Project Manager opens at start";
    const fs::path workspace = vuUtf16ToUtf8(mgr().GetWorkspace().Str());
    EXPECT_TRUE(fs::is_directory(workspace)) << workspace;
    EXPECT_EQ(fs::weakly_canonical(home / "Ravlet_Workspace"), fs::weakly_canonical(workspace))
        << "the workspace is made in the home folder";
    EXPECT_TRUE(frame()->IsShown());

    // File > New Project: the name typed, OK.
    scripts.Expect<CNameDlg>([](CNameDlg& dlg) {
        EXPECT_EQ("New Project", dlg.GetTitle());
        dlg.NameEdit()->ChangeValue(wxString::FromUTF8(projectName));
        press(&dlg, wxID_OK);
    });
    menu(frame(), cmdNewProject);
    scripts.ExpectAllDone("New Project");
    EXPECT_EQ(std::string(projectName) + " - Ravlet", frame()->GetTitle().utf8_string());
    EXPECT_TRUE(fs::exists(workspace / projectName / "bwuser.poi"));

    // Insert Map: a JPEG chosen in the file choice; the map shows its picture.
    ASSERT_NO_FATAL_FAILURE(writeMapPicture(journey::dir("pictures/Harbour.jpg")));
    g_prompts.files.push_back({vuWString_C(vuUtf8ToUtf16(journey::dir("pictures/Harbour.jpg")))});
    menu(frame(), cmdInsertMap);
    EXPECT_EQ(1u, g_prompts.fileCaptions.size()) << "one file choice";
    EXPECT_EQ((std::vector<treeRow_S>{{projectName, treeImageProject}, {"Harbour", treeImageMap}}), treeRows());
    docMapView_C* view = mapView();
    ASSERT_NE(nullptr, view) << "the inserted map is shown";
    EXPECT_TRUE(view->Window()->IsShownOnScreen());
    menu(frame(), cmdZoomFit);
    for (const quadrant_S& q : quadrants) expectMapShows(view, q.centre, q.colour);

    // Three calibration points: Map > Add Calibration Point, a click, the dialog's values.
    for (const calibPoint_S& c : calibPoints) {
        SCOPED_TRACE(c.name);
        scripts.Expect<CCalibrationDlg>([c](CCalibrationDlg& dlg) {
            EXPECT_EQ("Calibration Point", dlg.GetTitle());
            long x = -1, y = -1;
            ASSERT_TRUE(static_cast<wxTextCtrl*>(dlg.FindWindow(1086))->GetValue().ToLong(&x));
            ASSERT_TRUE(static_cast<wxTextCtrl*>(dlg.FindWindow(1087))->GetValue().ToLong(&y));
            EXPECT_NEAR(c.pixel.x, x, 2) << "the clicked pixel";
            EXPECT_NEAR(c.pixel.y, y, 2);
            dlg.NameEdit()->ChangeValue(wxString::FromUTF8(c.name));
            dlg.LongitudeEdit()->ChangeValue(wxString::FromUTF8(c.longitude));
            dlg.LatitudeEdit()->ChangeValue(wxString::FromUTF8(c.latitude));
            press(&dlg, wxID_OK);
        });
        menu(frame(), cmdMapAddCalibPnt);
        click(view->Window(), view->View().ImageToClient(c.pixel));
        scripts.ExpectAllDone("Calibration Point");
    }
    EXPECT_EQ(3, view->GetCalibPointCount());
    EXPECT_EQ((std::vector<treeRow_S>{{projectName, treeImageProject}, {"Harbour", treeImageCalibrated}}),
              treeRows())
        << "the map's picture in the tree turns calibrated";
    EXPECT_EQ(1, view->GetMapRec()->fBeCal);
    // The picture of the README's first steps: the desktop with its calibrated map.
    if (std::getenv("RAVLET_SCREENSHOT_DIR")) {
        frame()->SetSize(0, 0, 1280, 800);
        menu(frame(), cmdZoomFit);
        journey::picture(frame(), "first-steps-desktop");
    }
    // The status bar gives the longitude and latitude under the pointer.
    journey::mouse(view->Window(), wxEVT_MOTION, wxPoint(view->View().ImageToClient({400, 300}).x,
                                                           view->View().ImageToClient({400, 300}).y));
    EXPECT_NE(wxNOT_FOUND, frame()->GetZoomStatusBar()->GetLocationText().Find("10")) << "east 10.x degrees";
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(std::string(projectName) + "* - Ravlet", frame()->GetTitle().utf8_string());

    // Save, then Export onto the storage card with the progress shown to 100 %.
    menu(frame(), cmdSaveProject);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(std::string(projectName) + " - Ravlet", frame()->GetTitle().utf8_string());
    const std::string archive = journey::dir(std::string("card/") + projectName + ".bwm");
    {
        progressWatch_C watch;
        g_prompts.files.push_back({vuWString_C(vuUtf8ToUtf16(archive))});
        menu(frame(), cmdExportProject);
        EXPECT_EQ("Export Project", watch.title);
        ASSERT_GE(watch.percents.size(), 3u) << "the progress moves";
        EXPECT_TRUE(std::is_sorted(watch.percents.begin(), watch.percents.end()));
        EXPECT_EQ(100, watch.percents.back()) << "the progress ends at 100 %";
        EXPECT_EQ(0, watch.parentTakingInput) << "the frame takes no input while the work runs";
    }
    EXPECT_TRUE(frame()->IsEnabled());
    EXPECT_GT(fs::file_size(archive), 1000u);
    EXPECT_TRUE(g_prompts.errors.empty()) << vuUtf16ToUtf8(g_prompts.errors.front());

    ASSERT_NO_FATAL_FAILURE(exitProgram());
    EXPECT_TRUE(g_prompts.asked.empty()) << "a saved project closes without a question: " << g_prompts.asked.front();
}

// The handheld's project folder copied back into the desktop's workspace opens in the desktop
// with the handheld's edits.
TEST_F(Journey, DesktopOpensTheHandheldsProject) {
    const fs::path workspace = journey::dir("home/Ravlet_Workspace");
    const fs::path handheld = journey::dir("card/Ravlet_Workspace") + "/" + projectName;
    ASSERT_TRUE(fs::exists(handheld / "bwuser.poi")) << "the handheld's part ran first";
    // The user copies the handheld's folder over the desktop's: its files replace the desktop's,
    // the map pictures (which archives do not carry: the handheld keeps tiles) stay.
    fs::copy(handheld, workspace / projectName, fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    expectStartProjectManager({projectName});
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(waitUntil([&] { return scripts.Done(); }));
    ASSERT_NO_FATAL_FAILURE(openProjectThroughManager(projectName));
    EXPECT_EQ(std::string(projectName) + " - Ravlet", frame()->GetTitle().utf8_string());
    EXPECT_EQ(openedTree(), treeRows());
    showMapFromTree("Harbour");
    docMapView_C* view = mapView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(3, view->GetCalibPointCount());
    menu(frame(), cmdZoomFit);
    for (const quadrant_S& q : quadrants) expectMapShows(view, q.centre, q.colour);
    ASSERT_NO_FATAL_FAILURE(exitProgram());
    EXPECT_TRUE(g_prompts.errors.empty()) << vuUtf16ToUtf8(g_prompts.errors.front());
}

// Closed and started again: the project comes back as it was left.
TEST_F(Journey, DesktopReopensWithNothingLost) {
    expectStartProjectManager({projectName});
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(waitUntil([&] { return scripts.Done(); }));
    ASSERT_NO_FATAL_FAILURE(openProjectThroughManager(projectName));
    EXPECT_EQ(openedTree(), treeRows());
    showMapFromTree("Harbour");
    docMapView_C* view = mapView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(3, view->GetCalibPointCount());
    ASSERT_NO_FATAL_FAILURE(exitProgram());
    EXPECT_TRUE(g_prompts.errors.empty()) << vuUtf16ToUtf8(g_prompts.errors.front());
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    FailTestsOnWxAsserts();
    CLomzoApp::SetMapViewFactoryMaker(&CreateDesktopMapViewFactory);
    CLomzoApp::SetPrompts(&g_prompts);
    wxApp::SetInstance(new CLomzoApp);
    if (!wxEntryStart(argc, argv)) return 2;
    const int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
