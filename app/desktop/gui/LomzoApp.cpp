#include "app/desktop/gui/LomzoApp.h"

#include <cstdio>

#include <wx/log.h>

#include "app/common/wxgui/wxPrompts.h"
#include "app/desktop/icons/IconImageList.h"
#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/DesktopStartup.h"
#include "app/desktop/logic/DocMapView.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/logic/PrjCmdObj.h"
#include "base/files/FolderUtil.h"
#include "base/project/PrjPrompts.h"
#include "base/settings/WorkspaceFolders.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuSysInfo.h"
#include "base/workspace/IconMgr.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {
CLomzoApp::mapViewFactoryMaker_F g_mapViewMaker = nullptr;
PrjPrompts_V* g_prompts = nullptr;
}

void CLomzoApp::SetMapViewFactoryMaker(mapViewFactoryMaker_F maker) { g_mapViewMaker = maker; }

void CLomzoApp::SetPrompts(PrjPrompts_V* prompts) { g_prompts = prompts; }

CLomzoApp::CLomzoApp() = default;
CLomzoApp::~CLomzoApp() = default;

bool CLomzoApp::OnInit() {
    SetAppName("ravlet");
    SetAppDisplayName("Ravlet");
    // Messages to standard error: the pop-up log would stop an unattended run at a modal box.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) args.push_back(vuFromWxString(argv[i]));
    const StartupAction_S action = DecideStartupAction(args);
    if (g_prompts) {
        prompts_ = g_prompts;
    } else if (action.kind == StartupAction_S::RunTest) {
        // Nobody answers: every question takes its default and is written to standard error.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        ownPrompts_ = std::make_unique<PrjDefaultPrompts_C>(stderr);
    } else {
        ownPrompts_ = std::make_unique<wxPrompts_C>(u"Ravlet");
    }
    if (ownPrompts_) prompts_ = ownPrompts_.get();

    // Program and workspace folders, then the view options.
    sysInfo_ = std::make_unique<vuSysInfo_C>();
    const vuWString_C exeFolder(sysInfo_->GetProgramFolder());
    std::u16string programFolderTrouble;
    const vuWString_C programFolder = ResolveProgramFolder(ShareFolderOf(exeFolder.Str()).Str(), programFolderTrouble);
    if (!programFolderTrouble.empty()) prompts_->ShowError(programFolderTrouble);
    mgr_ = std::make_unique<PrjWorkspaceMgr_C>();
    PrjWorkspaceMgr_C& mgr = *mgr_;
    const WorkspaceChoice_S workspace =
        InitWorkspaceFolder(mgr, programFolder.Str(), DesktopDefaultWorkspace().Str(), *prompts_);
    LoadViewOptions(viewOptions_);

    // The document, the main frame and its map area, the recorder.
    doc_ = std::make_unique<CLomzoDoc>(mgr, *prompts_);
    frame_ = new CMainFrame(doc_.get());
    frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame_) frame_ = nullptr;
        event.Skip();
    });
    if (g_mapViewMaker) {
        mapViews_ = g_mapViewMaker(frame_->GetMainArea(), *doc_, viewOptions_, frame_->ProjectIconPictures());
        doc_->SetMapViewFactory(mapViews_.get());
    }
    SetTopWindow(frame_);
    frame_->ActivateFrame();
    mgr.SetDocument(doc_.get());
    mgr.SetPrompts(prompts_);
    doc_->SetRecording(true);

    // The icon pools' pictures: the system pool's now; the project's are the frame's (the type
    // tree reads them again for each project).
    systemIcons_ = std::make_unique<IconImageList_C>(SystemPoolIconMgr::GetInstance());
    systemIcons_->Rebuild();
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { showIconManager(false); }, cmdIconManager);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { showIconManager(true); }, cmdImportIcons);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { doc_->Panes().Dialogs().ShowOptions(); }, cmdOptions);

    if (workspace.openOptions) {
        wxCommandEvent options(wxEVT_MENU, cmdOptions);
        wxPostEvent(frame_, options);
    }
    // Last, what the arguments ask for, once the main loop runs.
    CallAfter([this, action]() { runStartupAction(action); });
    return true;
}

void CLomzoApp::runStartupAction(const StartupAction_S& action) {
    if (exiting_ || !frame_) return;
    switch (action.kind) {
    case StartupAction_S::RunTest:
        // An unknown name runs nothing, and the Project Manager stays closed.
        RunTestProcedure(action.value.Str(), *doc_, [this] { DoAppExit(); });
        break;
    case StartupAction_S::ImportArchive:
        RunCommandLineImport(frame_, *doc_, action.value);
        break;
    case StartupAction_S::ProjectManager:
        CPrjMgrDlg(frame_, *doc_).ShowModal();
        break;
    }
}

void CLomzoApp::showIconManager(bool importFirst) {
    if (exiting_ || !frame_ || !doc_) return;
    frame_->ShowIconManager(*systemIcons_, importFirst);
}

int CLomzoApp::OnExit() {
    SaveViewOptions(viewOptions_);
    // The command log gets its closing lines before the project goes.
    if (doc_) doc_->SetRecording(false);
    if (mgr_) {
        mgr_->ClosePrj();
        mgr_->SetDocument(nullptr);
        mgr_->SetPrompts(nullptr);
    }
    if (doc_) {
        doc_->SetMapViewFactory(nullptr);
        doc_->SetFrame(nullptr);
    }
    mapViews_.reset();
    systemIcons_.reset();
    doc_.reset();
    mgr_.reset();
    prompts_ = nullptr;
    ownPrompts_.reset();
    sysInfo_.reset();
    return wxApp::OnExit();
}

void CLomzoApp::DoAppExit() {
    exiting_ = true;
    CallAfter([this]() {
        if (frame_) {
            frame_->Destroy();
            frame_ = nullptr;
        }
        ExitMainLoop();
    });
}
