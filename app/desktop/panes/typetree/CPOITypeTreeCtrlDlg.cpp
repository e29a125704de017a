#include "app/desktop/panes/typetree/CPOITypeTreeCtrlDlg.h"

CPOITypeTreeCtrlDlg::CPOITypeTreeCtrlDlg(wxWindow* parent, const paneHost_S& host) : wxPanel(parent, wxID_ANY), host_(host) {
    SetName(FramePaneDef(panePOIType).name);
}
