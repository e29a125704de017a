#include "app/desktop/gui/MainFrame.h"

#include <algorithm>
#include <memory>

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/tabart.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "app/common/wxgui/wxPlacement.h"
#include "app/desktop/wxbase/CommandUi.h"
#include "app/desktop/wxbase/DesktopArt.h"
#include "app/desktop/gui/FrameDialogs.h"
#include "app/desktop/gui/FramePanes.h"
#include "app/desktop/gui/FramePoiEditing.h"
#include "app/desktop/gui/ProgressWnd.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/gui/StatusBar.h"
#include "app/desktop/icons/CIconMgrDlg.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/DesktopCommands.h"
#include "app/desktop/logic/DocCommandTarget.h"
#include "app/desktop/logic/PrjCmdObj.h"
#include "base/settings/Registry.h"
#include "base/settings/vuWxText.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {

// The program's main frame: the first one made, until it is deleted. Kept here rather than
// asked of the application's top window, which may be another window (a dialog, a frame made
// earlier) or none.
CMainFrame* g_mainFrame = nullptr;

// The pane's size as docked at its first place.
wxSize firstSize(const framePaneDef_S& d, bool side) {
    return side ? wxSize(d.sideWidth, d.sideHeight) : wxSize(d.edgeWidth, d.edgeHeight);
}

wxString layoutValue(std::u16string_view value) {
    CRegistry reg;
    if (!reg.Open(kFrameProfileKey)) return {};
    CRegEntry& entry = reg[value];
    return entry.HasValue() ? vuToWxString(entry.GetString().Str()) : wxString();
}

// Whether h has a handler bound for the menu command id itself (not one for every id).
bool hasBoundCommand(wxEvtHandler& h, int id) {
    size_t cookie = 0;
    for (wxDynamicEventTableEntry* e = h.GetFirstDynamicEntry(cookie); e; e = h.GetNextDynamicEntry(cookie)) {
        if (e->m_eventType != wxEVT_MENU || e->m_id == wxID_ANY) continue;
        if (e->m_id == id || (e->m_lastId != wxID_ANY && id >= e->m_id && id <= e->m_lastId)) return true;
    }
    return false;
}

// The application's place in the command chain: the commands the frame registers for it, then
// the handlers that the application object binds itself (asked locally: the event must not come
// back up to the frame). A command the application binds without an update handler is enabled.
class appTarget_C : public cmdTarget_V {
public:
    explicit appTarget_C(cmdHandlerTable_C& table) : table_(table) {}
    bool OnCommand(int id) override {
        if (table_.OnCommand(id)) return true;
        if (!wxTheApp) return false;
        wxCommandEvent event(wxEVT_MENU, id);
        return wxTheApp->ProcessEventLocally(event);
    }
    bool OnUpdateCommand(int id, cmdState_S& state) override {
        if (table_.OnUpdateCommand(id, state)) return true;
        if (!wxTheApp) return false;
        wxUpdateUIEvent event(id);
        if (!wxTheApp->ProcessEventLocally(event)) {
            if (!hasBoundCommand(*wxTheApp, id)) return false;
            state = cmdState_S{true, false};
            return true;
        }
        state.enabled = !event.GetSetEnabled() || event.GetEnabled();
        state.checked = event.GetSetChecked() && event.GetChecked();
        return true;
    }

private:
    cmdHandlerTable_C& table_;
};

}  // namespace

CMainFrame::CMainFrame(CLomzoDoc* doc) : wxFrame(nullptr, wxID_ANY, "Untitled - Ravlet"), doc_(doc) {
    SetName("CMainFrame");
    if (!g_mainFrame) g_mainFrame = this;
    SetIcons(DesktopProgramIcons());
    SetMenuBar(CreateMenus());
    SetMinClientSize(FromDIP(wxSize(480, 320)));
    SetClientSize(FromDIP(wxSize(1024, 700)));

    aui_.SetManagedWindow(this);
    // The POI List group's first height (250 pixels) is more than wxAUI's usual limit of 30 % of
    // the frame's height at the frame's first size; docks may take up to half of it.
    aui_.SetDockSizeConstraint(0.3, 0.5);
    mainArea_ = new wxPanel(this, wxID_ANY);
    mainArea_->SetName("MainArea");
    aui_.AddPane(mainArea_, wxAuiPaneInfo().Name(kMapAreaName).CenterPane().PaneBorder(false));
    createBars();
    createPanes();
    if (doc_) {
        poi_ = std::make_unique<framePoiEditing_C>(*doc_, [this] { BringPaneIntoView(paneProperties); });
        poi_->Place(*static_cast<CPropGridDlg*>(panes_[paneProperties]),
                    *static_cast<CPOITypeTreeCtrlDlg*>(panes_[panePOIType]));
        IconImageList_C& icons = poi_->ProjectIcons();
        static_cast<CSearchFilterDlg*>(panes_[panePOIList])
            ->List()
            ->SetTypeIcons(&icons.GetImageList(), [&icons](const std::u16string& name) { return icons.GetIndex(name); });
    }
    {
        CRegistry reg;
        if (reg.Open(kCommandProfileKey)) theme_ = FrameThemeIndex(reg[kThemeValue].GetString().Str());
    }
    applyTheme();
    aui_.Update();
    loadLayout();

    SetAcceleratorTable(BuildDesktopAccelerators());
    setUpCommands();
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::onClose, this);
    // A right click on the frame's own area (between and around the docks, the captions) or on
    // the empty map area offers the bars' menu too: with the menu bar hidden it is the way back.
    // Context menus of the panes' own windows pass by.
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        if (event.GetEventObject() == this || event.GetEventObject() == mainArea_) showBarsMenu(this);
        else event.Skip();
    });
    // A frame made small (or restored small) leaves the map area its share: the docks give way,
    // after wxAUI has laid the panes out for the new size.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (fitPending_) return;
        fitPending_ = true;
        CallAfter([this] { fitDocks(); });
    });
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CMainFrame::onDropFiles, this);
    if (doc_) {
        doc_->SetFrame(this);
        ConnectFramePanes(panes_, doc_->Panes());
        doc_->Panes().SetStatus(statusBar_);
        doc_->Panes().SetDialogs(dialogs_.get());
    }
}

CMainFrame::~CMainFrame() {
    if (g_mainFrame == this) g_mainFrame = nullptr;
    if (doc_) {
        // The map views are windows of the map area: they go now, while it is still there, and
        // the document makes no more of them (the project itself is closed by its owner).
        doc_->CloseAllMapWnds();
        doc_->SetMapViewFactory(nullptr);
        doc_->SetFrame(nullptr);
        doc_->Panes().Reset();
    }
    // The grid and the type tree point into it.
    poi_.reset();
    aui_.UnInit();
    while (busy_ > 0) EndBusy();
    progress_.reset();
}

void CMainFrame::createBars() {
    const long style = wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER | wxAUI_TB_OVERFLOW;
    auto bar = [&](const char* name) {
        auto* tb = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
        tb->SetName(name);
        tb->SetToolBitmapSize(FromDIP(wxSize(16, 16)));
        tb->Bind(wxEVT_AUITOOLBAR_RIGHT_CLICK, [this, tb](wxAuiToolBarEvent&) { showBarsMenu(tb); });
        tb->Bind(wxEVT_CONTEXT_MENU, [this, tb](wxContextMenuEvent&) { showBarsMenu(tb); });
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
    themeChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { SetTheme(event.GetSelection()); });
    themeBar_->AddControl(themeChoice_, "UI Theme");
    dock(themeBar_, kThemeSwitchBarName, "UI Theme Switch Bar", 2);
    aui_.GetPane(themeBar_).Hide();

    statusBar_ = new CMyStatusBar(this, doc_);
    statusBar_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { showBarsMenu(statusBar_); });
    SetStatusBar(statusBar_);
    SetStatusBarPane(CMyStatusBar::fieldHelp);
    showToolHelp(statusBar_->ZoomTools());
}

// The help line of the tool under the mouse shows in the status bar, as a menu item's does; the
// text before it comes back when the mouse leaves the tools.
void CMainFrame::showToolHelp(wxAuiToolBar* bar) {
    bar->Bind(wxEVT_MOTION, [this, bar](wxMouseEvent& event) {
        const wxAuiToolBarItem* item = bar->FindToolByPosition(event.GetX(), event.GetY());
        const wxString help = item && item->GetKind() != wxITEM_SEPARATOR ? item->GetLongHelp() : wxString();
        if (!help.empty()) {
            DoGiveHelp(help, true);
            toolHelpShown_ = true;
        } else if (toolHelpShown_) {
            DoGiveHelp(wxString(), false);
            toolHelpShown_ = false;
        }
        event.Skip();
    });
    bar->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        if (toolHelpShown_) DoGiveHelp(wxString(), false);
        toolHelpShown_ = false;
        event.Skip();
    });
}

void CMainFrame::createPanes() {
    const paneHost_S host{doc_ ? &doc_->Project() : nullptr, [this](framePane_E pane) { BringPaneIntoView(pane); }};
    for (const framePaneDef_S& d : FramePaneTable()) {
        if (d.group != groupNone) continue;
        panes_[d.pane] = CreateFramePane(d.pane, this, host);
    }
    for (const frameGroupDef_S& g : FrameGroupTable()) {
        auto* book = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
        book->SetName(g.name);
        for (framePane_E p : {g.first, g.second}) {
            panes_[p] = CreateFramePane(p, book, host);
            book->AddPage(panes_[p], vuToWxString(FramePaneDef(p).title));
        }
        book->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [this, group = g.group](wxAuiNotebookEvent& event) {
            refreshGroupCaption(group);
            event.Skip();
        });
        groups_[g.group] = book;
    }

    // First places: Project Tree over POI Type on the left; the Properties group over the
    // Overview on the right; the POI List group at the bottom.
    const wxSize minSize = FromDIP(wxSize(120, 80));
    for (const framePaneDef_S& d : FramePaneTable()) {
        if (d.place == placeTab) continue;
        wxWindow* window = d.group == groupNone ? panes_[d.pane] : static_cast<wxWindow*>(groups_[d.group]);
        wxAuiPaneInfo info;
        info.Name(d.group == groupNone ? d.name : FrameGroupTable()[d.group].name)
            .Caption(vuToWxString(d.title))
            .MinSize(minSize)
            .CloseButton(true)
            .MaximizeButton(false);
        switch (d.place) {
        case placeLeft: info.Left().Layer(0).Row(0).Position(0).BestSize(FromDIP(firstSize(d, true))); break;
        case placeUnderLeft: info.Left().Layer(0).Row(0).Position(1).BestSize(FromDIP(firstSize(d, true))); break;
        case placeRight: info.Right().Layer(0).Row(0).Position(0).BestSize(FromDIP(firstSize(d, true))); break;
        case placeUnderRight: info.Right().Layer(0).Row(0).Position(1).BestSize(FromDIP(firstSize(d, true))); break;
        case placeBottom: info.Bottom().Layer(0).Row(0).Position(0).BestSize(FromDIP(firstSize(d, false))); break;
        case placeTab: break;
        }
        // A pane under another takes its share of the dock's height, the upper one the rest.
        info.dock_proportion = 1000 * (d.sharePercent > 0 ? d.sharePercent : 100);
        aui_.AddPane(window, info);
    }
    for (const framePaneDef_S& d : FramePaneTable()) {
        if (d.sharePercent == 0) continue;
        const framePane_E upper = d.place == placeUnderLeft ? paneProjectTree : paneProperties;
        const framePaneDef_S& u = FramePaneDef(upper);
        wxWindow* w = u.group == groupNone ? panes_[upper] : static_cast<wxWindow*>(groups_[u.group]);
        aui_.GetPane(w).dock_proportion = 1000 * (100 - d.sharePercent);
    }
}

void CMainFrame::loadLayout() {
    const wxString perspective = layoutValue(kBarLayoutValue);
    if (perspective.empty()) return;
    const std::optional<frameTabs_T> tabs = ParseFrameTabs(vuFromWxString(layoutValue(kTabGroupsValue)));
    const std::optional<frameFixedBars_S> bars = ParseFixedBars(vuFromWxString(layoutValue(kFixedBarsValue)));
    if (!tabs || !bars || !FrameLayoutUsable(vuFromWxString(perspective), FrameLayoutNames())) return;
    // Captions stay the program's own; the saved text only places and sizes.
    if (!aui_.LoadPerspective(perspective, false)) return;
    for (const frameGroupDef_S& g : FrameGroupTable()) {
        wxAuiNotebook* book = groups_[g.group];
        while (book->GetPageCount() > 0) book->RemovePage(0);
        for (framePane_E p : (*tabs)[g.group]) book->AddPage(panes_[p], vuToWxString(FramePaneDef(p).title));
        for (framePane_E p : {g.first, g.second})
            if (book->GetPageIndex(panes_[p]) == wxNOT_FOUND) panes_[p]->Hide();
        if (book->GetPageCount() == 0) aui_.GetPane(book).Hide();
    }
    // The bars keep the size of their tools now, not of the tools they had when saved.
    for (wxAuiToolBar* tb : {mainToolbar_, mapEditorBar_, themeBar_}) {
        wxAuiPaneInfo& info = aui_.GetPane(tb);
        if (info.IsDocked() && (info.dock_direction == wxAUI_DOCK_TOP || info.dock_direction == wxAUI_DOCK_BOTTOM))
            info.BestSize(tb->GetBestSize());
    }
    for (const framePaneDef_S& d : FramePaneTable())
        if (d.group == groupNone) aui_.GetPane(panes_[d.pane]).Caption(vuToWxString(d.title));
    aui_.GetPane(mainToolbar_).Caption("Toolbar");
    aui_.GetPane(mapEditorBar_).Caption("Map Editor bar");
    aui_.GetPane(themeBar_).Caption("UI Theme Switch Bar");
    for (const frameGroupDef_S& g : FrameGroupTable()) refreshGroupCaption(g.group);
    GetMenuBar()->Show(bars->menuBar);
    statusBar_->Show(bars->statusBar);
    if (!bars->menuBar && MenuBarMustShow(IsBarShown(cmdViewToolbar) || IsBarShown(cmdViewMapEditorBar) ||
                                              IsBarShown(cmdViewThemeSwitchBar),
                                          bars->statusBar))
        GetMenuBar()->Show(true);
    aui_.Update();
    SendSizeEvent();
}

void CMainFrame::SaveLayout() {
    frameTabs_T tabs;
    for (const frameGroupDef_S& g : FrameGroupTable()) {
        wxAuiNotebook* book = groups_[g.group];
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            if (const std::optional<framePane_E> pane = FramePaneOfWindow(panes_, book->GetPage(i)))
                tabs[g.group].push_back(*pane);
    }
    CRegistry reg(CRegistry::modeCreate);
    if (reg.Open(kFrameProfileKey)) {
        reg[kBarLayoutValue].SetString(vuFromWxString(aui_.SavePerspective()));
        reg[kTabGroupsValue].SetString(FormatFrameTabs(tabs));
        reg[kFixedBarsValue].SetString(FormatFixedBars({IsBarShown(cmdViewMenuBar), IsBarShown(cmdViewStatusBar)}));
    }
    SaveWindowPlacement(this, kFrameProfileKey, kPlacementValue);
}

void CMainFrame::ActivateFrame() {
    if (!placementApplied_) {
        placementApplied_ = true;
        RestoreWindowPlacement(this, kFrameProfileKey, kPlacementValue);
    }
    Show();
    Raise();
}

void CMainFrame::refreshGroupCaption(frameGroup_E group) {
    wxAuiNotebook* book = groups_[group];
    const int sel = book->GetSelection();
    const wxString caption = sel >= 0 ? book->GetPageText(sel)
                                      : vuToWxString(FramePaneDef(FrameGroupTable()[group].first).title);
    wxAuiPaneInfo& info = aui_.GetPane(book);
    if (info.IsOk() && info.caption != caption) {
        info.Caption(caption);
        aui_.Update();
    }
}

bool CMainFrame::IsPaneShown(framePane_E pane) {
    const framePaneDef_S& d = FramePaneDef(pane);
    if (d.group == groupNone) return aui_.GetPane(panes_[pane]).IsShown();
    wxAuiNotebook* book = groups_[d.group];
    return aui_.GetPane(book).IsShown() && book->GetPageIndex(panes_[pane]) != wxNOT_FOUND;
}

void CMainFrame::ShowPane(framePane_E pane, bool show) {
    const framePaneDef_S& d = FramePaneDef(pane);
    if (d.group == groupNone) {
        aui_.GetPane(panes_[pane]).Show(show);
        aui_.Update();
        return;
    }
    const frameGroupDef_S& g = FrameGroupTable()[d.group];
    wxAuiNotebook* book = groups_[d.group];
    wxAuiPaneInfo& info = aui_.GetPane(book);
    const int index = book->GetPageIndex(panes_[pane]);
    if (show) {
        if (index == wxNOT_FOUND) {
            // The first tab of the group stays first.
            const size_t at = pane == g.first ? 0 : book->GetPageCount();
            book->InsertPage(at, panes_[pane], vuToWxString(d.title));
        }
        book->SetSelection(book->GetPageIndex(panes_[pane]));
        info.Show();
    } else if (index != wxNOT_FOUND) {
        book->RemovePage(index);
        panes_[pane]->Hide();
        if (book->GetPageCount() == 0) info.Hide();
    }
    refreshGroupCaption(d.group);
    aui_.Update();
}

bool CMainFrame::IsBarShown(int cmd) {
    switch (cmd) {
    case cmdViewMenuBar: return GetMenuBar() && GetMenuBar()->IsShown();
    case cmdViewStatusBar: return statusBar_->IsShown();
    case cmdViewToolbar: return aui_.GetPane(mainToolbar_).IsShown();
    case cmdViewMapEditorBar: return aui_.GetPane(mapEditorBar_).IsShown();
    case cmdViewThemeSwitchBar: return aui_.GetPane(themeBar_).IsShown();
    default: return false;
    }
}

void CMainFrame::ShowBar(int cmd, bool show) {
    switch (cmd) {
    case cmdViewMenuBar:
        if (GetMenuBar()) GetMenuBar()->Show(show);
        break;
    case cmdViewStatusBar: statusBar_->Show(show); break;
    case cmdViewToolbar: packToolbarRow(aui_.GetPane(mainToolbar_).Show(show)); break;
    case cmdViewMapEditorBar: packToolbarRow(aui_.GetPane(mapEditorBar_).Show(show)); break;
    case cmdViewThemeSwitchBar: packToolbarRow(aui_.GetPane(themeBar_).Show(show)); break;
    default: return;
    }
    // Nothing else could bring a hidden menu bar back.
    if (!IsBarShown(cmdViewMenuBar) &&
        MenuBarMustShow(IsBarShown(cmdViewToolbar) || IsBarShown(cmdViewMapEditorBar) ||
                            IsBarShown(cmdViewThemeSwitchBar),
                        IsBarShown(cmdViewStatusBar)))
        GetMenuBar()->Show(true);
    aui_.Update();
    SendSizeEvent();
}

// wxAUI keeps a docked tool bar's place in its row as a distance in pixels from the row's start,
// and pushes bars apart where they would overlap; a bar hidden or shown in the middle of a row
// would leave a gap or push the next bar on for good. The row's bars keep their order and close
// up from the start instead.
void CMainFrame::packToolbarRow(const wxAuiPaneInfo& changed) {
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

void CMainFrame::fitDocks() {
    fitPending_ = false;
    wxAuiDockInfoArray& docks = aui_.Docks();
    std::vector<frameDock_S> sizes;
    std::vector<wxAuiDockInfo*> fitted;
    const int sash = aui_.GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    const int border = aui_.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    int fixedWidth = 0, fixedHeight = 0;
    for (size_t i = 0; i < docks.GetCount(); ++i) {
        wxAuiDockInfo& d = docks.Item(i);
        if (d.panes.IsEmpty() || d.dock_direction == wxAUI_DOCK_CENTER) continue;
        const bool acrossWidth = d.dock_direction == wxAUI_DOCK_LEFT || d.dock_direction == wxAUI_DOCK_RIGHT;
        if (d.toolbar || d.fixed) {
            (acrossWidth ? fixedWidth : fixedHeight) += d.size;
            continue;
        }
        int least = 0;
        for (size_t p = 0; p < d.panes.GetCount(); ++p) {
            const wxSize m = d.panes.Item(p)->min_size;
            least = std::max(least, acrossWidth ? m.x : m.y);
        }
        (acrossWidth ? fixedWidth : fixedHeight) += sash + 2 * border;
        sizes.push_back({acrossWidth, d.size, least});
        fitted.push_back(&d);
    }
    const wxSize client = GetClientSize();
    if (FitDocksToFrame(sizes, client.x, client.y, fixedWidth, fixedHeight)) {
        for (size_t i = 0; i < fitted.size(); ++i) fitted[i]->size = sizes[i].size;
        aui_.Update();
    }
    // A chevron only where the bar hides tools; with it, the menu of what it hides.
    for (wxAuiToolBar* tb : {mainToolbar_, mapEditorBar_, themeBar_}) {
        const bool hides = !hiddenTools(tb).empty();
        if (hides != tb->GetOverflowVisible()) tb->SetOverflowVisible(hides);
    }
}

wxMenu* CMainFrame::CreateBarsMenu() const {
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

void CMainFrame::fillThemeMenu(wxMenu* menu) const {
    const auto& themes = FrameThemes();
    for (size_t i = 0; i < themes.size(); ++i) menu->AppendRadioItem(cmdThemeFirst + int(i), vuToWxString(themes[i].name));
}

void CMainFrame::showBarsMenu(wxWindow* where) {
    std::unique_ptr<wxMenu> menu(CreateBarsMenu());
    // The menu's commands go to the frame, whichever bar shows it.
    PopupFrameMenu(where, *menu);
}

void CMainFrame::PopupFrameMenu(wxWindow* where, wxMenu& menu) { where->PopupMenu(&menu); }

std::vector<int> CMainFrame::hiddenTools(wxAuiToolBar* bar) const {
    std::vector<int> hidden;
    if (!bar->IsShown()) return hidden;
    // What of the bar the frame shows: the bar may reach past the frame's right edge.
    const int chevron = bar->GetOverflowVisible() ? bar->GetArtProvider()->GetElementSize(wxAUI_TBART_OVERFLOW_SIZE) : 0;
    const int shownRight = std::min(bar->GetClientSize().x - chevron, GetClientSize().x - bar->GetPosition().x);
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
void CMainFrame::showOverflowMenu(wxAuiToolBar* bar) {
    const std::vector<int> hidden = hiddenTools(bar);
    if (hidden.empty()) return;
    std::unique_ptr<wxMenu> menu(BuildDesktopMenu(hidden));
    PopupFrameMenu(bar, *menu);
}

void CMainFrame::SetTheme(int index) {
    if (index < 0 || index >= int(FrameThemes().size())) return;
    theme_ = index;
    applyTheme();
    aui_.Update();
    CRegistry reg(CRegistry::modeCreate);
    if (reg.Open(kCommandProfileKey)) reg[kThemeValue].SetString(FrameThemes()[index].name);
}

void CMainFrame::applyTheme() {
    const frameTheme_S& t = FrameThemes()[theme_];
    auto colour = [](unsigned rgb) { return wxColour((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); };
    auto* art = new wxAuiDefaultDockArt;
    art->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, t.caption == 0   ? wxAUI_GRADIENT_NONE
                                                : t.caption == 1 ? wxAUI_GRADIENT_HORIZONTAL
                                                                 : wxAUI_GRADIENT_VERTICAL);
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, colour(t.activeCaption));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, colour(t.inactiveCaption));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, colour(t.background));
    art->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, colour(t.background));
    art->SetColour(wxAUI_DOCKART_SASH_COLOUR, colour(t.background));
    aui_.SetArtProvider(art);
    for (wxAuiNotebook* book : groups_) {
        if (!book) continue;
        if (t.simpleTabs) book->SetArtProvider(new wxAuiSimpleTabArt);
        else book->SetArtProvider(new wxAuiGenericTabArt);
    }
    if (themeChoice_) themeChoice_->SetSelection(theme_);
    Refresh();
}

void CMainFrame::onToggle(wxCommandEvent& event) {
    const int id = event.GetId();
    if (const std::optional<framePane_E> pane = FramePaneOfCommand(id)) ShowPane(*pane, !IsPaneShown(*pane));
    else ShowBar(id, !IsBarShown(id));
}

void CMainFrame::onUpdateToggle(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    const std::optional<framePane_E> pane = FramePaneOfCommand(id);
    event.Check(pane ? IsPaneShown(*pane) : IsBarShown(id));
}

void CMainFrame::SetZoomLabel(int zoom) { statusBar_->SetZoomLabel(vuToWxString(ZoomLabelText(zoom))); }

void CMainFrame::SetZoomSliderPos(int zoom) { statusBar_->SetSliderPos(SliderPosOfZoom(zoom)); }

void CMainFrame::LoadPropertyStore(objPropertyStore_V* /*store*/) {
    if (auto* pane = dynamic_cast<PropertiesPane_V*>(panes_[paneProperties])) pane->LoadPropertyStore();
}

void CMainFrame::ShowIconManager(IconImageList_C& systemIcons, bool importFirst) {
    if (!doc_ || !poi_) return;
    CIconMgrDlg dlg(this, *doc_, systemIcons, poi_->ProjectIcons(), importFirst);
    dlg.Model().SetProjectIconsChanged([this] { ProjectIconsChanged(); });
    dlg.ShowModal();
}

void CMainFrame::ProjectIconsChanged() {
    if (poi_) poi_->ProjectIconsChanged();
    if (auto* list = static_cast<CSearchFilterDlg*>(panes_[panePOIList])->List()) list->Refresh();
}

iconPictureLookup_F CMainFrame::ProjectIconPictures() {
    return [this](const std::u16string& name) { return poi_ ? poi_->ProjectIcons().GetPicture(name) : wxBitmap(); };
}

void CMainFrame::ShowPropertyPane() { BringPaneIntoView(paneProperties); }

void CMainFrame::BringPaneIntoView(framePane_E pane) {
    const framePaneDef_S& d = FramePaneDef(pane);
    if (!IsPaneShown(pane) ||
        (d.group != groupNone && groups_[d.group]->GetSelection() != groups_[d.group]->GetPageIndex(panes_[pane])))
        ShowPane(pane, true);
}

// The window of a focus stop: the map area, a single pane, or a tab group.
wxWindow* CMainFrame::focusStopWindow(int stop) const {
    switch (stop) {
    case stopMapArea: return mainArea_;
    case stopProjectTree: return panes_[paneProjectTree];
    case stopPOIType: return panes_[panePOIType];
    case stopProperties: return groups_[groupProperties];
    case stopOverview: return panes_[paneOverview];
    case stopPOIList: return groups_[groupPOIList];
    default: return nullptr;
    }
}

void CMainFrame::FocusNextPane(bool forward) {
    std::array<bool, frameFocusStopCount> shown{};
    int current = -1;
    for (int stop = 0; stop < frameFocusStopCount; ++stop) {
        wxWindow* w = focusStopWindow(stop);
        shown[size_t(stop)] = stop == stopMapArea || aui_.GetPane(w).IsShown();
        for (wxWindow* f = wxWindow::FindFocus(); f && current < 0; f = f->GetParent())
            if (f == w) current = stop;
    }
    const int next = NextFocusStop(shown, current, forward);
    if (next < 0) return;
    wxWindow* target = focusStopWindow(next);
    if (auto* book = dynamic_cast<wxAuiNotebook*>(target)) target = book->GetCurrentPage();
    if (target == mainArea_) {
        // The shown map view, when there is one.
        for (wxWindow* child : mainArea_->GetChildren())
            if (child->IsShown() && child->AcceptsFocus()) {
                target = child;
                break;
            }
    }
    if (target) target->SetFocus();
}

CMainFrame* GetMainFrame() { return g_mainFrame; }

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

DocProgress_V* CMainFrame::GetProgressWindow() {
    if (!progress_) progress_ = std::make_unique<CProgressWnd>(this);
    return progress_.get();
}

wxMenuBar* CMainFrame::CreateMenus() {
    wxMenuBar* bar = BuildDesktopMenuBar();
    if (wxMenuItem* themes = bar->FindItem(cmdViewThemeMenu)) fillThemeMenu(themes->GetSubMenu());
    return bar;
}

void CMainFrame::setUpCommands() {
    Bind(wxEVT_MENU, &CMainFrame::onCommand, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateCommand, this);

    router_.SetSource(CommandRouter_C::slotView,
                      [this]() -> cmdTarget_V* { return doc_ ? doc_->GetActiveMapWnd() : nullptr; });
    if (doc_) {
        auto dialogs = std::make_unique<frameDialogs_C>(this, *doc_);
        dialogs->SetPoiEditing(&poi_->Editing());
        dialogs->SetIcons(poi_->DialogIcons());
        poi_->Editing().SetDialogs(dialogs.get());
        dialogs_ = std::move(dialogs);
        docCommands_ = std::make_unique<DocCommandTarget_C>(*doc_);
        router_.SetTarget(CommandRouter_C::slotDocument, docCommands_.get());
    }
    router_.SetTarget(CommandRouter_C::slotFrame, &frameCommands_);
    appTarget_ = std::make_unique<appTarget_C>(appCommands_);
    router_.SetTarget(CommandRouter_C::slotApp, appTarget_.get());

    // The frame's own: the bar and pane toggles and the themes.
    frameCommands_.AddRange(
        cmdViewMenuBar, cmdViewProperties,
        [this](int id) {
            wxCommandEvent event(wxEVT_MENU, id);
            onToggle(event);
        },
        [this](int id, cmdState_S& state) {
            wxUpdateUIEvent event(id);
            onUpdateToggle(event);
            state.checked = event.GetChecked();
        });
    frameCommands_.AddRange(
        cmdThemeFirst, cmdThemeFirst + int(FrameThemes().size()) - 1, [this](int id) { SetTheme(id - cmdThemeFirst); },
        [this](int id, cmdState_S& state) { state.checked = id - cmdThemeFirst == theme_; });
    // The "UI Theme" submenu itself opens whenever there are themes to choose.
    frameCommands_.Add(cmdNextPane, [this] { FocusNextPane(true); });
    frameCommands_.Add(cmdPrevPane, [this] { FocusNextPane(false); });
    frameCommands_.Add(cmdViewThemeMenu, [] {}, [](cmdState_S& state) { state.enabled = !FrameThemes().empty(); });

    appCommands_.Add(cmdAppExit, [this] { Close(); });
    // Through the dialog factory, which hides the map's tip first; a frame without a document
    // has no factory and no map.
    appCommands_.Add(cmdAppAbout, [this] {
        if (dialogs_) dialogs_->ShowAbout();
        else CAboutDlg(this).ShowModal();
    });
    appCommands_.Add(cmdRegressionMenu, [this] { showRegressionMenu(); });
    if (doc_) {
        appCommands_.Add(cmdProjectManager, [this] { dialogs_->ShowProjectManager(); });
        // The hidden command window's test commands.
        appCommands_.AddRange(cmdTest1, cmdTest10, [this](int id) {
            doc_->Prompts().ShowMessage(vuFormat(u"CRegressionCmd::OnTestCmd%d", id - cmdTest1 + 1));
        });
    }
}

void CMainFrame::onCommand(wxCommandEvent& event) {
    if (!router_.Route(event.GetId())) event.Skip();
}

// Every command of the catalogue takes its state from the chain, and one that no target serves
// is disabled; other ids (windows of other kinds) are left to their own handlers.
void CMainFrame::onUpdateCommand(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    const desktopCommand_S* command = FindDesktopCommand(id);
    cmdState_S state;
    const bool served = router_.RouteUpdate(id, state);
    if (!served && !command) {
        event.Skip();
        return;
    }
    event.Enable(state.enabled);
    const bool checkable = command ? command->kind != cmdKind_E::normal && command->kind != cmdKind_E::submenu
                                   : id >= cmdThemeFirst && id <= cmdThemeLast;
    if (checkable) event.Check(state.checked);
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
    SaveLayout();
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
