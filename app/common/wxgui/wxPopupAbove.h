// A pop-up menu that opens upward: its bottom edge at the point, as a handheld places its
// tap-and-hold menus and the command bar's menu, so that near the bottom of the screen (and
// from the command bar always) it stays on screen. wx places a menu's top-left corner at the
// point; GTK itself places a menu by a rectangle and the gravities of both.
#pragma once

#include <wx/gdicmn.h>

class wxMenu;
class wxWindow;

// Shows menu with its bottom-left corner at the client point of window and returns once it is
// closed; its commands go to window as PopupMenu's do. Where GTK's placement cannot be reached,
// PopupMenu at the point.
void wxPopupMenuAbove(wxWindow* window, wxMenu& menu, wxPoint client);
