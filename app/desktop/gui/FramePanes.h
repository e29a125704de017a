// The contents of the main frame's seven panes, made by one factory. Each pane's window comes
// from its own folder under app/desktop/panes; a pane whose real window is not built yet is an
// empty panel of the class the frame expects, so the frame's layout, its saved state and the
// toggles are already those of the finished program.
#pragma once

#include <array>
#include <optional>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/logic/FrameLayout.h"
#include "app/desktop/panes/overview/OverviewWnd.h"
#include "app/desktop/panes/pages/CExplorerDlg.h"
#include "app/desktop/panes/pages/CPOIInfoWebDlg.h"
#include "app/desktop/panes/poilist/CSearchFilterDlg.h"
#include "app/desktop/panes/projecttree/CPrjTreeCtrlDlg.h"
#include "app/desktop/panes/properties/CPropGridDlg.h"
#include "app/desktop/panes/typetree/CPOITypeTreeCtrlDlg.h"

class wxWindow;

using framePaneWindows_T = std::array<wxWindow*, framePaneCount>;

// The content window of a pane, a child of parent (the frame, or a group's notebook).
wxWindow* CreateFramePane(framePane_E pane, wxWindow* parent, const paneHost_S& host);
// The windows made by CreateFramePane become the document's panes.
void ConnectFramePanes(const framePaneWindows_T& windows, DocPanes_C& panes);
// The pane whose window is w; nullopt for a window of no pane.
std::optional<framePane_E> FramePaneOfWindow(const framePaneWindows_T& windows, const wxWindow* w);
