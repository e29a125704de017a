// The handheld's only top-level window: a fixed device screen (QVGA or VGA) holding the map
// view and, at the bottom, the command bar with "Menu" and the map tools.
//
// Commands (HhCommands.h) go to the map view first; what it does not carry out goes to the
// application's handlers here. The tools' pressed look follows the view at idle time.
#pragma once

#include <wx/frame.h>

#include <memory>
#include <vector>

#include "app/handheld/platform/HhScreen.h"

class CIconButton;
class HhDialogs_C;
class HhOptions_C;
class wxMenu;
class wxPanel;
#ifdef RAVLET_HAVE_TILEVIEW
class CAreaMapWnd;
#endif

class CMainFrame : public wxFrame {
public:
    // dialogs: not owned; outlives the frame.
    CMainFrame(const HhScreen_S& screen, HhOptions_C& options, HhDialogs_C& dialogs);
    ~CMainFrame() override;

    // Runs one command as the command bar and the menu do (view first, then the application).
    void RunCommand(int id);
    // The menu the "Menu" button opens, built from the command catalogue.
    static std::unique_ptr<wxMenu> MakeMenu();

    wxWindow* GetMapView() const { return mapView_; }
    wxPanel* GetCommandBar() const { return commandBar_; }
    CIconButton* GetTool(int id) const;
    // Number of times the options dialog was opened (tests).
    int OptionsShown() const { return optionsShown_; }
    // Set by tests: the Options dialog is created and closed without a modal loop.
    void SetOptionsModal(bool modal) { optionsModal_ = modal; }

private:
    bool runViewCommand(int id);
    void runAppCommand(int id);
    void onTool(wxCommandEvent&);
    void onMenu(wxCommandEvent&);
    void onIdle(wxIdleEvent&);
    void onShowMenu(wxCommandEvent&);

    HhOptions_C& options_;
    HhDialogs_C& dialogs_;
    wxWindow* mapView_ = nullptr;
#ifdef RAVLET_HAVE_TILEVIEW
    CAreaMapWnd* areaMap_ = nullptr;
#endif
    wxPanel* commandBar_ = nullptr;
    std::vector<CIconButton*> tools_;
    int optionsShown_ = 0;
    bool optionsModal_ = true;
};
