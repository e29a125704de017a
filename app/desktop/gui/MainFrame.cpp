#include "app/desktop/gui/MainFrame.h"

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "app/desktop/logic/DesktopCommandIds.h"

CMainFrame::CMainFrame() : wxFrame(nullptr, wxID_ANY, "Untitled - Ravlet") {
    SetName("CMainFrame");
    SetMenuBar(CreateMenus());
    mainArea_ = new wxPanel(this, wxID_ANY);
    mainArea_->SetName("MainArea");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mainArea_, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    SetMinClientSize(FromDIP(wxSize(480, 320)));
    SetClientSize(FromDIP(wxSize(1024, 700)));
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::SetDocTitle(const wxString& title) { SetTitle(title + " - Ravlet"); }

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
    map->Append(cmdRemoveMap, "&Remove Map", "Remove the selected map from the project");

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
