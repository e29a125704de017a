#include "app/desktop/gui/FrameBars.h"

#include <algorithm>
#include <memory>

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/choice.h>
#include <wx/menu.h>

#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/gui/StatusBar.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/DesktopCommands.h"
#include "app/desktop/logic/FrameLayout.h"
#include "app/desktop/wxbase/CommandUi.h"
#include "base/settings/vuWxText.h"

wxMenuBar* frameBars_C::CreateMenuBar() const {
    wxMenuBar* bar = BuildDesktopMenuBar();
    if (wxMenuItem* themes = bar->FindItem(cmdViewThemeMenu)) fillThemeMenu(themes->GetSubMenu());
    return bar;
}

void frameBars_C::Create(CLomzoDoc* doc) {
    const long style = wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER | wxAUI_TB_OVERFLOW;
    auto bar = [&](const char* name) {
        auto* tb = new wxAuiToolBar(&frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
        tb->SetName(name);
        tb->SetToolBitmapSize(frame_.FromDIP(wxSize(16, 16)));
        tb->Bind(wxEVT_AUITOOLBAR_RIGHT_CLICK, [this, tb](wxAuiToolBarEvent&) { ShowBarsMenu(tb); });
        tb->Bind(wxEVT_CONTEXT_MENU, [this, tb](wxContextMenuEvent&) { ShowBarsMenu(tb); });
        tb->Bind(wxEVT_AUITOOLBAR_OVERFLOW_CLICK, [this, tb](wxAuiToolBarEvent&) { showOverflowMenu(tb); });
        showToolHelp(tb);
        return tb;
    };
    // Docked once its tools are in, so that the pane takes the bar's whole size.
    auto dock = [&](wxAuiToolBar* tb, const char* name, const wxString& caption, int position) {
        tb->Realize();
        aui_.AddPane(tb, wxAuiPaneInfo().Name(name).Caption(caption).ToolbarPane().Top().Row(0).Position(position));
    };
    mainToolbar_ = bar(kMainToolbarName);
    AddDesktopTools(mainToolbar_, DesktopMainToolBar());
    dock(mainToolbar_, kMainToolbarName, "Toolbar", 0);

    mapEditorBar_ = bar(kMapEditorBarName);
    AddDesktopTools(mapEditorBar_, DesktopMapEditorToolBar());
    dock(mapEditorBar_, kMapEditorBarName, "Map Editor bar", 1);

    themeBar_ = bar(kThemeSwitchBarName);
    wxArrayString names;
    for (const frameTheme_S& t : FrameThemes()) names.Add(vuToWxString(t.name));
    themeChoice_ = new wxChoice(themeBar_, wxID_ANY, wxDefaultPosition, wxDefaultSize, names);
    themeChoice_->SetName("ThemeChoice");
    themeChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { frame_.SetTheme(event.GetSelection()); });
    themeBar_->AddControl(themeChoice_, "UI Theme");
    dock(themeBar_, kThemeSwitchBarName, "UI Theme Switch Bar", 2);
    aui_.GetPane(themeBar_).Hide();

    statusBar_ = new CMyStatusBar(&frame_, doc);
    statusBar_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { ShowBarsMenu(statusBar_); });
    frame_.SetStatusBar(statusBar_);
    frame_.SetStatusBarPane(CMyStatusBar::fieldHelp);
    showToolHelp(statusBar_->ZoomTools());
}

// The help line of the tool under the mouse shows in the status bar, as a menu item's does; the
// text before it comes back when the mouse leaves the tools.
void frameBars_C::showToolHelp(wxAuiToolBar* bar) {
    bar->Bind(wxEVT_MOTION, [this, bar](wxMouseEvent& event) {
        const wxAuiToolBarItem* item = bar->FindToolByPosition(event.GetX(), event.GetY());
        const wxString help = item && item->GetKind() != wxITEM_SEPARATOR ? item->GetLongHelp() : wxString();
        if (!help.empty()) {
            frame_.DoGiveHelp(help, true);
            toolHelpShown_ = true;
        } else if (toolHelpShown_) {
            frame_.DoGiveHelp(wxString(), false);
            toolHelpShown_ = false;
        }
        event.Skip();
    });
    bar->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        if (toolHelpShown_) frame_.DoGiveHelp(wxString(), false);
        toolHelpShown_ = false;
        event.Skip();
    });
}

bool frameBars_C::IsShown(int cmd) const {
    switch (cmd) {
    case cmdViewMenuBar: return frame_.GetMenuBar() && frame_.GetMenuBar()->IsShown();
    case cmdViewStatusBar: return statusBar_->IsShown();
    case cmdViewToolbar: return aui_.GetPane(mainToolbar_).IsShown();
    case cmdViewMapEditorBar: return aui_.GetPane(mapEditorBar_).IsShown();
    case cmdViewThemeSwitchBar: return aui_.GetPane(themeBar_).IsShown();
    default: return false;
    }
}

void frameBars_C::Show(int cmd, bool show) {
    switch (cmd) {
    case cmdViewMenuBar:
        if (frame_.GetMenuBar()) frame_.GetMenuBar()->Show(show);
        break;
    case cmdViewStatusBar: statusBar_->Show(show); break;
    case cmdViewToolbar: packToolbarRow(aui_.GetPane(mainToolbar_).Show(show)); break;
    case cmdViewMapEditorBar: packToolbarRow(aui_.GetPane(mapEditorBar_).Show(show)); break;
    case cmdViewThemeSwitchBar: packToolbarRow(aui_.GetPane(themeBar_).Show(show)); break;
    default: return;
    }
    // Nothing else could bring a hidden menu bar back.
    if (!IsShown(cmdViewMenuBar) &&
        MenuBarMustShow(IsShown(cmdViewToolbar) || IsShown(cmdViewMapEditorBar) || IsShown(cmdViewThemeSwitchBar),
                        IsShown(cmdViewStatusBar)))
        frame_.GetMenuBar()->Show(true);
    aui_.Update();
    frame_.SendSizeEvent();
}

// wxAUI keeps a docked tool bar's place in its row as a distance in pixels from the row's start,
// and pushes bars apart where they would overlap; a bar hidden or shown in the middle of a row
// would leave a gap or push the next bar on for good. The row's bars keep their order and close
// up from the start instead.
void frameBars_C::packToolbarRow(const wxAuiPaneInfo& changed) {
    if (!changed.IsToolbar() || !changed.IsDocked()) return;
    std::vector<wxAuiPaneInfo*> row;
    wxAuiPaneInfoArray& panes = aui_.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        wxAuiPaneInfo& p = panes.Item(i);
        if (p.IsToolbar() && p.IsDocked() && p.dock_direction == changed.dock_direction &&
            p.dock_layer == changed.dock_layer && p.dock_row == changed.dock_row)
            row.push_back(&p);
    }
    std::stable_sort(row.begin(), row.end(),
                     [](const wxAuiPaneInfo* a, const wxAuiPaneInfo* b) { return a->dock_pos < b->dock_pos; });
    for (size_t i = 0; i < row.size(); ++i) row[i]->dock_pos = int(i);
}

void frameBars_C::UpdateChevrons() {
    for (wxAuiToolBar* tb : {mainToolbar_, mapEditorBar_, themeBar_}) {
        const bool hides = !hiddenTools(tb).empty();
        if (hides != tb->GetOverflowVisible()) tb->SetOverflowVisible(hides);
    }
}

void frameBars_C::KeepToolSizes() {
    for (wxAuiToolBar* tb : {mainToolbar_, mapEditorBar_, themeBar_}) {
        wxAuiPaneInfo& info = aui_.GetPane(tb);
        if (info.IsDocked() && (info.dock_direction == wxAUI_DOCK_TOP || info.dock_direction == wxAUI_DOCK_BOTTOM))
            info.BestSize(tb->GetBestSize());
    }
    aui_.GetPane(mainToolbar_).Caption("Toolbar");
    aui_.GetPane(mapEditorBar_).Caption("Map Editor bar");
    aui_.GetPane(themeBar_).Caption("UI Theme Switch Bar");
}

wxMenu* frameBars_C::CreateBarsMenu() const {
    // The View menu's items, as the menu bar shows them.
    for (const cmdMenu_S& m : DesktopMainMenu()) {
        if (std::find(m.items.begin(), m.items.end(), cmdViewMenuBar) == m.items.end()) continue;
        wxMenu* menu = BuildDesktopMenu(m.items);
        if (wxMenuItem* themes = menu->FindItem(cmdViewThemeMenu); themes && themes->GetSubMenu())
            fillThemeMenu(themes->GetSubMenu());
        return menu;
    }
    return new wxMenu;
}

void frameBars_C::fillThemeMenu(wxMenu* menu) const {
    const auto& themes = FrameThemes();
    for (size_t i = 0; i < themes.size(); ++i) menu->AppendRadioItem(cmdThemeFirst + int(i), vuToWxString(themes[i].name));
}

void frameBars_C::ShowBarsMenu(wxWindow* where) {
    std::unique_ptr<wxMenu> menu(CreateBarsMenu());
    // The menu's commands go to the frame, whichever bar shows it.
    frame_.PopupFrameMenu(where, *menu);
}

std::vector<int> frameBars_C::hiddenTools(wxAuiToolBar* bar) const {
    std::vector<int> hidden;
    if (!bar->IsShown()) return hidden;
    // What of the bar the frame shows: the bar may reach past the frame's right edge.
    const int chevron = bar->GetOverflowVisible() ? bar->GetArtProvider()->GetElementSize(wxAUI_TBART_OVERFLOW_SIZE) : 0;
    const int shownRight = std::min(bar->GetClientSize().x - chevron, frame_.GetClientSize().x - bar->GetPosition().x);
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
        const wxAuiToolBarItem* item = bar->FindToolByIndex(int(i));
        if (!item || !FindDesktopCommand(item->GetId())) continue;  // separators, the theme choice
        const wxRect r = bar->GetToolRect(item->GetId());
        if (!bar->GetToolFits(item->GetId()) || r.IsEmpty() || r.GetRight() >= shownRight)
            hidden.push_back(item->GetId());
    }
    return hidden;
}

// The chevron's menu: the tools the bar cannot show, as menu items of the same commands.
void frameBars_C::showOverflowMenu(wxAuiToolBar* bar) {
    const std::vector<int> hidden = hiddenTools(bar);
    if (hidden.empty()) return;
    std::unique_ptr<wxMenu> menu(BuildDesktopMenu(hidden));
    frame_.PopupFrameMenu(bar, *menu);
}
