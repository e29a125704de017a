// The main frame's bars: the menu bar and the three tool bars (Toolbar, Map Editor bar, UI Theme
// Switch Bar) built from the command catalogue, and the status bar. It knows which of them show
// and shows or hides each by its View command; a tool bar hidden or shown closes up its row. The
// tool under the mouse shows its help in the status bar; a tool bar's chevron offers the tools its
// place does not show; a right click on a bar offers the bars' menu (the View menu's items), which
// the frame pops up (CMainFrame::PopupFrameMenu).
#pragma once

#include <vector>

class CLomzoDoc;
class CMainFrame;
class CMyStatusBar;
class wxAuiManager;
class wxAuiPaneInfo;
class wxAuiToolBar;
class wxChoice;
class wxMenu;
class wxMenuBar;
class wxWindow;

class frameBars_C {
public:
    frameBars_C(CMainFrame& frame, wxAuiManager& aui) : frame_(frame), aui_(aui) {}
    frameBars_C(const frameBars_C&) = delete;
    frameBars_C& operator=(const frameBars_C&) = delete;

    // The menu bar of every command, with the theme menu filled.
    wxMenuBar* CreateMenuBar() const;
    // Makes the tool bars, docked in the top row (the theme bar hidden), and the status bar.
    // doc may be null.
    void Create(CLomzoDoc* doc);

    // The bars by their View command (cmdViewMenuBar ... cmdViewThemeSwitchBar).
    bool IsShown(int cmd) const;
    void Show(int cmd, bool show);
    // The menu of every bar and pane toggle.
    wxMenu* CreateBarsMenu() const;
    // The bars' menu over where.
    void ShowBarsMenu(wxWindow* where);
    // A chevron only on a bar that hides tools (after the frame's size changed).
    void UpdateChevrons();
    // After a saved layout was loaded: the bars keep the size of their tools now, and their own
    // captions.
    void KeepToolSizes();

    wxChoice* ThemeChoice() const { return themeChoice_; }
    CMyStatusBar* StatusBar() const { return statusBar_; }

private:
    void fillThemeMenu(wxMenu* menu) const;
    void showToolHelp(wxAuiToolBar* bar);
    void packToolbarRow(const wxAuiPaneInfo& changed);
    // The tools of a bar that its place in the frame does not show, in the bar's order.
    std::vector<int> hiddenTools(wxAuiToolBar* bar) const;
    void showOverflowMenu(wxAuiToolBar* bar);

    CMainFrame& frame_;
    wxAuiManager& aui_;
    wxAuiToolBar* mainToolbar_ = nullptr;
    wxAuiToolBar* mapEditorBar_ = nullptr;
    wxAuiToolBar* themeBar_ = nullptr;
    wxChoice* themeChoice_ = nullptr;
    CMyStatusBar* statusBar_ = nullptr;
    bool toolHelpShown_ = false;  // a tool's help is in the status bar
};
