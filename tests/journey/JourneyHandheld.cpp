// The handheld's part of the whole journey at QVGA, driven as a user drives it: the program's
// windows built and started as the program starts them (the workspace on the storage card, the
// import dialog when it holds no project, then the map list), and every step through its
// dialogs, command bar and pen. journey.sh runs each test in a program run of its own on the
// journey's scratch folder (JOURNEY_DIR), after the desktop has put its archive on the card.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/treectrl.h>
#include <wx/stattext.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include "app/common/wxgui/wxIconPictureList.h"
#include "app/common/wxgui/wxPageView.h"
#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/dialogs/CImportDialog.h"
#include "app/handheld/dialogs/CMapListDialog.h"
#include "app/handheld/dialogs/CNameListDialog.h"
#include "app/handheld/dialogs/HhDialogFactory.h"
#include "app/handheld/dialogs/HtmlViewDlg.h"
#include "app/handheld/dialogs/PoiEditDlgs.h"
#include "app/handheld/platform/HhScreen.h"
#include "app/handheld/program/CMainFrame.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/tileview/CAreaMapWnd.h"
#include "app/handheld/ui/HhCommandIds.h"
#include "app/handheld/ui/HhOptions.h"
#include "app/handheld/ui/HhStartup.h"
#include "app/handheld/workspace/IconPictures.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/project/PrjPrompts.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnRecords.h"
#include "base/settings/WorkspaceFolders.h"
#include "base/settings/vuWxText.h"
#include "base/files/FolderUtil.h"
#include "base/vusys/vuText.h"
#include "tests/app/handheld/hhGuiTestUtil.h"
#include "tests/journey/journeyDriver.h"
#include "tests/journey/journeyFacts.h"

namespace {

namespace fs = std::filesystem;
using journey::press;
using journey::pageLoadMs;
using journey::waitFor;
using namespace journeyfacts;

// A text as a page's markup holds it.
std::string escapedHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}
bool pageHas(HtmlViewDlg_C& page, const std::string& markup) {
    return vuUtf16ToUtf8(page.Model().Page()).find(markup) != std::string::npos;
}
// The page loaded and painted.
bool waitForPage(HtmlViewDlg_C& page) {
    const bool loaded = waitFor(
        [&] { return !page.PageView()->WebView()->IsBusy() && !page.PageView()->LastLoadedUrl().empty(); }, pageLoadMs);
    journey::settle();
    return loaded;
}
// The target of the "[edit]" link the page puts before a field's label.
std::string editLinkOf(HtmlViewDlg_C& page, const std::string& field) {
    const std::string html = vuUtf16ToUtf8(page.Model().Page());
    const size_t label = html.find("<span class=GoldLabel>" + escapedHtml(field) + "</span>");
    const size_t href = label == std::string::npos ? label : html.rfind("<a href=\"", label);
    if (href == std::string::npos) return {};
    const size_t start = href + 9, end = html.find('"', start);
    return end == std::string::npos ? std::string() : html.substr(start, end - start);
}

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        if (journey::dir().empty()) GTEST_SKIP() << "run by journey.sh (JOURNEY_DIR unset)";
    }
    void TearDown() override {
        if (frame_) {
            ASSERT_NO_FATAL_FAILURE(quit());
        }
    }

    // The program's start: the frame at QVGA with its map view and command bar, shown; then the
    // start-up steps with the program's own dialogs.
    void start() {
        const HhScreen_S screen = HhQvgaScreen();
        HhSetScreen(screen);
        // The folders as the program finds them: the share folder beside the executable's, the
        // program folder seeded from it on the first start.
        const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
        const vuWString_C resourceBase = ShareFolderOf(vuFromWxString(exe.GetPath(wxPATH_GET_SEPARATOR)));
        std::u16string trouble;
        const vuWString_C programFolder = ResolveProgramFolder(resourceBase, trouble);
        ASSERT_FALSE(programFolder.IsEmpty());
        ASSERT_TRUE(trouble.empty()) << vuUtf16ToUtf8(trouble);
        HhSetPictureFolder(JoinPath(resourceBase, u"Res", true));
        icons_ = std::make_unique<wxIconPictureList_C>(screen.IconEdgePx(), *wxBLACK);
        handheld::ProjectIconPictures().SetImageList(icons_.get());
        frame_ = new CMainFrame(screen, HhOptions_C::GetInstance(), dialogs_, mgr_);
        dialogs_.Attach(frame_, frame_->GetMapView());
        frame_->Show();
        mgr().SetPrompts(&prompts_);
        journey::settle();
        handheld::ProjectIconPictures().SetProgramFolder(resourceBase);
        HhRunStartup(programFolder, HhOptions_C::GetInstance(), mgr(), dialogs_);
        scripts_.ExpectAllDone("start-up");
    }
    // Menu > Quit; what the program does at its end.
    void quit() {
        wxWeakRef<wxWindow> alive(frame_);
        frame_->RunCommand(hhCmdQuit);
        EXPECT_TRUE(waitFor([&] {
            wxTheApp->ProcessIdle();
            return !alive;
        })) << "Quit closes the frame";
        frame_ = nullptr;
        dialogs_.Detach();
        mgr().ClosePrj();
        mgr().SetPrompts(nullptr);
        handheld::ProjectIconPictures().SetImageList(nullptr);
        icons_.reset();
    }
    // The map list: Harbour of the project chosen, OK.
    void expectMapListChoosingHarbour() {
        scripts_.Expect<CMapListDialog>([](CMapListDialog& list) {
            ASSERT_TRUE(waitFor([&] { return !list.IsFilling(); })) << "the list fills";
            int harbour = -1;
            for (int i = 0; i < list.Model().GetItemCount(); ++i)
                if (list.Model().GetItem(i).prj.Str() == vuUtf8ToUtf16(projectName) &&
                    list.Model().GetItem(i).map.Str() == u"Harbour")
                    harbour = i;
            ASSERT_NE(-1, harbour) << "the project's map is listed";
            list.Tree()->SelectItem(list.ItemOf(harbour));
            press(&list, wxID_OK);
        });
    }
    CAreaMapWnd* view() const { return frame_ ? dynamic_cast<CAreaMapWnd*>(frame_->GetMapView()) : nullptr; }

    // The map view shows the map's picture: the colour of its pixel under points of the screen.
    void expectTheMap() {
        ASSERT_NE(nullptr, view());
        EXPECT_EQ(u"Harbour", view()->Model().Map().Name().Str());
        EXPECT_EQ(mapWidth, view()->Model().Viewport().ImageWidth()) << "the tiles' index was read";
        EXPECT_EQ(mapHeight, view()->Model().Viewport().ImageHeight());
        const wxImage shot = hhguitest::grab(view());
        int checked = 0;
        for (int x = 20; x < shot.GetWidth(); x += 50) {
            for (int y = 20; y < shot.GetHeight(); y += 50) {
                const pxPoint_S image = view()->Model().Viewport().ClientToImage({x, y});
                if (!clearOfEdges(image)) continue;
                ++checked;
                const imgRgb_S colour = colourAt(image);
                EXPECT_NEAR(colour.r, shot.GetRed(x, y), 40) << x << "," << y;
                EXPECT_NEAR(colour.g, shot.GetGreen(x, y), 40) << x << "," << y;
                EXPECT_NEAR(colour.b, shot.GetBlue(x, y), 40) << x << "," << y;
            }
        }
        EXPECT_GT(checked, 4) << "the map fills the screen";
    }

    // Search: part of a name typed, the one POI listed chosen; the map shows it selected.
    kwnPoiRec_S* searchLighthouse() {
        scripts_.Expect<CNameListDialog>([](CNameListDialog& search) {
            std::vector<std::string> all;
            for (long i = 0; i < search.List()->GetItemCount(); ++i) all.push_back(search.List()->GetItemText(i).utf8_string());
            std::vector<std::string> names;
            for (const poi_S& p : pois) names.push_back(p.name);
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, all) << "every POI, by name";
            search.NameEdit()->SetValue(searchedPart);
            ASSERT_EQ(1, search.List()->GetItemCount());
            EXPECT_EQ(pois[1].name, search.List()->GetItemText(0).utf8_string());
            search.List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            press(&search, wxID_OK);
        });
        frame_->RunCommand(hhCmdSearch);
        scripts_.ExpectAllDone("Search");
        kwnPoiRec_S* poi = view()->Model().Selected();
        EXPECT_NE(nullptr, poi) << "the chosen POI is selected";
        if (poi) {
            EXPECT_EQ(vuUtf8ToUtf16(pois[1].name), std::u16string(poi->fName));
        }
        return poi;
    }

    // A tap on the Details button over the map (shown with a selection).
    void tapDetails() {
        ASSERT_TRUE(waitFor([&] { return view()->Buttons().Details().IsVisible(); }))
            << "the selection shows the Details button";
        const pxRect_S details = view()->Buttons().Details().GetRect();
        journey::mouse(view(), wxEVT_LEFT_DOWN, wxPoint(details.left + 10, details.top + 10));
        journey::mouse(view(), wxEVT_LEFT_UP, wxPoint(details.left + 10, details.top + 10));
    }

    handheld::PrjWorkspaceMgr_C& mgr() { return mgr_; }

    PrjScriptedPrompts_C prompts_;
    handheld::PrjWorkspaceMgr_C mgr_;  // the program's, as its application owns it
    HhDialogFactory_C dialogs_{mgr_};
    std::unique_ptr<wxIconPictureList_C> icons_;
    CMainFrame* frame_ = nullptr;
    journey::modalScripts_C scripts_;
};

// First start with the desktop's archive on the card: the import dialog finds and imports it,
// the map list opens its map.
TEST_F(Journey, HandheldImportsAndEdits) {
    journey::step("HandheldImportsAndEdits");
    const std::string archive = journey::dir(std::string("card/") + projectName + ".bwm");
    ASSERT_TRUE(fs::exists(archive)) << "the desktop's part ran first";
    scripts_.Expect<CImportDialog>([archive](CImportDialog& import) {
        ASSERT_TRUE(waitFor([&] { return import.List()->GetCount() > 0; })) << "the scan finds the archive";
        EXPECT_EQ(archive, import.List()->GetString(0).utf8_string());
        EXPECT_EQ(0, import.List()->GetSelection()) << "the first archive is selected";
        press(&import, wxID_OK);
        EXPECT_EQ(100, import.Progress()->GetValue()) << "the bar ends full";
    });
    expectMapListChoosingHarbour();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(vuUtf8ToUtf16(projectName), mgr().GetPrjName().Str());
    const fs::path workspace = journey::dir("card/Ravlet_Workspace");
    EXPECT_TRUE(fs::exists(workspace / projectName / "bwuser.poi")) << "the workspace lies on the card";
    EXPECT_TRUE(fs::exists(workspace / projectName / "imagegrid/Harbour.jpg/index")) << "the tiles came along";
    ASSERT_NO_FATAL_FAILURE(expectTheMap());

    journey::step("Search: part of a name typed, the POI chosen; the map shows it selecte");
    // Search: part of a name typed, the POI chosen; the map shows it selected, in the middle.
    const poi_S& lighthouse = pois[1];
    kwnPoiRec_S* poi = nullptr;
    ASSERT_NO_FATAL_FAILURE(poi = searchLighthouse());
    ASSERT_NE(nullptr, poi);
    const pxPoint_S place = view()->Model().Viewport().ImageToClient(view()->Model().Map().PoiPlace(poi));
    EXPECT_NEAR(view()->GetClientSize().x / 2, place.x, 2) << "shown in the middle";

    journey::step("Its page from the Details button over the map: the edit page, a field ");
    // Its page from the Details button over the map: the edit page, a field edited through its
    // link, a note taken; the page shows both.
    scripts_.Expect<HtmlViewDlg_C>([](HtmlViewDlg_C& page) {
        ASSERT_TRUE(waitForPage(page));
        EXPECT_TRUE(pageHas(page, escapedHtml(pois[1].name)));
        hhguitest::click(page.Tool(hhCmdPageEdit));
        ASSERT_TRUE(waitForPage(page));
        const std::string link = editLinkOf(page, editedField);
        ASSERT_FALSE(link.empty()) << "an [edit] link beside " << editedField;
        page.PageView()->WebView()->LoadURL(wxString::FromUTF8(link));
        EXPECT_TRUE(waitFor([&] { return pageHas(page, escapedHtml(editedValue)); }, pageLoadMs)) << "the page shows the new value";
        hhguitest::click(page.Tool(hhCmdPageTakeNote));
        EXPECT_TRUE(waitFor([&] { return pageHas(page, escapedHtml(noteText)); })) << "the page shows the note";
        hhguitest::click(page.Tool(hhCmdPageEdit));  // back to the details
        ASSERT_TRUE(waitForPage(page));
        journey::picture(&page, "first-steps-handheld");
        hhguitest::click(page.Tool(hhCmdPageBack));
    });
    scripts_.Expect<CInputFieldDlg>([](CInputFieldDlg& field) {
        ASSERT_TRUE(field.SingleLine()->IsShown()) << "one line for a String field";
        field.SingleLine()->SetValue(wxString::FromUTF8(editedValue));
        press(&field, wxID_OK);
    });
    scripts_.Expect<CAddNoteDialog>([](CAddNoteDialog& note) {
        EXPECT_EQ("Note for \"" + std::string(pois[1].name) + "\"", note.Title()->GetLabel().utf8_string());
        note.Edit()->SetValue(wxString::FromUTF8(noteText));
        press(&note, wxID_OK);
    });
    ASSERT_NO_FATAL_FAILURE(tapDetails());
    scripts_.ExpectAllDone("POI page");
    EXPECT_EQ(poi, view()->Model().Selected()) << "the map keeps the POI selected";

    journey::step("A drag of the selected POI with the pen: it stays where it is dropped.");
    // A drag of the selected POI with the pen: it stays where it is dropped.
    const wxPoint from(place.x, place.y), to = from + wxPoint(dragStep.x, dragStep.y);
    journey::mouse(view(), wxEVT_LEFT_DOWN, from);
    journey::mouse(view(), wxEVT_MOTION, from + wxPoint(dragStep.x / 2, dragStep.y / 2), true);
    journey::mouse(view(), wxEVT_MOTION, to, true);
    journey::mouse(view(), wxEVT_LEFT_UP, to);
    journey::settle();
    const kwnPixel_S moved = kwnGetPoiPixel(poi);
    EXPECT_NEAR(lighthouse.pixel.x + dragStep.x, moved.x, 2) << "one image pixel a screen pixel";
    EXPECT_NEAR(lighthouse.pixel.y + dragStep.y, moved.y, 2);
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_TRUE(prompts_.Messages().empty()) << vuUtf16ToUtf8(prompts_.Messages().front());
}

// Started again: no import, the map list, the map and its edits as they were left.
TEST_F(Journey, HandheldReopensWithNothingLost) {
    journey::step("HandheldReopensWithNothingLost");
    expectMapListChoosingHarbour();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(vuUtf8ToUtf16(projectName), mgr().GetPrjName().Str());
    ASSERT_NO_FATAL_FAILURE(expectTheMap());
    kwnPoiRec_S* poi = nullptr;
    ASSERT_NO_FATAL_FAILURE(poi = searchLighthouse());
    ASSERT_NE(nullptr, poi);
    const kwnPixel_S at = kwnGetPoiPixel(poi);
    EXPECT_NEAR(pois[1].pixel.x + dragStep.x, at.x, 2) << "where it was dropped";
    EXPECT_NEAR(pois[1].pixel.y + dragStep.y, at.y, 2);
    scripts_.Expect<HtmlViewDlg_C>([](HtmlViewDlg_C& page) {
        ASSERT_TRUE(waitForPage(page));
        EXPECT_TRUE(pageHas(page, escapedHtml(editedValue))) << "the edited value";
        EXPECT_TRUE(pageHas(page, escapedHtml(noteText))) << "the note";
        hhguitest::click(page.Tool(hhCmdPageBack));
    });
    ASSERT_NO_FATAL_FAILURE(tapDetails());
    scripts_.ExpectAllDone("POI page");
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_TRUE(prompts_.Messages().empty()) << vuUtf16ToUtf8(prompts_.Messages().front());
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    FailTestsOnWxAsserts();
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    const int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
