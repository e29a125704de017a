// What the handheld's GUI tests share: letting the toolkit catch up, a window's picture as
// shown (written to RAVLET_SCREENSHOT_DIR when it is set), and a button's click as an event.
#pragma once

#include <stdlib.h>

#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <string>

#include "tests/support/screenPicture.h"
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
    writeScreenPicture(window, std::string(dir) + "/" + name + ".png");
}

inline void click(wxWindow* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

}  // namespace hhguitest
