#include "app/desktop/gui/MainFrame.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "app/desktop/gui/CommandUi.h"
#include "app/desktop/gui/DesktopArt.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/DesktopCommands.h"
#include "app/desktop/logic/DocCommandTarget.h"
#include "app/desktop/logic/PrjCmdObj.h"
#include "base/settings/vuWxText.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {

// The application's place in the command chain: the commands the frame registers for it, then
// the handlers that the application object binds itself (asked locally: the event must not come
// back up to the frame).
class appTarget_C : public cmdTarget_V {
public:
    explicit appTarget_C(cmdHandlerTable_C& table) : table_(table) {}
    bool OnCommand(int id) override {
        if (table_.OnCommand(id)) return true;
        if (!wxTheApp) return false;
        wxCommandEvent event(wxEVT_MENU, id);
        return wxTheApp->ProcessEventLocally(event);
    }
    bool OnUpdateCommand(int id, cmdState_S& state) override {
        if (table_.OnUpdateCommand(id, state)) return true;
        if (!wxTheApp) return false;
        wxUpdateUIEvent event(id);
        if (!wxTheApp->ProcessEventLocally(event)) return false;
        state.enabled = !event.GetSetEnabled() || event.GetEnabled();
        state.checked = event.GetSetChecked() && event.GetChecked();
        return true;
    }

private:
    cmdHandlerTable_C& table_;
};

}  // namespace

CMainFrame::CMainFrame(CLomzoDoc* doc) : wxFrame(nullptr, wxID_ANY, "Untitled - Ravlet"), doc_(doc) {
    SetName("CMainFrame");
    SetIcons(DesktopProgramIcons());
    SetMenuBar(CreateMenus());
    mainArea_ = new wxPanel(this, wxID_ANY);
    mainArea_->SetName("MainArea");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mainArea_, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    SetMinClientSize(FromDIP(wxSize(480, 320)));
    SetClientSize(FromDIP(wxSize(1024, 700)));

    SetAcceleratorTable(BuildDesktopAccelerators());

    setUpCommands();
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::onClose, this);
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CMainFrame::onDropFiles, this);
    if (doc_) doc_->SetFrame(this);
}

CMainFrame::~CMainFrame() {
    if (doc_) {
        // The map views are windows of the map area: they go now, while it is still there, and
        // the document makes no more of them (the project itself is closed by its owner).
        doc_->CloseAllMapWnds();
        doc_->SetMapViewFactory(nullptr);
        doc_->SetFrame(nullptr);
    }
    while (busy_ > 0) EndBusy();
}

void CMainFrame::SetDocTitle(const wxString& title) { SetTitle(title + " - Ravlet"); }

void CMainFrame::OnTitleChanged(std::u16string_view title) { SetDocTitle(vuToWxString(title)); }

void CMainFrame::BeginBusy() {
    ++busy_;
    wxBeginBusyCursor();
}

void CMainFrame::EndBusy() {
    if (busy_ == 0) return;
    --busy_;
    wxEndBusyCursor();
}

wxMenuBar* CMainFrame::CreateMenus() { return BuildDesktopMenuBar(); }

void CMainFrame::setUpCommands() {
    Bind(wxEVT_MENU, &CMainFrame::onCommand, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateCommand, this);

    router_.SetSource(CommandRouter_C::slotView,
                      [this]() -> cmdTarget_V* { return doc_ ? doc_->GetActiveMapWnd() : nullptr; });
    if (doc_) {
        docCommandDialogs_S dialogs;
        dialogs.newProject = [this] { CNameDlg(this, CNameDlg::NewProject, *doc_).ShowModal(); };
        dialogs.projectManager = [this] { CPrjMgrDlg(this, *doc_).ShowModal(); };
        dialogs.saveAs = [this] { CNameDlg(this, CNameDlg::SaveAs, *doc_).ShowModal(); };
        dialogs.saveAsTemplate = [this] { CNameDlg(this, CNameDlg::SaveAsTemplate, *doc_).ShowModal(); };
        dialogs.importProject = [this] { RunImportProjectManager(this, *doc_); };
        docCommands_ = std::make_unique<DocCommandTarget_C>(*doc_, std::move(dialogs));
        router_.SetTarget(CommandRouter_C::slotDocument, docCommands_.get());
    }
    router_.SetTarget(CommandRouter_C::slotFrame, &frameCommands_);
    appTarget_ = std::make_unique<appTarget_C>(appCommands_);
    router_.SetTarget(CommandRouter_C::slotApp, appTarget_.get());

    appCommands_.Add(cmdAppExit, [this] { Close(); });
    appCommands_.Add(cmdAppAbout, [this] { CAboutDlg(this).ShowModal(); });
    appCommands_.Add(cmdRegressionMenu, [this] { showRegressionMenu(); });
    if (doc_) {
        appCommands_.Add(cmdProjectManager, [this] { CPrjMgrDlg(this, *doc_).ShowModal(); });
        // The hidden command window's test commands.
        appCommands_.AddRange(cmdTest1, cmdTest10, [this](int id) {
            doc_->Prompts().ShowMessage(vuFormat(u"CRegressionCmd::OnTestCmd%d", id - cmdTest1 + 1));
        });
    }
}

void CMainFrame::onCommand(wxCommandEvent& event) {
    if (!router_.Route(event.GetId())) event.Skip();
}

// Every command of the catalogue takes its state from the chain, and one that no target serves
// is disabled; other ids (windows of other kinds) are left to their own handlers.
void CMainFrame::onUpdateCommand(wxUpdateUIEvent& event) {
    const desktopCommand_S* command = FindDesktopCommand(event.GetId());
    cmdState_S state;
    if (!router_.RouteUpdate(event.GetId(), state) && !command) {
        event.Skip();
        return;
    }
    event.Enable(state.enabled);
    if (command && command->kind != cmdKind_E::normal && command->kind != cmdKind_E::submenu)
        event.Check(state.checked);
}

void CMainFrame::showRegressionMenu() {
    wxMenu menu;
    for (int i = 0; i < 10; ++i) menu.Append(cmdTest1 + i, wxString::Format("Test Cmd%d", i + 1));
    PopupMenu(&menu);
}

void CMainFrame::onClose(wxCloseEvent& event) {
    if (doc_ && event.CanVeto() && !doc_->CanCloseFrame()) {
        event.Veto();
        return;
    }
    if (doc_) doc_->CloseAllMapWnds();
    Destroy();
}

int CMainFrame::ImportDroppedFiles(const wxArrayString& files) {
    int archives = 0;
    for (const wxString& file : files) {
        if (!file.Lower().EndsWith(".bwm") || !doc_) continue;
        ++archives;
        RunCommandLineImport(this, *doc_, vuWString_C(vuFromWxString(file)));
    }
    return archives;
}

void CMainFrame::onDropFiles(wxDropFilesEvent& event) {
    wxArrayString files;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) files.Add(event.GetFiles()[i]);
    // Not inside the drop's own handler: the Project Manager is modal.
    CallAfter([this, files]() { ImportDroppedFiles(files); });
}
