// The tool bars of the page panes, and the one way the pages open a link outside the program: their pictures (Back, Forward, Home, Refresh, Stop, Go), the
// desktop's own command pictures, compiled in, and the bar's place over the page.
#pragma once

#include <functional>
#include <string_view>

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
// The address of the link under the pointer in the page shows in the first field of the status
// bar of the frame that holds the page, and goes when the pointer leaves the link.
void ShowLinksInStatusBar(wxPageView_C* page);

// What opens a link outside the program (a mail address, an attached file) with the desktop's
// own program for it: wxLaunchDefaultBrowser. Tests put a recorder in its place.
using pagesLauncher_F = std::function<void(std::u16string_view url)>;
pagesLauncher_F& PagesLauncher();
// Opens url with PagesLauncher().
void PagesOpenOutside(std::u16string_view url);
