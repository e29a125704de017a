// CMainFrame: the desktop program's main window. It holds the menu bar and the main area in
// which the map views sit, shows the document's title, and hands its commands to the document
// and the application.
#pragma once

#include <wx/frame.h>

class wxMenuBar;

class CMainFrame : public wxFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    // The window in which the map views are placed.
    wxWindow* GetMainArea() const { return mainArea_; }
    // The caption: "{title} - Ravlet".
    void SetDocTitle(const wxString& title);

protected:
    // The menu bar of the project commands; the frame's later panes and bars build on it.
    virtual wxMenuBar* CreateMenus();

private:
    wxWindow* mainArea_ = nullptr;
};
