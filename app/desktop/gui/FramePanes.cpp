/*
 * Maps each of the frame's panes to its content window and back. CreateFramePane builds one pane's
 * window, and ConnectFramePanes hands the built windows to the document's panes by their concrete
 * classes. FramePaneOfWindow finds the pane of a window by its slot in the array, which is indexed
 * by framePane_E.
 */
#include "app/desktop/gui/FramePanes.h"

wxWindow* CreateFramePane(framePane_E pane, wxWindow* parent, const paneHost_S& host) {
    switch (pane) {
    case paneProjectTree: return new CPrjTreeCtrlDlg(parent, host);
    case panePOIType: return new CPOITypeTreeCtrlDlg(parent, host);
    case paneBrowser: return new CExplorerDlg(parent, host);
    case panePOIList: return new CSearchFilterDlg(parent, host);
    case panePOIInfo: return new CPOIInfoWebDlg(parent, host);
    case paneProperties: return new CPropGridDlg(parent, host);
    case paneOverview: return new OverviewWnd_C(parent, host);
    // framePaneCount names no pane, so it and any value outside the enum give nullptr.
    case framePaneCount: break;
    }
    return nullptr;
}

void ConnectFramePanes(const framePaneWindows_T& windows, DocPanes_C& panes) {
    // dynamic_cast gives null for an empty slot or a window of another class.
    panes.SetProjectTree(dynamic_cast<CPrjTreeCtrlDlg*>(windows[paneProjectTree]));
    panes.SetTypeTree(dynamic_cast<CPOITypeTreeCtrlDlg*>(windows[panePOIType]));
    panes.SetProperties(dynamic_cast<CPropGridDlg*>(windows[paneProperties]));
    panes.SetPoiList(dynamic_cast<CSearchFilterDlg*>(windows[panePOIList]));
    panes.SetPages(dynamic_cast<CPOIInfoWebDlg*>(windows[panePOIInfo]));
    panes.SetOverview(dynamic_cast<OverviewWnd_C*>(windows[paneOverview]));
}

std::optional<framePane_E> FramePaneOfWindow(const framePaneWindows_T& windows, const wxWindow* w) {
    for (size_t i = 0; i < windows.size(); ++i)
        if (w && windows[i] == w) return framePane_E(i);
    return std::nullopt;
}
