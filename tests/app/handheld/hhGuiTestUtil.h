// What the handheld's GUI tests share: letting the toolkit catch up, a window's picture as
// shown (written to RAVLET_SCREENSHOT_DIR when it is set), and a button's click as an event.
#pragma once

#include <stdlib.h>

#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <string>

#include "tests/support/wxGrab.h"

namespace hhguitest {

inline void settle() {
    for (int i = 0; i < 5; ++i) wxYield();
}

using wxtest::grab;
using wxtest::settlePaint;

// A window's picture, written when RAVLET_SCREENSHOT_DIR is set.
inline void screenshot(wxWindow* window, const std::string& name) {
    const char* dir = std::getenv("RAVLET_SCREENSHOT_DIR");
    if (!dir) return;
    grab(window).SaveFile(wxString::FromUTF8(std::string(dir) + "/" + name + ".png"), wxBITMAP_TYPE_PNG);
}

// A window as the screen shows it, written when RAVLET_SCREENSHOT_DIR is set: read from the
// X server's screen, since a web view does not copy through a device context.
inline void screenshotScreen(wxWindow* window, const std::string& name) {
    const char* dir = std::getenv("RAVLET_SCREENSHOT_DIR");
    if (!dir) return;
    window->Refresh();
    window->Update();
    settlePaint();
    const wxRect r = window->GetScreenRect();
    const std::string crop = std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
                             "+" + std::to_string(r.y);
    const std::string path = std::string(dir) + "/" + name + ".png";
    // Arguments as they are, whatever the path holds; NODISABLE keeps the windows as shown.
    const char* const argv[] = {"import", "-window", "root", "-crop", crop.c_str(), "+repage", path.c_str(), nullptr};
    wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE);
}

inline void click(wxWindow* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

}  // namespace hhguitest
