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

// The window of a focus stop: the map area, a single pane, or a tab group.
wxWindow* focusStopWindow(const CMainFrame& frame, int stop) {
    switch (stop) {
    case stopMapArea: return frame.GetMainArea();
    case stopProjectTree: return frame.GetPane(paneProjectTree);
    case stopPOIType: return frame.GetPane(panePOIType);
    case stopProperties: return frame.GetGroup(groupProperties);
    case stopOverview: return frame.GetPane(paneOverview);
    case stopPOIList: return frame.GetGroup(groupPOIList);
    default: return nullptr;
    }
}

}  // namespace

CMainFrame::CMainFrame(CLomzoDoc* doc) : wxFrame(nullptr, wxID_ANY, "Untitled - Ravlet"), doc_(doc) {
    SetName("CMainFrame");
    if (!g_mainFrame) g_mainFrame = this;
    SetIcons(DesktopProgramIcons());
    SetMenuBar(bars_.CreateMenuBar());
    SetMinClientSize(FromDIP(wxSize(480, 320)));
    SetClientSize(FromDIP(wxSize(1024, 700)));

    aui_.SetManagedWindow(this);
    // The POI List group's first height (250 pixels) is more than wxAUI's usual limit of 30 % of
    // the frame's height at the frame's first size; docks may take up to half of it.
    aui_.SetDockSizeConstraint(0.3, 0.5);
    mainArea_ = new wxPanel(this, wxID_ANY);
    mainArea_->SetName("MainArea");
    aui_.AddPane(mainArea_, wxAuiPaneInfo().Name(kMapAreaName).CenterPane().PaneBorder(false));
    bars_.Create(doc_);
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
    docks_.Load();

    SetAcceleratorTable(BuildDesktopAccelerators());
    setUpCommands();
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::onClose, this);
    // A right click on the frame's own area (between and around the docks, the captions) or on
    // the empty map area offers the bars' menu too: with the menu bar hidden it is the way back.
    // Context menus of the panes' own windows pass by.
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        if (event.GetEventObject() == this || event.GetEventObject() == mainArea_) bars_.ShowBarsMenu(this);
        else event.Skip();
    });
    // A frame made small (or restored small) leaves the map area its share: the docks give way,
    // after wxAUI has laid the panes out for the new size.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (fitPending_) return;
        fitPending_ = true;
        CallAfter([this] {
            fitPending_ = false;
            docks_.FitToFrame();
        });
    });
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CMainFrame::onDropFiles, this);
    if (doc_) {
        doc_->SetFrame(this);
        ConnectFramePanes(panes_, doc_->Panes());
        doc_->Panes().SetStatus(bars_.StatusBar());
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
            docks_.RefreshGroupCaption(group);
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

void CMainFrame::SaveLayout() { docks_.Save(); }

void CMainFrame::ActivateFrame() {
    if (!placementApplied_) {
        placementApplied_ = true;
        RestoreWindowPlacement(this, kFrameProfileKey, kPlacementValue);
    }
    Show();
    Raise();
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
    docks_.RefreshGroupCaption(d.group);
    aui_.Update();
}

void CMainFrame::PopupFrameMenu(wxWindow* where, wxMenu& menu) { where->PopupMenu(&menu); }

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
    if (bars_.ThemeChoice()) bars_.ThemeChoice()->SetSelection(theme_);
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

void CMainFrame::SetZoomLabel(int zoom) { GetZoomStatusBar()->SetZoomLabel(vuToWxString(ZoomLabelText(zoom))); }

void CMainFrame::SetZoomSliderPos(int zoom) { GetZoomStatusBar()->SetSliderPos(SliderPosOfZoom(zoom)); }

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

void CMainFrame::FocusNextPane(bool forward) {
    std::array<bool, frameFocusStopCount> shown{};
    int current = -1;
    for (int stop = 0; stop < frameFocusStopCount; ++stop) {
        wxWindow* w = focusStopWindow(*this, stop);
        shown[size_t(stop)] = stop == stopMapArea || aui_.GetPane(w).IsShown();
        for (wxWindow* f = wxWindow::FindFocus(); f && current < 0; f = f->GetParent())
            if (f == w) current = stop;
    }
    const int next = NextFocusStop(shown, current, forward);
    if (next < 0) return;
    wxWindow* target = focusStopWindow(*this, next);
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
