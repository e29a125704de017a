// Pictures of the desktop program for people, not checks: with RAVLET_SCREENSHOT_DIR set
// (scripts/screenshots/desktop.sh) the main states of the program are written as PNG files of
// the whole virtual screen: the frame without a project, the Project Manager, the New Project
// dialog and the About box over it, then the frame on the demo project (RAVLET_DEMO_DIR holds
// "prog" and "ws" as ravlet-demo made them) with the Rename and Save As dialogs and the
// progress window of an export half way. Skipped otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/desktop/dialogs/calibration/CCalibrationDlg.h"
#include "app/desktop/dialogs/options/COptionsDlg.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "base/vusys/vuText.h"
#include "tests/app/desktop/gui/frameTestEnv.h"

namespace {

using guitest::FrameScreenshots;
using guitest::settle;
using guitest::shot;

// A dialog shown without its modal loop where it would open, pictured, and closed again.
void shotOfDialog(const std::string& dir, const char* name, wxResizableDialog_C& dialog) {
    dialog.PlaceAsStored();
    dialog.Show();
    settle();
    EXPECT_TRUE(shot(dir, name));
    dialog.Hide();
    settle();
}

TEST_F(FrameScreenshots, TheMainStatesOfTheProgram) {
    settle();
    EXPECT_TRUE(shot(dir, "01-no-project"));

    {
        CPrjMgrDlg manager(frame, doc);
        shotOfDialog(dir, "02-project-manager", manager);
    }
    {
        CNameDlg create(frame, CNameDlg::NewProject, doc);
        shotOfDialog(dir, "03-new-project", create);
    }
    {
        CAboutDlg about(frame);
        shotOfDialog(dir, "04-about", about);
    }

    ASSERT_NO_FATAL_FAILURE(OpenDemoProject());
    EXPECT_TRUE(shot(dir, "05-project-open"));
    {
        CRenameDlg rename(frame, vuWString_C(u"Harbour Walk"), shots.prompts);
        shotOfDialog(dir, "06-rename", rename);
    }
    {
        CNameDlg saveAs(frame, CNameDlg::SaveAs, doc);
        shotOfDialog(dir, "07-save-as", saveAs);
    }

    // The export's window, pictured once the tiles are being cut.
    bool pictured = false;
    frame->watch.onUpdate = [&](int percent, std::u16string_view) {
        if (pictured || percent < 40) return;
        pictured = true;
        settle();
        EXPECT_TRUE(shot(dir, "08-export-progress"));
    };
    const std::string archive = dir + "/.export-for-the-picture.bwm";
    EXPECT_TRUE(doc.ExportPrj(vuUtf8ToUtf16(archive)));
    EXPECT_TRUE(pictured);
    std::remove(archive.c_str());
    frame->watch.onUpdate = nullptr;
}

// The calibration dialogs over the demo project (its calibrated map gives the reference points),
// then Options and its folder picker.
TEST_F(FrameScreenshots, CalibrationAndOptionsDialogs) {
    ASSERT_NO_FATAL_FAILURE(OpenDemoProject());
    kwnPrjDB_S* prj = shots.env.mgr.GetPrjDBHandle();
    {
        CCalibrationDlg point(frame, {240, 160}, shots.prompts, prj);
        shotOfDialog(dir, "42-calibration-point", point);
    }
    {
        CCalibRefPointListDlg references(frame, shots.prompts, prj);
        shotOfDialog(dir, "43-reference-points", references);
    }
    settingsHistoryStore_C history(folderHistory_C::section);
    optionsApply_S apply{shots.env.mgr, [] { return true; }, [](std::u16string_view) { return true; }};
    {
        COptionsDlg options(frame, apply, shots.prompts, history);
        shotOfDialog(dir, "44-options", options);
    }
    {
        CXFolderDialog picker(frame, shots.env.mgr.GetSourcePrjFolder().Str(), shots.prompts, history);
        shotOfDialog(dir, "45-options-folder-picker", picker);
    }
}

}  // namespace
