#include "app/desktop/panes/poilist/CSearchFilterDlg.h"

CSearchFilterDlg::CSearchFilterDlg(wxWindow* parent, const paneHost_S& host) : wxPanel(parent, wxID_ANY), host_(host) {
    SetName(FramePaneDef(panePOIList).name);
}
