#include "app/desktop/panes/pages/CExplorerDlg.h"

CExplorerDlg::CExplorerDlg(wxWindow* parent, const paneHost_S& host) : wxPanel(parent, wxID_ANY), host_(host) {
    SetName(FramePaneDef(paneBrowser).name);
}
