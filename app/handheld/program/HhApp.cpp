// ravlet-handheld: the handheld companion on a fixed device screen.
//
// Start-up, in this order: the screen profile (--screen=qvga or vga), one instance per
// settings file (a second start raises the first window and ends with 0), the main frame with
// its map view and command bar, shown; then the workspace (discovered once, see
// WorkspaceChoice.h) with the program folder to the workspace manager, the project list, the
// import dialog when there is no project, and the map list. SIGTERM ends the program cleanly.
#include <signal.h>
#include <stdio.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/wxgui/wxIconPictureList.h"
#include "app/common/wxgui/wxPrompts.h"
#include "app/handheld/program/CMainFrame.h"
#include "app/handheld/program/HhDialogs.h"
#include "app/handheld/program/HhInstance.h"
#include "app/handheld/program/HhLook.h"
#include "app/handheld/ui/HhOptions.h"
#include "app/handheld/workspace/IconPictures.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/files/FileNameList.h"
#include "base/files/FolderUtil.h"
#include "base/settings/Registry.h"
#include "base/settings/WorkspaceFolders.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"

namespace {

class HhApp_C : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override { return second_ ? 0 : wxApp::OnRun(); }
    int OnExit() override;

private:
    void startUp();

    bool second_ = false;  // another instance runs: it was raised, this one ends
    HhScreen_S screen_;
    std::unique_ptr<HhInstance_C> instance_;
    std::unique_ptr<wxIconPictureList_C> icons_;
    std::unique_ptr<wxPrompts_C> prompts_;  // every question and message of the program
    HhDialogs_C dialogs_;
    vuWString_C programFolder_;
    vuWString_C resourceBase_;  // the folder holding "Res/"
    CMainFrame* frame_ = nullptr;
};

void onTerminate(int) {
    if (wxTheApp) wxTheApp->ExitMainLoop();
}

bool HhApp_C::OnInit() {
    setvbuf(stdout, nullptr, _IOLBF, 0);  // test runs read the lines as they come
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(argv[i].utf8_string());
    std::string error;
    if (!HhScreenFromArgs(args, screen_, error)) {
        fprintf(stderr, "ravlet-handheld: %s\n", error.c_str());
        return false;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);  // never a message box from the log

    const vuWString_C settings = RegSettingsFilePath(RegRoot_E::Handheld);
    instance_ = std::make_unique<HhInstance_C>();
    if (!instance_->Claim(vuUtf16ToUtf8(settings))) {
        second_ = true;
        return true;
    }

    wxInitAllImageHandlers();
    SetAppName("ravlet-handheld");
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    const vuWString_C exeFolder = vuFromWxString(exe.GetPath(wxPATH_GET_SEPARATOR));
    wxFileName shareDir = wxFileName::DirName(exe.GetPath(wxPATH_GET_SEPARATOR) + "../share/ravlet/");
    shareDir.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    const vuWString_C share = vuFromWxString(shareDir.GetPath(wxPATH_GET_SEPARATOR));
    programFolder_ = ResolveProgramFolder(exeFolder, share);
    resourceBase_ = vuFolderExists(JoinPath(exeFolder, u"Res", false)) ? exeFolder : share;
    HhSetPictureFolder(JoinPath(resourceBase_, u"Res", true));
    HhSetScreen(screen_);

    icons_ = std::make_unique<wxIconPictureList_C>(screen_.IconEdgePx(), *wxBLACK);
    handheld::ProjectIconPictures().SetImageList(icons_.get());

    frame_ = new CMainFrame(screen_, HhOptions_C::GetInstance(), dialogs_);
    // Nothing reaches the frame once it is gone (a raise from a second start, a late call).
    frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame_) {
            frame_ = nullptr;
            if (prompts_) prompts_->SetParent(nullptr);
        }
        event.Skip();
    });
    frame_->Show();
    SetTopWindow(frame_);
    prompts_ = std::make_unique<wxPrompts_C>(u"Ravlet");
    prompts_->SetParent(frame_);
    handheld::g_GetPrjWorkspaceMgr().SetPrompts(prompts_.get());
    instance_->SetRaise([this] {
        if (!frame_) return;
        frame_->Show();
        frame_->Iconize(false);
        frame_->Raise();
        printf("ravlet-handheld: raised\n");
    });
    SetSignalHandler(SIGTERM, onTerminate);
    CallAfter([this] { startUp(); });
    return true;
}

void HhApp_C::startUp() {
    if (!frame_) return;  // closed before the start-up ran
    handheld::PrjWorkspaceMgr_C& mgr = handheld::g_GetPrjWorkspaceMgr();
    HhOptions_C& options = HhOptions_C::GetInstance();
    HhRunStartup(programFolder_, options, mgr, dialogs_);
    // The default picture of icons lies beside the other pictures.
    handheld::ProjectIconPictures().SetProgramFolder(resourceBase_);
    FileNameList projects;
    const wxSize client = frame_->GetClientSize();
    const std::string pictures = HhPicture("ok").IsOk() ? vuUtf16ToUtf8(JoinPath(resourceBase_, u"Res", true)) : "missing";
    printf("ravlet-handheld: ready %dx%d, workspace %s, %d projects, pictures %s\n", client.x, client.y,
           vuUtf16ToUtf8(mgr.GetWorkspace()).c_str(), mgr.ListPrjs(projects), pictures.c_str());
}

int HhApp_C::OnExit() {
    handheld::g_GetPrjWorkspaceMgr().ClosePrj();
    handheld::g_GetPrjWorkspaceMgr().SetPrompts(nullptr);
    handheld::ProjectIconPictures().SetImageList(nullptr);
    return wxApp::OnExit();
}

}  // namespace

wxIMPLEMENT_APP(HhApp_C);
