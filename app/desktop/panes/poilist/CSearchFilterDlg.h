// The POI List pane: a panel placed by the main frame, which the program's logic reaches through
// PoiListPane_V.
#pragma once

#include <wx/panel.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/poilist/PoiListPane.h"

class CSearchFilterDlg : public wxPanel, public PoiListPane_V {
public:
    CSearchFilterDlg(wxWindow* parent, const paneHost_S& host);

private:
    paneHost_S host_;
};
