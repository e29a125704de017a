// The Project Tree pane: a panel placed by the main frame, which the program's logic reaches through
// ProjectTreePane_V.
#pragma once

#include <wx/panel.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/projecttree/ProjectTreePane.h"

class CPrjTreeCtrlDlg : public wxPanel, public ProjectTreePane_V {
public:
    CPrjTreeCtrlDlg(wxWindow* parent, const paneHost_S& host);

    // The user chose the item of view (null: the root or an item without a view, which changes
    // nothing): the document shows the view, and the zoom controls follow it.
    void ActivateTreeItem(DocMapView_V* view);

private:
    paneHost_S host_;
};
