// The browser pane: a panel placed by the main frame; the POI pages' interface is the POI
// Information pane's (CPOIInfoWebDlg) for now.
#pragma once

#include <wx/panel.h>

#include "app/desktop/logic/DocPanes.h"

class CExplorerDlg : public wxPanel {
public:
    CExplorerDlg(wxWindow* parent, const paneHost_S& host);

private:
    paneHost_S host_;
};
