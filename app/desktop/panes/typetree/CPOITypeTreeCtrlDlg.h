// The POI Type pane: a panel placed by the main frame, which the program's logic reaches through
// TypeTreePane_V.
#pragma once

#include <wx/panel.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/typetree/TypeTreePane.h"

class CPOITypeTreeCtrlDlg : public wxPanel, public TypeTreePane_V {
public:
    CPOITypeTreeCtrlDlg(wxWindow* parent, const paneHost_S& host);

private:
    paneHost_S host_;
};
