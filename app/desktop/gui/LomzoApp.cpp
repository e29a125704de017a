#include "app/desktop/gui/LomzoApp.h"

#include <wx/log.h>

#include "app/common/wxgui/wxPrompts.h"
#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/logic/DesktopStartup.h"
#include "base/settings/WorkspaceFolders.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuSysInfo.h"
#include "base/workspace/PrjWorkspaceMgr.h"

CLomzoApp::CLomzoApp() = default;
CLomzoApp::~CLomzoApp() = default;

bool CLomzoApp::OnInit() {
    SetAppName("ravlet");
    SetAppDisplayName("Ravlet");
    delete wxLog::SetActiveTarget(new wxLogStderr);
    prompts_ = std::make_unique<wxPrompts_C>(u"Ravlet");

    vuSysInfo_C sysInfo;
    const vuWString_C programFolder = ResolveProgramFolder(sysInfo.GetProgramFolder(), u"");
    InitWorkspaceFolder(g_GetPrjWorkspaceMgr(), programFolder.Str(), DesktopDefaultWorkspace().Str(), *prompts_);
    LoadViewOptions(viewOptions_);

    frame_ = new CMainFrame;
    frame_->Show();
    SetTopWindow(frame_);
    return true;
}

int CLomzoApp::OnExit() {
    SaveViewOptions(viewOptions_);
    g_GetPrjWorkspaceMgr().ClosePrj();
    prompts_.reset();
    return wxApp::OnExit();
}

void CLomzoApp::DoAppExit() {
    CallAfter([this]() { ExitMainLoop(); });
}
