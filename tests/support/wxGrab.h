// A window's picture as the screen shows it, for the GUI tests.
#pragma once

#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "tests/support/screenPicture.h"

namespace wxtest {

// Until the screen shows what was drawn: GTK paints on its frame clock, not at once.
inline void settlePaint() {
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(20);
    }
}

// The window's client area after it was redrawn, its children included (X copies them with
// the window). A web view's area comes out blank.
inline wxImage grab(wxWindow* window) {
    window->Refresh();
    window->Update();
    settlePaint();
    return copyClientArea(window);
}

}  // namespace wxtest
