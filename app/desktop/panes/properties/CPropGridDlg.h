// The Properties pane: a panel placed by the main frame, which the program's logic reaches through
// PropertiesPane_V.
#pragma once

#include <wx/panel.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/properties/PropertiesPane.h"

class CPropGridDlg : public wxPanel, public PropertiesPane_V {
public:
    CPropGridDlg(wxWindow* parent, const paneHost_S& host);

    // The grid shows the store once the pane has one; until then the pane is only brought into
    // view.
    void LoadPropertyStore() override;

private:
    paneHost_S host_;
};
