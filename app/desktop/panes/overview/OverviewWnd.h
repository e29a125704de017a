// The Overview pane: a panel placed by the main frame, which the program's logic reaches through
// OverviewPane_V.
#pragma once

#include <wx/panel.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/overview/OverviewPane.h"

class OverviewWnd_C : public wxPanel, public OverviewPane_V {
public:
    OverviewWnd_C(wxWindow* parent, const paneHost_S& host);

private:
    paneHost_S host_;
};
