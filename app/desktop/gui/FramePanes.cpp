#include "app/desktop/gui/FramePanes.h"

framePane_C::framePane_C(wxWindow* parent, framePane_E pane) : wxPanel(parent, wxID_ANY), pane_(pane) {
    SetName(FramePaneDef(pane).name);
}

wxWindow* CreateFramePane(framePane_E pane, wxWindow* parent) {
    switch (pane) {
    case paneProjectTree: return new CPrjTreeCtrlDlg(parent);
    case panePOIType: return new CPOITypeTreeCtrlDlg(parent);
    case paneBrowser: return new CExplorerDlg(parent);
    case panePOIList: return new CSearchFilterDlg(parent);
    case panePOIInfo: return new CPOIInfoWebDlg(parent);
    case paneProperties: return new CPropGridDlg(parent);
    case paneOverview: return new OverviewWnd_C(parent);
    case framePaneCount: break;
    }
    return nullptr;
}
