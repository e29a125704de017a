/*
 * Reads and writes the frame's layout through the settings registry. Load and Save share the three
 * values and the profile key.
 */
#include "app/desktop/gui/FrameDocks.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/menu.h>

#include "app/common/wxgui/wxPlacement.h"
#include "app/desktop/gui/FrameBars.h"
#include "app/desktop/gui/FramePanes.h"
#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/gui/StatusBar.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "base/settings/Registry.h"
#include "base/settings/vuWxText.h"

namespace {

// This returns empty both when the profile key cannot be opened and when the value is absent, so
// callers cannot tell those two cases apart.
wxString layoutValue(std::u16string_view value) {
    CRegistry reg;
    if (!reg.Open(kFrameProfileKey)) return {};
    CRegEntry& entry = reg[value];
    return entry.HasValue() ? vuToWxString(entry.GetString().Str()) : wxString();
}

}  // namespace

void frameDocks_C::Load() {
    const wxString perspective = layoutValue(kBarLayoutValue);
    // With no saved perspective, the layout built at startup stays as it is.
    if (perspective.empty()) return;
    const std::optional<frameTabs_T> tabs = ParseFrameTabs(vuFromWxString(layoutValue(kTabGroupsValue)));
    const std::optional<frameFixedBars_S> bars = ParseFixedBars(vuFromWxString(layoutValue(kFixedBarsValue)));
    // Each check runs before anything is applied, so a failed parse leaves the current layout
    // fully intact.
    if (!tabs || !bars || !FrameLayoutUsable(vuFromWxString(perspective), FrameLayoutNames())) return;
    // Captions stay the program's own; the saved text only places and sizes.
    if (!aui_.LoadPerspective(perspective, false)) return;
    for (const frameGroupDef_S& g : FrameGroupTable()) {
        wxAuiNotebook* book = groups_[g.group];
        while (book->GetPageCount() > 0) book->RemovePage(0);
        for (framePane_E p : (*tabs)[g.group]) book->AddPage(panes_[p], vuToWxString(FramePaneDef(p).title));
        // A group's own pane that the saved tabs leave out is hidden.
        for (framePane_E p : {g.first, g.second})
            if (book->GetPageIndex(panes_[p]) == wxNOT_FOUND) panes_[p]->Hide();
        // A group left with no pages has its dock hidden as well.
        if (book->GetPageCount() == 0) aui_.GetPane(book).Hide();
    }
    // The bars keep the size of their tools now, not of the tools they had when saved.
    bars_.KeepToolSizes();
    for (const framePaneDef_S& d : FramePaneTable())
        if (d.group == groupNone) aui_.GetPane(panes_[d.pane]).Caption(vuToWxString(d.title));
    for (const frameGroupDef_S& g : FrameGroupTable()) RefreshGroupCaption(g.group);
    frame_.GetMenuBar()->Show(bars->menuBar);
    bars_.StatusBar()->Show(bars->statusBar);
    // This is the same rule frameBars_C::Show keeps: the menu bar comes back when MenuBarMustShow
    // asks for it, given the shown tool bars and the status bar.
    if (!bars->menuBar && MenuBarMustShow(bars_.IsShown(cmdViewToolbar) || bars_.IsShown(cmdViewMapEditorBar) ||
                                              bars_.IsShown(cmdViewThemeSwitchBar),
                                          bars->statusBar))
        frame_.GetMenuBar()->Show(true);
    aui_.Update();
    frame_.SendSizeEvent();
}

void frameDocks_C::Save() {
    frameTabs_T tabs;
    for (const frameGroupDef_S& g : FrameGroupTable()) {
        wxAuiNotebook* book = groups_[g.group];
        // Tabs are recorded in page order; a page that FramePaneOfWindow does not recognise is
        // skipped.
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            if (const std::optional<framePane_E> pane = FramePaneOfWindow(panes_, book->GetPage(i)))
                tabs[g.group].push_back(*pane);
    }
    // modeCreate lets the key be made when it is absent. If the key still cannot be opened, no
    // layout values are written, but the placement is saved all the same.
    CRegistry reg(CRegistry::modeCreate);
    if (reg.Open(kFrameProfileKey)) {
        reg[kBarLayoutValue].SetString(vuFromWxString(aui_.SavePerspective()));
        reg[kTabGroupsValue].SetString(FormatFrameTabs(tabs));
        reg[kFixedBarsValue].SetString(FormatFixedBars({bars_.IsShown(cmdViewMenuBar), bars_.IsShown(cmdViewStatusBar)}));
    }
    SaveWindowPlacement(&frame_, kFrameProfileKey, kPlacementValue);
}

void frameDocks_C::FitToFrame() {
    wxAuiDockInfoArray& docks = aui_.Docks();
    std::vector<frameDock_S> sizes;
    std::vector<wxAuiDockInfo*> fitted;
    const int sash = aui_.GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    const int border = aui_.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    int fixedWidth = 0, fixedHeight = 0;
    for (size_t i = 0; i < docks.GetCount(); ++i) {
        wxAuiDockInfo& d = docks.Item(i);
        // Empty docks and the centre dock are never resized.
        if (d.panes.IsEmpty() || d.dock_direction == wxAUI_DOCK_CENTER) continue;
        const bool acrossWidth = d.dock_direction == wxAUI_DOCK_LEFT || d.dock_direction == wxAUI_DOCK_RIGHT;
        // Tool bars and fixed docks keep their size and only count toward the space that is not
        // fitted.
        if (d.toolbar || d.fixed) {
            (acrossWidth ? fixedWidth : fixedHeight) += d.size;
            continue;
        }
        // least is the largest minimum size among the dock's panes along its sizing axis. For
        // example, a left dock whose panes need 120 and 200 pixels gets a least of 200.
        int least = 0;
        for (size_t p = 0; p < d.panes.GetCount(); ++p) {
            const wxSize m = d.panes.Item(p)->min_size;
            least = std::max(least, acrossWidth ? m.x : m.y);
        }
        (acrossWidth ? fixedWidth : fixedHeight) += sash + 2 * border;
        sizes.push_back({acrossWidth, d.size, least});
        fitted.push_back(&d);
    }
    const wxSize client = frame_.GetClientSize();
    if (FitDocksToFrame(sizes, client.x, client.y, fixedWidth, fixedHeight)) {
        // sizes and fitted were filled in the same order, so index i refers to the same dock in
        // both.
        for (size_t i = 0; i < fitted.size(); ++i) fitted[i]->size = sizes[i].size;
        aui_.Update();
    }
    // A chevron only where the bar hides tools; with it, the menu of what it hides.
    bars_.UpdateChevrons();
}

void frameDocks_C::RefreshGroupCaption(frameGroup_E group) {
    wxAuiNotebook* book = groups_[group];
    // GetSelection gives -1 when the book has no page; the caption then falls back to the group's
    // first pane's title.
    const int sel = book->GetSelection();
    const wxString caption = sel >= 0 ? book->GetPageText(sel)
                                      : vuToWxString(FramePaneDef(FrameGroupTable()[group].first).title);
    wxAuiPaneInfo& info = aui_.GetPane(book);
    // The manager is updated only when the caption really changes.
    if (info.IsOk() && info.caption != caption) {
        info.Caption(caption);
        aui_.Update();
    }
}
