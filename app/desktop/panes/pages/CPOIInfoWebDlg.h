// The POI Information pane (and, for now, the POI pages' whole interface): a panel placed by the main frame, which the program's logic reaches through
// PoiPagesPane_V.
#pragma once

#include <wx/panel.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/pages/PoiPagesPane.h"

class CPOIInfoWebDlg : public wxPanel, public PoiPagesPane_V {
public:
    CPOIInfoWebDlg(wxWindow* parent, const paneHost_S& host);

private:
    paneHost_S host_;
};
