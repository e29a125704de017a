#include "app/desktop/panes/projecttree/CPrjTreeCtrlDlg.h"

#include "app/desktop/logic/LomzoDoc.h"

CPrjTreeCtrlDlg::CPrjTreeCtrlDlg(wxWindow* parent, const paneHost_S& host) : wxPanel(parent, wxID_ANY), host_(host) {
    SetName(FramePaneDef(paneProjectTree).name);
}

void CPrjTreeCtrlDlg::ActivateTreeItem(DocMapView_V* view) {
    if (!view || !host_.doc) return;
    host_.doc->ActivateMapWnd(view);
}
