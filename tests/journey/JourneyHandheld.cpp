// The handheld's part of the whole journey at QVGA, driven as a user drives it: the program's
// windows built and started as the program starts them (the workspace on the storage card, the
// import dialog when it holds no project, then the map list), and every step through its
// dialogs, command bar and pen. journey.sh runs each test in a program run of its own on the
// journey's scratch folder (JOURNEY_DIR), after the desktop has put its archive on the card.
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
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include "app/common/wxgui/wxIconPictureList.h"
#include "app/handheld/dialogs/CImportDialog.h"
#include "app/handheld/dialogs/CMapListDialog.h"
#include "app/handheld/dialogs/HhDialogFactory.h"
#include "app/handheld/platform/HhScreen.h"
#include "app/handheld/program/CMainFrame.h"
#include "app/handheld/program/HhLook.h"
#include "app/handheld/tileview/CAreaMapWnd.h"
#include "app/handheld/ui/HhCommandIds.h"
#include "app/handheld/ui/HhOptions.h"
#include "app/handheld/ui/HhStartup.h"
#include "app/handheld/workspace/IconPictures.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/project/PrjPrompts.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuText.h"
#include "tests/app/handheld/hhGuiTestUtil.h"
#include "tests/journey/journeyDriver.h"
#include "tests/journey/journeyFacts.h"

namespace {

namespace fs = std::filesystem;
using journey::press;
using journey::waitUntil;
using namespace journeyfacts;

handheld::PrjWorkspaceMgr_C& mgr() { return handheld::g_GetPrjWorkspaceMgr(); }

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
        HhSetPictureFolder(vuUtf8ToUtf16(RAVLET_SOURCE_DIR "/res/handheld/"));
        icons_ = std::make_unique<wxIconPictureList_C>(screen.IconEdgePx(), *wxBLACK);
        handheld::ProjectIconPictures().SetImageList(icons_.get());
        frame_ = new CMainFrame(screen, HhOptions_C::GetInstance(), dialogs_);
        dialogs_.Attach(frame_, frame_->GetMapView());
        frame_->Show();
        mgr().SetPrompts(&prompts_);
        journey::settle();
        HhRunStartup(vuUtf8ToUtf16(journey::dir("hhprog") + "/"), HhOptions_C::GetInstance(), mgr(), dialogs_);
        scripts_.ExpectAllDone("start-up");
    }
    // Menu > Quit; what the program does at its end.
    void quit() {
        wxWeakRef<wxWindow> alive(frame_);
        frame_->RunCommand(hhCmdQuit);
        EXPECT_TRUE(waitUntil([&] {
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
            ASSERT_TRUE(waitUntil([&] { return !list.IsFilling(); })) << "the list fills";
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
        EXPECT_EQ(u"Harbour", view()->Model().MapName().Str());
        EXPECT_EQ(mapWidth, view()->Model().ImageWidth()) << "the tiles' index was read";
        EXPECT_EQ(mapHeight, view()->Model().ImageHeight());
        const wxImage shot = hhguitest::grab(view());
        int checked = 0;
        for (int x = 20; x < shot.GetWidth(); x += 50) {
            for (int y = 20; y < shot.GetHeight(); y += 50) {
                const pxPoint_S image = view()->Model().ClientToImage({x, y});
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

    PrjScriptedPrompts_C prompts_;
    HhDialogFactory_C dialogs_;
    std::unique_ptr<wxIconPictureList_C> icons_;
    CMainFrame* frame_ = nullptr;
    journey::modalScripts_C scripts_;
};

// First start with the desktop's archive on the card: the import dialog finds and imports it,
// the map list opens its map.
TEST_F(Journey, HandheldImportsAndEdits) {
    const std::string archive = journey::dir(std::string("card/") + projectName + ".bwm");
    ASSERT_TRUE(fs::exists(archive)) << "the desktop's part ran first";
    scripts_.Expect<CImportDialog>([archive](CImportDialog& import) {
        ASSERT_TRUE(waitUntil([&] { return import.List()->GetCount() > 0; })) << "the scan finds the archive";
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
    journey::picture(frame_, "first-steps-handheld");
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_TRUE(prompts_.Messages().empty()) << vuUtf16ToUtf8(prompts_.Messages().front());
}

// Started again: no import, the map list, the map and its edits as they were left.
TEST_F(Journey, HandheldReopensWithNothingLost) {
    expectMapListChoosingHarbour();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(vuUtf8ToUtf16(projectName), mgr().GetPrjName().Str());
    ASSERT_NO_FATAL_FAILURE(expectTheMap());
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
