// The contents of the main frame's seven panes, made by one factory. A pane whose own window is
// not built yet is an empty panel of the class the frame expects, so the frame's layout, its
// saved state and the toggles are already those of the finished program.
#pragma once

#include <wx/panel.h>

#include "app/desktop/logic/FrameLayout.h"

class framePane_C : public wxPanel {
public:
    framePane_C(wxWindow* parent, framePane_E pane);
    framePane_E Pane() const { return pane_; }

private:
    framePane_E pane_;
};

class CPrjTreeCtrlDlg : public framePane_C {
public:
    explicit CPrjTreeCtrlDlg(wxWindow* parent) : framePane_C(parent, paneProjectTree) {}
};

class CPOITypeTreeCtrlDlg : public framePane_C {
public:
    explicit CPOITypeTreeCtrlDlg(wxWindow* parent) : framePane_C(parent, panePOIType) {}
};

class CExplorerDlg : public framePane_C {
public:
    explicit CExplorerDlg(wxWindow* parent) : framePane_C(parent, paneBrowser) {}
};

class CSearchFilterDlg : public framePane_C {
public:
    explicit CSearchFilterDlg(wxWindow* parent) : framePane_C(parent, panePOIList) {}
};

class CPOIInfoWebDlg : public framePane_C {
public:
    explicit CPOIInfoWebDlg(wxWindow* parent) : framePane_C(parent, panePOIInfo) {}
};

class CPropGridDlg : public framePane_C {
public:
    explicit CPropGridDlg(wxWindow* parent) : framePane_C(parent, paneProperties) {}
};

class OverviewWnd_C : public framePane_C {
public:
    explicit OverviewWnd_C(wxWindow* parent) : framePane_C(parent, paneOverview) {}
};

// The content window of a pane, a child of parent (the frame, or a group's notebook).
wxWindow* CreateFramePane(framePane_E pane, wxWindow* parent);
