// Pictures of the desktop program for people, not checks: with RAVLET_SCREENSHOT_DIR set
// (scripts/screenshots/desktop.sh) the main states of the program are written as PNG files of
// the whole virtual screen: the frame without a project, the Project Manager, the New Project
// dialog and the About box over it, then the frame on the demo project (RAVLET_DEMO_DIR holds
// "prog" and "ws" as ravlet-demo made them) with the Rename and Save As dialogs and the
// progress window of an export half way. Skipped otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/utils.h>

#include "app/desktop/gui/MainFrame.h"
#include "tests/app/desktop/gui/watchedFrame.h"
#include "app/desktop/gui/MapViewPlug.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/logic/PrjCmdObj.h"
#include "base/project/PrjPrompts.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {

void settle() {
    for (int i = 0; i < 20; ++i) {
        wxYield();
        wxMilliSleep(25);
    }
}

bool shot(const std::string& dir, const char* name) {
    const std::string path = dir + "/desktop-" + name + ".png";
    // NODISABLE: a synchronous run otherwise disables every window, and the picture may catch
    // them greyed out.
    const long rc =
        wxExecute(wxString::FromUTF8("import -window root \"" + path + "\""), wxEXEC_SYNC | wxEXEC_NODISABLE);
    if (rc == 0) std::printf("%s\n", path.c_str());
    return rc == 0;
}

// A dialog shown without its modal loop, pictured, and closed again.
void shotOfDialog(const std::string& dir, const char* name, wxDialog& dialog) {
    dialog.Show();
    settle();
    EXPECT_TRUE(shot(dir, name));
    dialog.Hide();
    settle();
}

TEST(FrameScreenshots, TheMainStatesOfTheProgram) {
    const char* out = std::getenv("RAVLET_SCREENSHOT_DIR");
    const char* demo = std::getenv("RAVLET_DEMO_DIR");
    if (!out || !*out || !demo || !*demo) GTEST_SKIP() << "pictures only for scripts/screenshots";
    const std::string dir(out), demoDir(demo);

    PrjWorkspaceMgr_C& mgr = g_GetPrjWorkspaceMgr();
    PrjDefaultPrompts_C prompts(stderr);
    CLomzoDoc doc(mgr, prompts);
    mgr.Init(vuUtf8ToUtf16(demoDir + "/prog"));
    ASSERT_EQ(prjErrOk, mgr.SetWorkspace(vuUtf8ToUtf16(demoDir + "/ws")));
    mgr.SetDocument(&doc);
    mgr.SetPrompts(&prompts);
    prjCmdObj_C::SetDocument(&doc);
    ViewOptions_S options;
    auto* frame = new watchedFrame(&doc);
    std::unique_ptr<MapViewFactory_V> views = CreateDesktopMapViewFactory(frame->GetMainArea(), doc, options);
    doc.SetMapViewFactory(views.get());
    frame->SetSize(0, 0, 1280, 800);
    frame->ActivateFrame();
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

    ASSERT_TRUE(doc.OpenPrj(u"Harbour Walk"));
    settle();
    EXPECT_TRUE(shot(dir, "05-project-open"));
    {
        CRenameDlg rename(frame, vuWString_C(u"Harbour Walk"), prompts);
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

    prjCmdObj_C::CloseLog();
    prjCmdObj_C::SetDocument(nullptr);
    doc.CloseAllMapWnds();
    mgr.ClosePrj();
    doc.SetMapViewFactory(nullptr);
    views.reset();
    mgr.SetDocument(nullptr);
    mgr.SetPrompts(nullptr);
    frame->Destroy();
    settle();
}

}  // namespace
