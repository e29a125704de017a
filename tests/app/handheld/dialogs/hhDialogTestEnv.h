// What the handheld dialogs' GUI tests share: the program's dialog factory with a script per
// dialog instead of modal loops, and the desktop's side of a project that reaches the handheld
// as an archive.
#pragma once

#include <gtest/gtest.h>

#include <wx/dialog.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/handheld/dialogs/HhDialogFactory.h"
#include "base/imaging/imgCodec.h"
#include "base/project/PrjPrompts.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/workspace/ProjectArchive.h"
#include "tests/app/handheld/hhGuiTestUtil.h"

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

// The desktop side: project "Tour" made in the desktop workspace under root (ending "/") with a
// 600 x 500 map "Harbour"; fill adds what a test needs; then exported to archive.
inline void exportTour(const std::u16string& root, const std::u16string& archive,
                       const std::function<void(kwnDB_S*, kwnMapRec_S*)>& fill) {
    std::filesystem::create_directories(vuUtf16ToUtf8(root));
    PrjScriptedPrompts_C quiet;
    PrjWorkspaceMgr_C desk;
    desk.Init(root + u"prog/");
    ASSERT_EQ(prjErrOk, desk.SetWorkspace(root + u"ws/"));
    desk.SetPrompts(&quiet);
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
