// What a shown window looks like on screen, for tests and pictures: its client area copied
// through a device context (children included: X copies them with the window; web views come out
// blank), or its rectangle read from the X server's screen (web views included).
#pragma once

#include <string>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

// The client area as last painted (paint and settle the window first).
inline wxImage copyClientArea(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC client(window);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The window's screen rectangle written as a PNG at path by imagemagick's import; true when it
// was written. The window should be painted first.
inline bool writeScreenPicture(wxWindow* window, const std::string& path) {
    const wxRect r = window->GetScreenRect();
    const std::string crop = std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
                             "+" + std::to_string(r.y);
    // Arguments as they are, whatever the path holds; NODISABLE keeps the windows as shown.
    const char* const argv[] = {"import", "-window", "root", "-crop", crop.c_str(), "+repage", path.c_str(), nullptr};
    return wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE) == 0;
}
