#include "app/desktop/panes/properties/CPropGridDlg.h"

CPropGridDlg::CPropGridDlg(wxWindow* parent, const paneHost_S& host) : wxPanel(parent, wxID_ANY), host_(host) {
    SetName(FramePaneDef(paneProperties).name);
}

void CPropGridDlg::LoadPropertyStore() {
    if (host_.bringIntoView) host_.bringIntoView(paneProperties);
}
