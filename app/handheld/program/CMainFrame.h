// The handheld's only top-level window: a fixed device screen (QVGA or VGA) holding the map
// view and, at the bottom, the command bar with "Menu" and the map tools.
//
// Commands (HhCommands.h) go through the shared command router: the map view first, then the
// application's handlers. The tools' greyed and pressed looks follow the same chain through
// update-UI events.
#pragma once

#include <wx/frame.h>

#include <memory>
#include <vector>

#include "app/common/logic/CommandRouter.h"
#include "app/handheld/platform/HhScreen.h"

class CAreaMapWnd;
class CIconButton;
class HhDialogs_C;
class HhOptions_C;
namespace handheld {
class PrjWorkspaceMgr_C;
}  // namespace handheld
class wxMenu;
class wxPanel;

class CMainFrame : public wxFrame {
public:
    // dialogs and mgr (the program's workspace manager): not owned; outlive the frame.
    CMainFrame(const HhScreen_S& screen, HhOptions_C& options, HhDialogs_C& dialogs, handheld::PrjWorkspaceMgr_C& mgr);
    ~CMainFrame() override;

    // Runs one command as the command bar and the menu do (view first, then the application).
    void RunCommand(int id);
    // The menu the "Menu" button opens, built from the command catalogue.
    static std::unique_ptr<wxMenu> MakeMenu();

    CAreaMapWnd* GetMapView() const { return mapView_; }
    wxPanel* GetCommandBar() const { return commandBar_; }
    CIconButton* GetTool(int id) const;

private:
    void onTool(wxCommandEvent&);
    void onMenu(wxCommandEvent&);
    void onUpdateUi(wxUpdateUIEvent&);
    void onShowMenu(wxCommandEvent&);

    HhOptions_C& options_;
    HhDialogs_C& dialogs_;
    handheld::PrjWorkspaceMgr_C& mgr_;
    CAreaMapWnd* mapView_ = nullptr;
    wxPanel* commandBar_ = nullptr;
    std::vector<CIconButton*> tools_;
    CommandRouter_C router_;
    cmdHandlerTable_C appCommands_;
};
