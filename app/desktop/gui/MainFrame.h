// CMainFrame: the desktop program's main window. A docking frame (wxAuiManager): the menu bar,
// the main and map-editor tool bars, the theme switcher bar, the map area in the middle in
// which the map views sit, the seven panes (two of them pairs of tabs), and the status bar with
// the location text and the zoom controls. It places the panes and the bars (the bars are
// FrameBars.h's, the kept layout FrameDocks.h's); what a pane does
// is its own window's (app/desktop/panes/*), which the frame gives to the document as its
// panes (DocPanes_C), together with the dialog factory (FrameDialogs.h). It shows the
// document's title, the busy cursor and the progress window (DocFrame_V), and hands its
// commands to the document and the application.
//
// Layout and placement: the first layout comes from FrameLayout.h's tables. The frame's layout
// (docking, tabs, shown bars) is read from the settings file when the frame is made and replaces
// the first one only when it is whole; the window's size and place are applied at the first
// activation. Both are written when the user closes the window (SaveLayout), not when the
// program ends through DoAppExit.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include "app/common/logic/CommandRouter.h"
#include "app/desktop/gui/FrameBars.h"
#include "app/desktop/gui/FrameDocks.h"
#include "app/desktop/icons/IconImageList.h"
#include "app/desktop/logic/FrameLayout.h"
#include "app/desktop/logic/LomzoDoc.h"

class CMyStatusBar;
class CProgressWnd;
class DesktopDialogs_V;
class framePoiEditing_C;
class prjCmdObj_C;
class wxAuiNotebook;
class wxAuiToolBar;
class wxChoice;
class wxMenu;
class wxMenuBar;

// The docking manager with its docks' sizes open to the frame (wxAUI keeps them to itself).
class frameAuiManager_C : public wxAuiManager {
public:
    wxAuiDockInfoArray& Docks() { return m_docks; }
};

class CMainFrame : public wxFrame, public DocFrame_V {
public:
    // doc may be null (a frame without a program around it, as in some tests).
    explicit CMainFrame(CLomzoDoc* doc);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // The window in which the map views are placed.
    wxWindow* GetMainArea() const { return mainArea_; }
    CLomzoDoc* GetDocument() const { return doc_; }
    // The caption: "{title} - Ravlet".
    void SetDocTitle(const wxString& title);

    // Shows and raises the frame; the first time, at the size and place saved at the last close.
    void ActivateFrame();
    // Writes the layout and the window's placement to the settings file.
    void SaveLayout();

    // DocFrame_V
    void OnTitleChanged(std::u16string_view title) override;
    void BeginBusy() override;
    void EndBusy() override;
    DocProgress_V* GetProgressWindow() override;

    // The archives dropped on the window: each "*.bwm" is imported as at start-up (the
    // Project Manager opens with it); other files are ignored. Returns how many were archives.
    int ImportDroppedFiles(const wxArrayString& files);

    // The chain that every menu, tool and key command runs through: the active map view, the
    // document, the frame, the application. A command that no target serves is disabled.
    CommandRouter_C& Router() { return router_; }
    // The frame's own commands (bars, panes, themes): register each command with its handler
    // and its update rule.
    cmdHandlerTable_C& FrameCommands() { return frameCommands_; }

    // --- what other windows ask of the frame (each passed on to its pane) -----------------------
    // The zoom button's text: "125%".
    void SetZoomLabel(int zoom);
    // The slider at the zoom's position; zooms outside 10..460 % show at the nearest end.
    void SetZoomSliderPos(int zoom);
    // The Properties pane is shown and brought into view.
    void ShowPropertyPane();
    // The Properties and POI Type panes' joint with the POI dialogs, and the project's icons;
    // none in a frame without a document.
    framePoiEditing_C* PoiEditing() const { return poi_.get(); }
    // The Icon Manager over the frame (importFirst: the Import Icons command). Whenever it
    // changes the project's icons, the panes that show them show them again (ProjectIconsChanged).
    void ShowIconManager(IconImageList_C& systemIcons, bool importFirst);
    // The type tree, the shown type's page and the POI list's type column with the project's
    // icons as they are now.
    void ProjectIconsChanged();
    // The pictures of the project's icons by name, for the map views (they live in the frame, so
    // the frame outlives every call).
    iconPictureLookup_F ProjectIconPictures();

    // --- panes and bars --------------------------------------------------------------------------
    wxAuiManager& GetAuiManager() { return aui_; }
    wxWindow* GetPane(framePane_E pane) const { return panes_[pane]; }
    wxAuiNotebook* GetGroup(frameGroup_E group) const { return groups_[group]; }
    CMyStatusBar* GetZoomStatusBar() const { return bars_.StatusBar(); }
    // A pane is shown when its docking pane is, and for a tab when it is in its group.
    bool IsPaneShown(framePane_E pane);
    void ShowPane(framePane_E pane, bool show);
    // The pane is shown and, in a group, its tab selected.
    void BringPaneIntoView(framePane_E pane);
    // The bars by their View command (cmdViewMenuBar ... cmdViewThemeSwitchBar).
    bool IsBarShown(int cmd) const { return bars_.IsShown(cmd); }
    void ShowBar(int cmd, bool show) { bars_.Show(cmd, show); }
    // F6 and Shift+F6: the focus goes to the next (previous) shown pane, the map area included.
    void FocusNextPane(bool forward);
    // The menu of every bar and pane toggle, as the tool bars' and status bar's context menu.
    wxMenu* CreateBarsMenu() const { return bars_.CreateBarsMenu(); }
    // The theme (index into FrameThemes()); a change is stored at once.
    int GetTheme() const { return theme_; }
    void SetTheme(int index);

    // Shows a menu of the frame's own (the bars' menu, a tool bar's hidden tools) over a window;
    // a test watches it instead.
    virtual void PopupFrameMenu(wxWindow* where, wxMenu& menu);

private:
    void createPanes();
    void applyTheme();

    void setUpCommands();
    void onCommand(wxCommandEvent& event);
    void onUpdateCommand(wxUpdateUIEvent& event);
    void onToggle(wxCommandEvent& event);
    void onUpdateToggle(wxUpdateUIEvent& event);
    void onClose(wxCloseEvent& event);
    void onDropFiles(wxDropFilesEvent& event);
    void showRegressionMenu();

    CLomzoDoc* doc_;
    frameAuiManager_C aui_;
    bool fitPending_ = false;  // the docks are fitted to the frame once the size has settled
    wxWindow* mainArea_ = nullptr;
    std::array<wxWindow*, framePaneCount> panes_{};
    std::array<wxAuiNotebook*, frameGroupCount> groups_{};
    frameBars_C bars_{*this, aui_};
    frameDocks_C docks_{*this, aui_, bars_, panes_, groups_};
    int theme_ = 0;
    bool placementApplied_ = false;
    int busy_ = 0;
    CommandRouter_C router_;
    cmdHandlerTable_C frameCommands_;
    cmdHandlerTable_C appCommands_;
    std::unique_ptr<cmdTarget_V> docCommands_;
    std::unique_ptr<cmdTarget_V> appTarget_;
    std::unique_ptr<CProgressWnd> progress_;  // made on first use
    std::unique_ptr<DesktopDialogs_V> dialogs_;
    std::unique_ptr<framePoiEditing_C> poi_;  // its windows go first (the destructor)
};

// The program's main frame (the first CMainFrame made); null before it exists and after it is
// deleted.
CMainFrame* GetMainFrame();
