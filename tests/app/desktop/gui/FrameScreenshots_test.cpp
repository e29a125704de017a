// Pictures of the desktop program for people, not checks: with RAVLET_SCREENSHOT_DIR set
// (scripts/screenshots/desktop.sh) the main frame without a project, the Project Manager over
// it, and the frame on the demo project (RAVLET_DEMO_DIR holds "prog" and "ws" as ravlet-demo
// made them) are written as PNG files of the whole virtual screen. Skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/utils.h>

#include "app/desktop/gui/MainFrame.h"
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
    const long rc = wxExecute(wxString::FromUTF8("import -window root \"" + path + "\""), wxEXEC_SYNC);
    if (rc == 0) std::printf("%s\n", path.c_str());
    return rc == 0;
}

TEST(FrameScreenshots, NoProjectProjectManagerAndTheDemoProject) {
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
    auto* frame = new CMainFrame(&doc);
    std::unique_ptr<MapViewFactory_V> views = CreateDesktopMapViewFactory(frame->GetMainArea(), doc, options);
    doc.SetMapViewFactory(views.get());
    frame->SetSize(0, 0, 1280, 800);
    frame->ActivateFrame();
    settle();
    EXPECT_TRUE(shot(dir, "01-no-project"));

    {
        CPrjMgrDlg manager(frame, doc);
        manager.Show();
        settle();
        EXPECT_TRUE(shot(dir, "02-project-manager"));
        manager.Hide();
    }

    ASSERT_TRUE(doc.OpenPrj(u"Harbour Walk"));
    settle();
    EXPECT_TRUE(shot(dir, "03-project-open"));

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
