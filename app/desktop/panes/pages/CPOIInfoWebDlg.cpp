#include "app/desktop/panes/pages/CPOIInfoWebDlg.h"

CPOIInfoWebDlg::CPOIInfoWebDlg(wxWindow* parent, const paneHost_S& host) : wxPanel(parent, wxID_ANY), host_(host) {
    SetName(FramePaneDef(panePOIInfo).name);
}
