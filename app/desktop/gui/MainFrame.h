// CMainFrame: the desktop program's main window. It holds the menu bar and the map area in
// which the map views sit, shows the document's title, hands its commands to the document and
// the application, and is the frame the document talks to (LomzoDocFrame_V). The docking panes,
// toolbars and status bar build on this class.
#pragma once

#include <memory>

#include <wx/frame.h>

#include "app/desktop/logic/CommandRouter.h"
#include "app/desktop/logic/LomzoDoc.h"

class wxMenuBar;
class prjCmdObj_C;

class CMainFrame : public wxFrame, public LomzoDocFrame_V {
public:
    // doc may be null (a frame without a program around it, as in some tests).
    explicit CMainFrame(CLomzoDoc* doc);
    ~CMainFrame() override;

    // The window in which the map views are placed.
    wxWindow* GetMainArea() const { return mainArea_; }
    CLomzoDoc* GetDocument() const { return doc_; }
    // The caption: "{title} - Ravlet".
    void SetDocTitle(const wxString& title);

    // LomzoDocFrame_V
    void OnTitleChanged(std::u16string_view title) override;
    void BeginBusy() override;
    void EndBusy() override;

    // The archives dropped on the window: each "*.bwm" is imported as at start-up (the
    // Project Manager opens with it); other files are ignored. Returns how many were archives.
    int ImportDroppedFiles(const wxArrayString& files);

    // The chain that every menu, tool and key command runs through: the active map view, the
    // document, the frame, the application. A command that no target serves is disabled.
    CommandRouter_C& Router() { return router_; }
    // The frame's own commands (bars, panes) and the application's: register each command with
    // its handler and its update rule. The application's place also asks the handlers that the
    // application object binds itself.
    cmdHandlerTable_C& FrameCommands() { return frameCommands_; }
    cmdHandlerTable_C& AppCommands() { return appCommands_; }

protected:
    // The menu bar of the project commands; the frame's later panes and bars build on it.
    virtual wxMenuBar* CreateMenus();

private:
    void setUpCommands();
    void onCommand(wxCommandEvent& event);
    void onUpdateCommand(wxUpdateUIEvent& event);
    void onClose(wxCloseEvent& event);
    void onDropFiles(wxDropFilesEvent& event);
    void showRegressionMenu();

    CLomzoDoc* doc_;
    wxWindow* mainArea_ = nullptr;
    int busy_ = 0;
    CommandRouter_C router_;
    cmdHandlerTable_C frameCommands_;
    cmdHandlerTable_C appCommands_;
    std::unique_ptr<cmdTarget_V> docCommands_;
    std::unique_ptr<cmdTarget_V> appTarget_;
};
