// The tool pictures of the page panes (Back, Forward, Home, Refresh, Stop, Go), the desktop's
// own command pictures, compiled in.
#pragma once

#include <wx/bmpbndl.h>

// name: "back", "forward", "home", "refresh", "stop" or "go"; an empty bundle for another.
wxBitmapBundle PagesToolPicture(const char* name);
