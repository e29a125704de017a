#include "app/desktop/panes/overview/OverviewWnd.h"

OverviewWnd_C::OverviewWnd_C(wxWindow* parent, const paneHost_S& host) : wxPanel(parent, wxID_ANY), host_(host) {
    SetName(FramePaneDef(paneOverview).name);
}
