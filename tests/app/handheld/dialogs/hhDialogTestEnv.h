// What the handheld dialogs' GUI tests share: the program's dialog factory with a script per
// dialog instead of modal loops, the fixture of a frame over it on a scratch workspace, and the
// desktop's side of a project that reaches the handheld as an archive.
#pragma once

#include <gtest/gtest.h>

#include <wx/dialog.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/handheld/dialogs/HhDialogFactory.h"
#include "app/handheld/program/CMainFrame.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/tileview/CAreaMapWnd.h"
#include "app/handheld/ui/HhOptions.h"
#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/imaging/imgCodec.h"
#include "base/project/PrjPrompts.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/workspace/ProjectArchive.h"
#include "tests/app/handheld/hhGuiTestUtil.h"
#include "tests/support/scopedEnv.h"
#include "tests/support/scratchWorkspace.h"

namespace hhdialogtest {

// The factory with a script per dialog instead of modal loops; records the titles shown.
struct scriptedFactory : HhDialogFactory_C {
    std::deque<std::function<void(wxDialog&)>> scripts;
    std::vector<std::string> shown;  // dialog titles

    int RunDialog(wxDialog& dialog) override {
        dialog.Show();
        hhguitest::settle();
        shown.push_back(dialog.GetTitle().utf8_string());
        if (!scripts.empty()) {
            auto script = std::move(scripts.front());
            scripts.pop_front();
            script(dialog);
        }
        hhguitest::settle();
        return dialog.GetReturnCode();
    }
};

template <typename D>
D& as(wxDialog& dialog) {
    D* d = dynamic_cast<D*>(&dialog);
    EXPECT_NE(nullptr, d);
    return *d;
}

// The program's workspace manager on a scratch workspace (the storage cards are its "card"
// folder), the handheld's pictures from the sources, and the frame, made by MakeFrame over the
// scripted factory; the frame, the open project and the map lists go again after each test.
template <class Factory>
class dialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        HhSetPictureFolder(vuUtf8ToUtf16(RAVLET_SOURCE_DIR "/res/handheld/"));
        ASSERT_NO_FATAL_FAILURE(folder_.Open(handheld::g_GetPrjWorkspaceMgr(), prompts_));
        handheld::g_PrjMapLists().Clear();
    }
    void TearDown() override {
        CloseFrame();
        scratchWorkspace_C::Close(handheld::g_GetPrjWorkspaceMgr());
        handheld::g_PrjMapLists().Clear();
    }
    // The frame at a screen size, shown. Call under ASSERT_NO_FATAL_FAILURE.
    void MakeFrame(const HhScreen_S& screen) {
        HhSetScreen(screen);
        frame_ = new CMainFrame(screen, HhOptions_C::GetInstance(), factory_);
        view_ = dynamic_cast<CAreaMapWnd*>(frame_->GetMapView());
        ASSERT_NE(nullptr, view_);
        factory_.Attach(frame_, view_);
        frame_->Show();
        hhguitest::settle();
    }
    void CloseFrame() {
        if (!frame_) return;
        factory_.Detach();
        frame_->Destroy();
        frame_ = nullptr;
        hhguitest::settle();
    }

    scratchWorkspace_C folder_;
    scopedEnv cards_{"RAVLET_STORAGE_CARDS", folder_.p("card").c_str()};
    PrjScriptedPrompts_C prompts_;
    Factory factory_;
    CMainFrame* frame_ = nullptr;
    CAreaMapWnd* view_ = nullptr;
};

// The desktop side: project "Tour" made in the desktop workspace under root (ending "/") with a
// 600 x 500 map "Harbour"; fill adds what a test needs; then exported to archive.
inline void exportTour(const std::u16string& root, const std::u16string& archive,
                       const std::function<void(kwnDB_S*, kwnMapRec_S*)>& fill) {
    std::filesystem::create_directories(vuUtf16ToUtf8(root));
    PrjScriptedPrompts_C quiet;
    PrjWorkspaceMgr_C desk;
    ASSERT_NO_FATAL_FAILURE(openWorkspace(desk, root + u"prog/", root + u"ws/", quiet));
    PrjErr err = -1;
    desk.CreatePrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    imgImage_C picture;
    ASSERT_TRUE(picture.Create(600, 500));
    picture.Fill({30, 120, 200});
    std::u16string why;
    ASSERT_TRUE(imgSaveFile(root + u"Harbour.jpg", picture.View(), imgFormat_E::Jpeg, why));
    kwnMapRec_S* map = desk.AddMapImage(root + u"Harbour.jpg", err);
    ASSERT_NE(nullptr, map);
    ASSERT_NO_FATAL_FAILURE(fill(desk.GetPrjDBHandle()->db.get(), map));
    ASSERT_EQ(prjErrOk, ExportPrj(desk, u"Tour", archive, nullptr, why)) << vuUtf16ToUtf8(why);
}

}  // namespace hhdialogtest
