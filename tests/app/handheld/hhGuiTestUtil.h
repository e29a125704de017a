// What the handheld's GUI tests share: letting the toolkit catch up, a window's picture as
// shown (written to RAVLET_SCREENSHOT_DIR when it is set), and a button's click as an event.
#pragma once

#include <stdlib.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <string>

namespace hhguitest {

inline void settle() {
    for (int i = 0; i < 5; ++i) wxYield();
}

// Until the screen shows what was drawn: GTK paints on its frame clock, not at once.
inline void settlePaint() {
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(20);
    }
}

// A window's client area as shown, its children included (X copies them with the window).
inline wxImage grab(wxWindow* window) {
    window->Refresh();
    window->Update();
    settlePaint();
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC client(window);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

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
