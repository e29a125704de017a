#include "app/desktop/gui/MainFrame.h"

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "app/desktop/gui/DesktopArt.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/PrjCmdObj.h"
#include "base/settings/vuWxText.h"
#include "base/workspace/PrjWorkspaceMgr.h"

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

    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL | wxACCEL_ALT, 'R', cmdRegressionMenu},
    };
    SetAcceleratorTable(wxAcceleratorTable(int(std::size(keys)), keys));

    Bind(wxEVT_MENU, &CMainFrame::onCommand, this);
    for (int id : {cmdSaveProject, cmdSaveProjectAs, cmdSaveAsTemplate, cmdExportProject, cmdInsertMap})
        Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateHasProject, this, id);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateRemoveMap, this, cmdRemoveMap);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateZoom, this, cmdZoom400, cmdZoom10);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateNotBuilt, this, cmdOptions);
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

wxMenuBar* CMainFrame::CreateMenus() {
    auto* file = new wxMenu;
    file->Append(cmdNewProject, "&New Project...\tCtrl+N", "Create a new project");
    file->Append(cmdOpenProject, "&Open Project...\tCtrl+O", "Open a project of the workspace");
    file->Append(cmdSaveProject, "&Save Project\tCtrl+S", "Save the open project");
    file->Append(cmdSaveProjectAs, "Save Project &As...", "Save the open project under a new name");
    file->Append(cmdSaveAsTemplate, "Save Project As &Template...", "Save the open project as a template");
    file->AppendSeparator();
    file->Append(cmdImportProject, "&Import Project...", "Import a project archive");
    file->Append(cmdExportProject, "&Export Project...", "Export the open project as an archive");
    file->AppendSeparator();
    file->Append(cmdAppExit, "E&xit", "Quit the program");

    auto* map = new wxMenu;
    map->Append(cmdInsertMap, "&Insert Map...", "Insert a map image into the project");
    map->Append(cmdRemoveMap, "&Remove Map", "Remove the shown map from the project");

    auto* tools = new wxMenu;
    tools->Append(cmdProjectManager, "&Project Manager...", "Open, rename, delete, import and export projects");
    tools->Append(cmdIconManager, "&Icon Manager...", "Manage the icons of the program and the project");
    tools->Append(cmdImportIcons, "Import I&cons...", "Import icons into the program's icon pool");
    tools->Append(cmdOptions, "&Options...", "Choose the workspace folder");

    auto* help = new wxMenu;
    help->Append(cmdAppAbout, "&About Ravlet...", "Show the program's version");

    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(map, "&Map");
    bar->Append(tools, "&Tools");
    bar->Append(help, "&Help");
    return bar;
}

void CMainFrame::onUpdateHasProject(wxUpdateUIEvent& event) { event.Enable(doc_ && doc_->HasProject()); }

void CMainFrame::onUpdateRemoveMap(wxUpdateUIEvent& event) {
    event.Enable(doc_ && doc_->HasProject() && doc_->GetActiveMapWnd() &&
                 doc_->GetActiveMapWnd() != doc_->GetGlobalMapWnd());
}

void CMainFrame::onUpdateZoom(wxUpdateUIEvent& event) {
    const bool can = doc_ && doc_->CanZoom();
    event.Enable(can);
    if (can) event.Check(doc_->GetActiveMapWnd()->GetZoom() == CLomzoDoc::ZoomOfCommand(event.GetId()));
}

// The Options dialog comes with its own window.
void CMainFrame::onUpdateNotBuilt(wxUpdateUIEvent& event) { event.Enable(false); }

void CMainFrame::onCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    if (!doc_) {
        if (id == cmdAppExit) Close();
        else event.Skip();
        return;
    }
    switch (id) {
    case cmdNewProject: CNameDlg(this, CNameDlg::NewProject, *doc_).ShowModal(); break;
    case cmdOpenProject:
    case cmdProjectManager: CPrjMgrDlg(this, *doc_).ShowModal(); break;
    case cmdSaveProject:
        if (doc_->HasProject()) doc_->OnSaveCommand();
        break;
    case cmdSaveProjectAs:
        if (doc_->HasProject()) CNameDlg(this, CNameDlg::SaveAs, *doc_).ShowModal();
        break;
    case cmdSaveAsTemplate:
        if (doc_->HasProject()) CNameDlg(this, CNameDlg::SaveAsTemplate, *doc_).ShowModal();
        break;
    case cmdImportProject: RunImportProjectManager(this, *doc_); break;
    case cmdExportProject: doc_->OnExportCommand(); break;
    case cmdInsertMap: doc_->InsertMap(); break;
    case cmdRemoveMap:
        if (doc_->HasProject()) doc_->RemoveMap(doc_->GetActiveMapWnd());
        break;
    case cmdAppAbout: CAboutDlg(this).ShowModal(); break;
    case cmdAppExit: Close(); break;
    case cmdRegressionMenu: showRegressionMenu(); break;
    default:
        if (id >= cmdTest1 && id <= cmdTest10) {
            doc_->Prompts().ShowMessage(vuFormat(u"CRegressionCmd::OnTestCmd%d", id - cmdTest1 + 1));
        } else if (!doc_->OnZoomCommand(id)) {
            event.Skip();
        }
    }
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
