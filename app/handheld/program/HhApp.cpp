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
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "app/common/logic/ProgramOptions.h"
#include "app/common/wxgui/wxIconPictureList.h"
#include "app/common/wxgui/wxPrompts.h"
#include "app/handheld/dialogs/HhDialogFactory.h"
#include "app/handheld/program/CMainFrame.h"
#include "app/handheld/tileview/CAreaMapWnd.h"
#include "app/handheld/program/HhEnding.h"
#include "app/handheld/program/HhInstance.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/program/HhScreenPrompts.h"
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
    // SIGTERM came: the dialogs end, no further one opens, then the main loop ends.
    void EndDialogsThenProgram() {
        dialogs_.SetEnding();
        ender_.EndThen([] { wxTheApp->ExitMainLoop(); });
    }

private:
    void startUp();

    bool second_ = false;  // another instance runs: it was raised, this one ends
    HhScreen_S screen_;
    std::unique_ptr<HhInstance_C> instance_;
    std::unique_ptr<wxIconPictureList_C> icons_;
    std::unique_ptr<wxPrompts_C> prompts_;  // every question and message of the program
    std::unique_ptr<HhScreenPrompts_C> screenPrompts_;  // prompts_ with the text fitted to the screen
    // The program's one workspace manager; the frame and the dialogs are given it.
    handheld::PrjWorkspaceMgr_C mgr_;
    HhDialogFactory_C dialogs_{mgr_};
    HhDialogsEnder_C ender_;
    vuWString_C programFolder_;
    std::u16string programFolderTrouble_;  // why the program folder is not whole; shown at the start
    vuWString_C resourceBase_;  // the folder holding "Res/"
    CMainFrame* frame_ = nullptr;
};

bool g_terminating = false;  // SIGTERM came: no further dialog opens

// Ends the program from its main loop, also while modal dialogs run: the dialogs end first (as
// Cancel, one by one from the innermost), then the main loop.
void onTerminate(int) {
    if (!wxTheApp) return;
    g_terminating = true;
    static_cast<HhApp_C*>(wxTheApp)->EndDialogsThenProgram();
}

// The start-up's dialogs, with the "ready" line before the first of them (test runs wait for
// it while the dialog is on screen); none once the program is ending.
class readyThenDialogs_C final : public HhStartupDialogs_V {
public:
    readyThenDialogs_C(HhStartupDialogs_V& dialogs, std::function<void()> ready) : dialogs_(dialogs), ready_(std::move(ready)) {}
    ~readyThenDialogs_C() { tellReady(); }
    void ShowImport() override {
        tellReady();
        if (!g_terminating) dialogs_.ShowImport();
    }
    void ShowMapList() override {
        tellReady();
        if (!g_terminating) dialogs_.ShowMapList();
    }

private:
    void tellReady() {
        if (ready_) std::exchange(ready_, nullptr)();
    }
    HhStartupDialogs_V& dialogs_;
    std::function<void()> ready_;
};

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
    resourceBase_ = ShareFolderOf(exeFolder);  // a build tree is laid out as an install
    programFolder_ = ResolveProgramFolder(resourceBase_, programFolderTrouble_);
    HhSetPictureFolder(JoinPath(resourceBase_, u"Res", true));
    HhSetScreen(screen_);

    icons_ = std::make_unique<wxIconPictureList_C>(screen_.IconEdgePx(), *wxBLACK);
    handheld::ProjectIconPictures().SetImageList(icons_.get());

    frame_ = new CMainFrame(screen_, HhOptions_C::GetInstance(), dialogs_, mgr_);
    // The dialogs open over the frame; what they choose shows in its map view.
    dialogs_.Attach(frame_, frame_->GetMapView());
    // Nothing reaches the frame once it is gone (a raise from a second start, a late call).
    frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame_) {
            frame_ = nullptr;
            dialogs_.Detach();
            if (prompts_) prompts_->SetParent(nullptr);
        }
        event.Skip();
    });
    frame_->Show();
    SetTopWindow(frame_);
    prompts_ = std::make_unique<wxPrompts_C>(u"Ravlet");
    prompts_->SetParent(frame_);
    // The boxes grow with their text: it is fitted to the device screen first.
    screenPrompts_ = HhMakeScreenPrompts(*prompts_, screen_);
    mgr_.SetPrompts(screenPrompts_.get());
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
    handheld::PrjWorkspaceMgr_C& mgr = mgr_;
    HhOptions_C& options = HhOptions_C::GetInstance();
    readyThenDialogs_C dialogs(dialogs_, [this, &mgr] {
        // The default picture of icons lies beside the other pictures.
        handheld::ProjectIconPictures().SetProgramFolder(resourceBase_);
        FileNameList projects;
        const wxSize client = frame_->GetClientSize();
        const std::string pictures = HhPicture("ok").IsOk() ? vuUtf16ToUtf8(JoinPath(resourceBase_, u"Res", true)) : "missing";
        printf("ravlet-handheld: ready %dx%d, workspace %s, %d projects, pictures %s\n", client.x, client.y,
               vuUtf16ToUtf8(mgr.GetWorkspace()).c_str(), mgr.ListPrjs(projects), pictures.c_str());
    });
    if (!programFolderTrouble_.empty()) {
        fprintf(stderr, "ravlet-handheld: %s\n", vuUtf16ToUtf8(programFolderTrouble_).c_str());
        screenPrompts_->ShowError(programFolderTrouble_);
    }
    HhRunStartup(programFolder_, options, mgr, dialogs);
}

int HhApp_C::OnExit() {
    dialogs_.Detach();  // the map view went with the frame
    mgr_.ClosePrj();
    mgr_.SetPrompts(nullptr);
    handheld::ProjectIconPictures().SetImageList(nullptr);
    return wxApp::OnExit();
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(HhApp_C);

int main(int argc, char** argv) {
    // --help, --version and a bad option need no display: they are answered before wx starts.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ProgramOptionsInfo_S info{
        "ravlet-handheld",
        "ravlet-handheld [--screen=qvga|vga]\n"
        "The handheld companion: points of interest on calibrated maps, on a device screen.\n\n"
        "  --screen=qvga  a 240 x 320 screen (the default)\n"
        "  --screen=vga   a 480 x 640 screen\n"
        "  --help         show this text and end\n"
        "  --version      show the version and end\n",
        [](const std::string& arg) { return arg.rfind("--screen=", 0) == 0; }};
    if (const int code = HandleProgramOptions(info, args, stdout, stderr); code >= 0) return code;
    HhScreen_S screen;
    std::string error;
    if (!HhScreenFromArgs(args, screen, error)) {
        fprintf(stderr, "ravlet-handheld: %s\n", error.c_str());
        return 2;
    }
    return wxEntry(argc, argv);
}
