// CMainFrame: the desktop program's main window. A docking frame (wxAuiManager): the menu bar,
// the main and map-editor tool bars, the theme switcher bar, the map area in the middle in
// which the map views sit, the seven panes (two of them pairs of tabs), and the status bar with
// the location text and the zoom controls. It shows the document's title, hands its commands
// to the document and the application, and is the frame the document talks to
// (LomzoDocFrame_V).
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

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include "app/common/logic/CommandRouter.h"
#include "app/desktop/logic/FrameLayout.h"
#include "app/desktop/logic/LomzoDoc.h"

class CMyStatusBar;
class CProgressWnd;
class objPropertyStore_V;
class prjCmdObj_C;
class wxAuiNotebook;
class wxAuiToolBar;
class wxChoice;
class wxMenu;
class wxMenuBar;

class CMainFrame : public wxFrame, public LomzoDocFrame_V {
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

    // LomzoDocFrame_V
    void OnTitleChanged(std::u16string_view title) override;
    void BeginBusy() override;
    void EndBusy() override;
    void ClearPanes() override;
    void UpdateZoomControls(DocMapView_V* view) override;
    void OnViewZoomChanged(int zoom) override;
    void SetLocationText(std::u16string_view text) override;
    DocProgress_V* GetProgressWindow() override;

    // The archives dropped on the window: each "*.bwm" is imported as at start-up (the
    // Project Manager opens with it); other files are ignored. Returns how many were archives.
    int ImportDroppedFiles(const wxArrayString& files);

    // The chain that every menu, tool and key command runs through: the active map view, the
    // document, the frame, the application. A command that no target serves is disabled.
    CommandRouter_C& Router() { return router_; }
    // The frame's own commands (bars, panes, themes) and the application's: register each
    // command with its handler and its update rule. The application's place also asks the
    // handlers that the application object binds itself.
    cmdHandlerTable_C& FrameCommands() { return frameCommands_; }
    cmdHandlerTable_C& AppCommands() { return appCommands_; }

    // --- what other windows ask of the frame ---------------------------------------------------
    // The zoom button's text: "125%".
    void SetZoomLabel(int zoom);
    // The slider at the zoom's position; zooms outside 10..460 % show at the nearest end.
    void SetZoomSliderPos(int zoom);
    // The label and slider follow the shown map view ("100%" without one).
    void UpdateZoomControls();
    // The Properties pane shows the store (none: empty) and is brought into view.
    void LoadPropertyStore(objPropertyStore_V* store);
    void ShowPropertyPane();
    // The project tree's selection changed to the item of view (null: the root or an item
    // without a view, which changes nothing): the view is shown and the zoom controls follow.
    void ActivateTreeItem(DocMapView_V* view);

    // --- panes and bars --------------------------------------------------------------------------
    wxAuiManager& GetAuiManager() { return aui_; }
    wxWindow* GetPane(framePane_E pane) const { return panes_[pane]; }
    wxAuiNotebook* GetGroup(frameGroup_E group) const { return groups_[group]; }
    CMyStatusBar* GetZoomStatusBar() const { return statusBar_; }
    // A pane is shown when its docking pane is, and for a tab when it is in its group.
    bool IsPaneShown(framePane_E pane);
    void ShowPane(framePane_E pane, bool show);
    // The bars by their View command (cmdViewMenuBar ... cmdViewThemeSwitchBar).
    bool IsBarShown(int cmd);
    void ShowBar(int cmd, bool show);
    // The menu of every bar and pane toggle, as the tool bars' and status bar's context menu.
    wxMenu* CreateBarsMenu() const;
    // The theme (index into FrameThemes()); a change is stored at once.
    int GetTheme() const { return theme_; }
    void SetTheme(int index);

protected:
    // The menu bar of the project commands; the frame's later panes and bars build on it.
    virtual wxMenuBar* CreateMenus();

private:
    void createBars();
    void createPanes();
    void loadLayout();
    void applyTheme();
    void fillThemeMenu(wxMenu* menu) const;
    void refreshGroupCaption(frameGroup_E group);
    void packToolbarRow(const wxAuiPaneInfo& changed);
    void showToolHelp(wxAuiToolBar* bar);
    void showBarsMenu(wxWindow* where);
    void onZoomSlider(int pos);

    void setUpCommands();
    void onCommand(wxCommandEvent& event);
    void onUpdateCommand(wxUpdateUIEvent& event);
    void onToggle(wxCommandEvent& event);
    void onUpdateToggle(wxUpdateUIEvent& event);
    void onClose(wxCloseEvent& event);
    void onDropFiles(wxDropFilesEvent& event);
    void showRegressionMenu();

    CLomzoDoc* doc_;
    wxAuiManager aui_;
    wxWindow* mainArea_ = nullptr;
    wxAuiToolBar* mainToolbar_ = nullptr;
    wxAuiToolBar* mapEditorBar_ = nullptr;
    wxAuiToolBar* themeBar_ = nullptr;
    wxChoice* themeChoice_ = nullptr;
    CMyStatusBar* statusBar_ = nullptr;
    std::array<wxWindow*, framePaneCount> panes_{};
    std::array<wxAuiNotebook*, frameGroupCount> groups_{};
    int theme_ = 0;
    bool placementApplied_ = false;
    bool toolHelpShown_ = false;  // a tool's help is in the status bar
    int busy_ = 0;
    CommandRouter_C router_;
    cmdHandlerTable_C frameCommands_;
    cmdHandlerTable_C appCommands_;
    std::unique_ptr<cmdTarget_V> docCommands_;
    std::unique_ptr<cmdTarget_V> appTarget_;
    std::unique_ptr<CProgressWnd> progress_;  // made on first use
};

// The program's main frame (the first CMainFrame made); null before it exists and after it is
// deleted.
CMainFrame* GetMainFrame();
// Hides the POI tip of the shown map view (dialogs call it when they open).
void HideActivePOIInfoTip();
