// Events sent to a window as a user's hand would make them: a mouse event at a client point, a
// menu or tool command.
#pragma once

#include <wx/event.h>
#include <wx/window.h>

namespace wxtest {

// A mouse event at a client point, with the left button held for a press, or when asked (a drag).
inline void mouse(wxWindow* window, wxEventType type, wxPoint at, bool leftHeld = false) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(window);
    event.m_leftDown = type == wxEVT_LEFT_DOWN || leftHeld;
    window->ProcessWindowEvent(event);
}

// A command (wxEVT_MENU, wxEVT_TOOL) as if it came from window.
inline void command(wxWindow* window, wxEventType type, int id) {
    wxCommandEvent event(type, id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

}  // namespace wxtest
