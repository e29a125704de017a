// The tool bars of the page panes: their pictures (Back, Forward, Home, Refresh, Stop, Go), the
// desktop's own command pictures, compiled in, and the bar's place over the page.
#pragma once

#include <wx/bmpbndl.h>

class wxPageView_C;
class wxToolBar;
class wxWindow;

// name: "back", "forward", "home", "refresh", "stop" or "go"; an empty bundle for another.
wxBitmapBundle PagesToolPicture(const char* name);

// Lays out a pane as its tool bar over its page and lets the bar's Back and Forward tools follow
// the page's history. The bar and the page are children of the pane.
void StackToolsOverPage(wxWindow* pane, wxToolBar* tools, wxPageView_C* page);
// The bar's Back and Forward tools go back and forth in the page's history, enabled as it allows.
void BindHistoryTools(wxToolBar* tools, wxPageView_C* page);
