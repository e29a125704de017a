// The desktop program's part of the whole journey, driven as a user drives it: the real
// application object starts as the program starts (an empty home, the Project Manager), and every
// step goes through its menus, dialogs and mouse; the file choices and questions through the
// prompts. The document is read only to check what a step left. journey.sh runs each test in a
// program run of its own, between the handheld's runs, on one scratch folder (JOURNEY_DIR).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/propgrid/propgrid.h>
#include <wx/toolbar.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>
#include <wx/webview.h>
#include <wx/treectrl.h>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/desktop/dialogs/calibration/CCalibrationDlg.h"
#include "app/desktop/dialogs/poi/PoiDialogs.h"
#include "app/desktop/gui/LomzoApp.h"
#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/gui/StatusBar.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/mapview/DesktopMapViews.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/common/wxgui/wxPageView.h"
#include "app/desktop/panes/pages/CPOIInfoWebDlg.h"
#include "app/desktop/panes/poilist/CObjListWnd.h"
#include "app/desktop/panes/poilist/CSearchFilterDlg.h"
#include "app/desktop/panes/projecttree/CPrjTreeCtrlDlg.h"
#include "app/desktop/panes/properties/CPropGridDlg.h"
#include "app/desktop/panes/properties/PropGridWnd.h"
#include "app/desktop/panes/properties/PropStore.h"
#include "app/desktop/panes/typetree/CPOITypeTreeCtrl.h"
#include "app/desktop/panes/typetree/CPOITypeTreeCtrlDlg.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnRecords.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/journey/journeyDriver.h"
#include "tests/journey/journeyFacts.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/screenPicture.h"

wxIMPLEMENT_APP_NO_MAIN(CLomzoApp);

namespace {

namespace fs = std::filesystem;
using journey::menu;
using journey::press;
using journey::pageLoadMs;
using journey::waitFor;
using namespace journeyfacts;

prjtest::scriptPrompts g_prompts;

// The POI type of step 4 and its fields, one of every field type: how the Properties pane takes
// a value, what the user enters, what the row then shows, and a text of the information page
// ("" where the page shows a picture only).
constexpr char typeName[] = "Harbour Sight";
enum entry_E { typed, ticked, chosen, chosenFile, textEditor, attachedImage };
struct field_S {
    int code;
    const char* name;
    entry_E how;
    const char* input;
    const char* shown;
    const char* page;
};
const field_S fields[] = {
    {poiFieldString, editedField, typed, "Fish & Chips Ltd <1920>", "Fish & Chips Ltd <1920>", "Fish & Chips Ltd <1920>"},
    {poiFieldNumber, "Tables", typed, "12", "12", "12"},
    {poiFieldCheckbox, "Open", ticked, "", "Yes", "Yes"},
    {poiFieldAddress, "Address", typed, "1 Quay St & Pier Rd", "1 Quay St & Pier Rd", "1 Quay St & Pier Rd"},
    {poiFieldTelephone, "Phone", typed, "+44 20 7946 0018", "+44 20 7946 0018", "+44 20 7946 0018"},
    {poiFieldTime, "Opens", typed, "9:30", "9:30:00 AM", "9:30"},
    {poiFieldDate, "Since", typed, "7/4/2026", "7/4/2026", "7/4/2026"},
    {poiFieldCurrency, "Price", typed, "12.50", "12.50", "12.50"},
    {poiFieldRating, "Stars", chosen, "Very Good", "Very Good", ""},
    {poiFieldURL, "Web", typed, "https://example.org/?a=1&b=2", "https://example.org/?a=1&b=2", "https://example.org/?a=1&b=2"},
    {poiFieldFile, "Menu", chosenFile, "pictures/menu.txt", "attachfile/menu.txt", "menu.txt"},
    {poiFieldText, "Notes", textEditor, "Fresh <fish>\nand chips", "Fresh <fish>\u2026", "Fresh <fish>\nand chips"},
    {poiFieldImage, "Photo", attachedImage, "Front <door>", "Harbour.jpg", "Front <door>"},
    {poiFieldPriceRating, "Cost", chosen, "Moderate", "Moderate", ""},
};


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
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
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
        EXPECT_TRUE(waitFor([&] { return app().GetMainFrame() == nullptr; })) << "the main window closes";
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
    // The POI List pane: the texts of one column, in the rows' order.
    CSearchFilterDlg* poiList() { return static_cast<CSearchFilterDlg*>(frame()->GetPane(panePOIList)); }
    std::vector<std::string> listColumn(const char* heading) {
        CObjListWnd* list = poiList()->List();
        std::vector<std::string> texts;
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(c, column);
            if (column.GetText() != heading) continue;
            for (long row = 0; row < list->GetItemCount(); ++row) texts.push_back(list->GetItemText(row, c).utf8_string());
            return texts;
        }
        ADD_FAILURE() << "no column " << heading;
        return texts;
    }
    // The POI List's row of a name: its X and Y as shown.
    pxPoint_S listedPixel(const std::string& name) {
        const std::vector<std::string> names = listColumn("POI Name"), xs = listColumn("X"), ys = listColumn("Y");
        for (size_t i = 0; i < names.size() && i < xs.size() && i < ys.size(); ++i)
            if (names[i] == name) return {std::atoi(xs[i].c_str()), std::atoi(ys[i].c_str())};
        ADD_FAILURE() << name << " is not listed";
        return {-1, -1};
    }
    // Text typed into the POI List's search field.
    void searchList(const std::string& text) {
        poiList()->SearchEdit()->SetValue(wxString::FromUTF8(text));
        journey::settle();
    }

    // The text (innerText) or markup (innerHTML) of the POI Information pane's page, once it
    // holds want; empty when it never does.
    std::string infoPage(const char* what, const std::string& want) {
        auto* pane = dynamic_cast<CPOIInfoWebDlg*>(frame()->GetPane(panePOIInfo));
        if (!pane || !pane->PageView()->HasWebView()) return {};
        std::string text;
        waitFor(
            [&] {
                wxString result;
                if (pane->PageView()->WebView()->RunScript(wxString("document.body.") + what, &result))
                    text = result.utf8_string();
                return text.find(want) != std::string::npos;
            },
            pageLoadMs);
        return text;
    }
    // A click on a POI on the map: it is selected and its page fills the POI Information pane.
    void clickPoi(docMapView_C* view, const poi_S& p) {
        click(view->Window(), view->View().ImageToClient({p.pixel.x, p.pixel.y}));
        journey::settle();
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
    // The map window as on screen.
    static wxImage grab(wxWindow* window) {
        window->Refresh();
        window->Update();
        journey::settle();
        return copyClientArea(window);
    }
    // The window shows the map's picture: each quarter's colour where the view puts its centre.
    void expectMapShowsPicture(docMapView_C* view) {
        const wxImage shot = grab(view->Window());
        for (const quadrant_S& q : quadrants) {
            const mvPoint_S at = view->View().ImageToClient({q.centre.x, q.centre.y});
            ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < shot.GetWidth() && at.y < shot.GetHeight())
                << "image point " << q.centre.x << "," << q.centre.y << " is on screen";
            EXPECT_NEAR(q.colour.r, shot.GetRed(at.x, at.y), 40) << q.centre.x << "," << q.centre.y;
            EXPECT_NEAR(q.colour.g, shot.GetGreen(at.x, at.y), 40) << q.centre.x << "," << q.centre.y;
            EXPECT_NEAR(q.colour.b, shot.GetBlue(at.x, at.y), 40) << q.centre.x << "," << q.centre.y;
        }
    }
    void click(wxWindow* window, mvPoint_S at) {
        const wxPoint p(at.x, at.y);
        journey::mouse(window, wxEVT_MOTION, p);
        journey::mouse(window, wxEVT_LEFT_DOWN, p);
        journey::mouse(window, wxEVT_LEFT_UP, p);
    }

    // ---- the POI Type and Properties panes
    typeTreePaneWnd_C* types() { return static_cast<CPOITypeTreeCtrlDlg*>(frame()->GetPane(panePOIType))->Content(); }
    propGridWnd_C* properties() { return static_cast<CPropGridDlg*>(frame()->GetPane(paneProperties))->Content(); }
    void tool(wxToolBar* bar, int id) { wxtest::command(bar, wxEVT_TOOL, id); }
    // Whether a row shows a text ending with the given one.
    bool rowShows(const std::string& label, const std::string& end) { return shown(label).ends_with(end); }
    wxPGProperty* row(const std::string& label) {
        return properties()->Grid()->GetPropertyByLabel(wxString::FromUTF8(label));
    }
    std::string shown(const std::string& label) {
        wxPGProperty* p = row(label);
        return p ? p->GetValueAsString().utf8_string() : "<no row>";
    }
    // The "..." button of the selected row pressed; its work runs after the button's event.
    void pressRowButton() {
        wxWindow* button = properties()->Grid()->GetEditorControlSecondary();
        ASSERT_NE(nullptr, button) << "the row has a button";
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    // A field's value entered in its row as the row takes it: typed and left, a box ticked, an
    // item of the list chosen, or the row's button and what it opens.
    void enterField(const field_S& f) {
        wxPropertyGrid* grid = properties()->Grid();
        wxPGProperty* p = row(f.name);
        ASSERT_NE(nullptr, p) << "a row for the field";
        grid->SelectProperty(p, true);
        switch (f.how) {
            case typed: {
                auto* edit = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
                ASSERT_NE(nullptr, edit);
                edit->SetValue(wxString::FromUTF8(f.input));
                grid->CommitChangesFromEditor();
                break;
            }
            case ticked: grid->ChangePropertyValue(p, true); break;
            case chosen: {
                const int at = p->GetChoices().Index(wxString::FromUTF8(f.input));
                ASSERT_NE(wxNOT_FOUND, at) << f.input << " is offered";
                grid->ChangePropertyValue(p, p->GetChoices().GetValue(at));
                break;
            }
            case chosenFile: {
                const std::string path = journey::dir(f.input);
                std::ofstream(path) << "Fish, chips\n";
                g_prompts.files.push_back({vuWString_C(vuUtf8ToUtf16(path))});
                ASSERT_NO_FATAL_FAILURE(pressRowButton());
                break;
            }
            case textEditor:
                scripts.Expect<CSimpleTextEditorDlg>([&f](CSimpleTextEditorDlg& dlg) {
                    dlg.TextEdit()->SetValue(wxString::FromUTF8(f.input));
                    dlg.TextEdit()->MarkDirty();  // as typing leaves it
                    press(&dlg, wxID_OK);
                });
                ASSERT_NO_FATAL_FAILURE(pressRowButton());
                break;
            case attachedImage:
                g_prompts.files.push_back({vuWString_C(vuUtf8ToUtf16(journey::dir("pictures/Harbour.jpg")))});
                scripts.Expect<CAttachImageDlg>([&f](CAttachImageDlg& dlg) {
                    dlg.OnBrowse();
                    EXPECT_TRUE(dlg.PathEdit()->GetValue().EndsWith("Harbour.jpg")) << "the chosen picture";
                    dlg.CaptionEdit()->SetValue(wxString::FromUTF8(f.input));
                    press(&dlg, wxID_OK);
                });
                ASSERT_NO_FATAL_FAILURE(pressRowButton());
                break;
        }
        // The row's work may run after its event (a button's dialog, a refill).
        EXPECT_TRUE(waitFor([&] { return scripts.Done() && rowShows(f.name, f.shown); })) << shown(f.name);
        scripts.ExpectAllDone(f.name);
    }

    // What the handheld changed, as the desktop shows it: the dragged POI's place in the POI
    // List; clicked there on the map, its page with the edited value and the note.
    void expectHandheldEdits(docMapView_C* view) {
        for (const poi_S& p : pois) {
            const bool dragged = &p == &pois[1];
            const pxPoint_S at = listedPixel(p.name);
            EXPECT_NEAR(p.pixel.x + (dragged ? dragStep.x : 0), at.x, 2) << p.name;
            EXPECT_NEAR(p.pixel.y + (dragged ? dragStep.y : 0), at.y, 2) << p.name;
        }
        const poi_S moved{pois[1].name, {pois[1].pixel.x + dragStep.x, pois[1].pixel.y + dragStep.y}};
        clickPoi(view, moved);
        EXPECT_EQ(editedValue, shown(editedField)) << "the Properties pane shows the new value";
        frame()->BringPaneIntoView(panePOIInfo);
        for (const char* text : {moved.name, editedValue, noteText})
            EXPECT_NE(std::string::npos, infoPage("innerText", text).find(text)) << text;
        // The other values came back unchanged.
        const std::string page = infoPage("innerText", noteText);
        for (const field_S& f : fields) {
            if (!*f.page || f.name == std::string(editedField)) continue;
            EXPECT_NE(std::string::npos, page.find(f.page)) << f.name;
        }
        EXPECT_EQ(std::string::npos, page.find(fields[0].page)) << "the old value is gone";
    }

    journey::modalScripts_C scripts;
};

// The Project Tree of the calibrated project opened again: the global map comes first.
std::vector<treeRow_S> openedTree() {
    return {{projectName, treeImageProject}, {"Global Map", treeImageGlobal}, {"Harbour", treeImageCalibrated}};
}

// First start on an empty home to the archive on the card: the workspace is made and the
// Project Manager shown; a new project gets a map from a JPEG, three calibration points, is
// saved and exported with the progress shown to its end.
TEST_F(Journey, DesktopFirstStartToArchive) {
    journey::step("DesktopFirstStartToArchive");
    const fs::path home = journey::dir("home");
    ASSERT_FALSE(fs::exists(home / "Ravlet_Workspace")) << "an empty home";
    expectStartProjectManager({});
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(waitFor([&] { return scripts.Done(); })) << "the Project Manager opens at start";
    const fs::path workspace = vuUtf16ToUtf8(mgr().GetWorkspace().Str());
    EXPECT_TRUE(fs::is_directory(workspace)) << workspace;
    EXPECT_EQ(fs::weakly_canonical(home / "Ravlet_Workspace"), fs::weakly_canonical(workspace))
        << "the workspace is made in the home folder";
    EXPECT_TRUE(frame()->IsShown());
    const fs::path programFolder = fs::path(std::getenv("XDG_DATA_HOME")) / "ravlet";
    EXPECT_TRUE(fs::exists(programFolder / "POI_Info.css")) << "the program folder is seeded on the first start";

    journey::step("File > New Project: the name typed, OK.");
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

    journey::step("Insert Map: a JPEG chosen in the file choice; the map shows its pictur");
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
    ASSERT_NO_FATAL_FAILURE(expectMapShowsPicture(view));

    journey::step("Three calibration points: Map > Add Calibration Point, a click, the di");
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
    EXPECT_EQ(openedTree(), treeRows())
        << "the map's picture in the tree turns calibrated, and the global map shows at once";
    EXPECT_EQ(1, view->GetMapRec()->fBeCal);
    EXPECT_EQ(view, mapView()) << "the calibrated map stays shown";
    EXPECT_TRUE(view->Window()->IsShownOnScreen());
    journey::step("Step 4. A POI type with one field of every field type: Add New Type in");
    // Step 4. A POI type with one field of every field type: Add New Type in the POI Type pane
    // and its name typed; then Add New Type Field in the Properties pane, once a field type.
    wxTreeCtrl* typeTree = types()->Tree();
    tool(types()->ToolBar(), typeCmdAddType);
    ASSERT_TRUE(waitFor([&] { return typeTree->GetEditControl() != nullptr; })) << "the new type's name is being edited";
    typeTree->GetEditControl()->SetValue(wxString::FromUTF8(typeName));
    typeTree->EndEditLabel(typeTree->GetSelection(), false);
    EXPECT_TRUE(waitFor([&] { return shown("Name") == typeName; })) << "the Properties pane shows the new type";
    for (const field_S& f : fields) {
        SCOPED_TRACE(f.name);
        scripts.Expect<CAddNewTypeFieldDlg>([&f](CAddNewTypeFieldDlg& dlg) {
            EXPECT_EQ("Add New Type Field", dlg.GetTitle());
            dlg.NameEdit()->ChangeValue(wxString::FromUTF8(f.name));
            const int at = dlg.Types()->FindString(vuToWxString(POIFieldTypeName(f.code)));
            ASSERT_NE(wxNOT_FOUND, at) << "the field type is offered";
            dlg.Types()->SetSelection(at);
            wxCommandEvent chosen(wxEVT_CHOICE, dlg.Types()->GetId());
            chosen.SetInt(at);
            chosen.SetEventObject(dlg.Types());
            dlg.Types()->ProcessWindowEvent(chosen);
            press(&dlg, wxID_OK);
        });
        tool(properties()->ToolBar(), propCmdAddTypeField);
        EXPECT_TRUE(waitFor([&] { return scripts.Done() && row(f.name); })) << "the type's page lists the new field";
        scripts.ExpectAllDone("Add New Type Field");
    }

    journey::step("Three POIs: POI > Add New POI, a click on the map, the name typed in A");
    // Three POIs: POI > Add New POI, a click on the map, the name typed in Add POI.
    for (const poi_S& p : pois) {
        SCOPED_TRACE(p.name);
        scripts.Expect<CAddPOIDlg>([&p](CAddPOIDlg& dlg) {
            EXPECT_EQ("Add POI", dlg.GetTitle());
            EXPECT_EQ(typeName, dlg.Tree()->GetItemText(dlg.Tree()->GetSelection()).utf8_string())
                << "the type chosen in the POI Type pane";
            dlg.NameEdit()->SetValue(wxString::FromUTF8(p.name));
            press(&dlg, wxID_OK);
        });
        menu(frame(), cmdAddNewPOI);
        click(view->Window(), view->View().ImageToClient({p.pixel.x, p.pixel.y}));
        scripts.ExpectAllDone("Add POI");
        EXPECT_TRUE(waitFor([&] { return shown("Name") == p.name; })) << "the Properties pane shows the new POI";
    }

    journey::step("Every field of one POI typed in the Properties pane, as its row takes ");
    // Every field of one POI typed in the Properties pane, as its row takes it.
    clickPoi(view, pois[1]);
    ASSERT_EQ(pois[1].name, shown("Name")) << "the clicked POI's properties";
    for (const field_S& f : fields) {
        SCOPED_TRACE(f.name);
        ASSERT_NO_FATAL_FAILURE(enterField(f));
        EXPECT_TRUE(rowShows(f.name, f.shown)) << "the row shows what was stored: " << shown(f.name);
    }
    journey::step("The information page shows each value, the markup escaping what it mus");
    // The information page shows each value, the markup escaping what it must.
    frame()->BringPaneIntoView(panePOIInfo);
    for (const field_S& f : fields) {
        if (!*f.page) continue;
        EXPECT_NE(std::string::npos, infoPage("innerText", f.page).find(f.page)) << f.name;
    }
    for (const char* markup : {"Fish &amp; Chips Ltd &lt;1920&gt;", "Quay St &amp; Pier Rd", "Fresh &lt;fish&gt;",
                               "Front &lt;door&gt;", "?a=1&amp;b=2"})
        EXPECT_NE(std::string::npos, infoPage("innerHTML", markup).find(markup)) << markup;

    journey::step("The POI List finds a POI by a part of its name.");
    // The POI List finds a POI by a part of its name.
    searchList(searchedPart);
    EXPECT_EQ(std::vector<std::string>{pois[1].name}, listColumn("POI Name"));
    searchList("");
    for (const poi_S& p : pois) {
        const pxPoint_S at = listedPixel(p.name);
        EXPECT_NEAR(p.pixel.x, at.x, 2) << p.name;
        EXPECT_NEAR(p.pixel.y, at.y, 2) << p.name;
    }

    journey::step("A POI clicked on the map: its page shows its name as text, escaped in ");
    // A POI clicked on the map: its page shows its name as text, escaped in the markup.
    clickPoi(view, pois[0]);
    EXPECT_NE(std::string::npos, infoPage("innerText", pois[0].name).find(pois[0].name));
    const std::string escaped = "Fish &amp; Chips &lt;Harbour&gt;";
    EXPECT_NE(std::string::npos, infoPage("innerHTML", escaped).find(escaped));

    journey::step("The picture of the README's first steps: the desktop with its calibrat");
    // The picture of the README's first steps: the desktop with its calibrated map, the POI
    // with its fields in the Properties pane.
    if (std::getenv("RAVLET_SCREENSHOT_DIR")) {
        frame()->SetSize(0, 0, 1280, 800);
        menu(frame(), cmdZoomFit);
        clickPoi(view, pois[1]);
        frame()->BringPaneIntoView(paneProperties);
        journey::picture(frame(), "first-steps-desktop");
    }
    journey::step("The status bar gives the longitude and latitude under the pointer.");
    // The status bar gives the longitude and latitude under the pointer.
    journey::mouse(view->Window(), wxEVT_MOTION, wxPoint(view->View().ImageToClient({400, 300}).x,
                                                           view->View().ImageToClient({400, 300}).y));
    EXPECT_NE(wxNOT_FOUND, frame()->GetZoomStatusBar()->GetLocationText().Find("10")) << "east 10.x degrees";
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(std::string(projectName) + "* - Ravlet", frame()->GetTitle().utf8_string());

    journey::step("Save, then Export onto the storage card with the progress shown to 100");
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
    journey::step("DesktopOpensTheHandheldsProject");
    const fs::path workspace = journey::dir("home/Ravlet_Workspace");
    const fs::path handheld = journey::dir("card/Ravlet_Workspace") + "/" + projectName;
    ASSERT_TRUE(fs::exists(handheld / "bwuser.poi")) << "the handheld's part ran first";
    journey::step("The user copies the handheld's folder over the desktop's: its files re");
    // The user copies the handheld's folder over the desktop's: its files replace the desktop's,
    // the map pictures (which archives do not carry: the handheld keeps tiles) stay.
    fs::copy(handheld, workspace / projectName, fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    expectStartProjectManager({projectName});
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(waitFor([&] { return scripts.Done(); }));
    ASSERT_NO_FATAL_FAILURE(openProjectThroughManager(projectName));
    EXPECT_EQ(std::string(projectName) + " - Ravlet", frame()->GetTitle().utf8_string());
    EXPECT_EQ(openedTree(), treeRows());
    showMapFromTree("Harbour");
    docMapView_C* view = mapView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(3, view->GetCalibPointCount());
    menu(frame(), cmdZoomFit);
    ASSERT_NO_FATAL_FAILURE(expectMapShowsPicture(view));
    ASSERT_NO_FATAL_FAILURE(expectHandheldEdits(view));
    ASSERT_NO_FATAL_FAILURE(exitProgram());
    EXPECT_TRUE(g_prompts.errors.empty()) << vuUtf16ToUtf8(g_prompts.errors.front());
}

// Closed and started again: the project comes back as it was left.
TEST_F(Journey, DesktopReopensWithNothingLost) {
    journey::step("DesktopReopensWithNothingLost");
    expectStartProjectManager({projectName});
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(waitFor([&] { return scripts.Done(); }));
    ASSERT_NO_FATAL_FAILURE(openProjectThroughManager(projectName));
    EXPECT_EQ(openedTree(), treeRows());
    showMapFromTree("Harbour");
    docMapView_C* view = mapView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(3, view->GetCalibPointCount());
    ASSERT_NO_FATAL_FAILURE(expectHandheldEdits(view));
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
