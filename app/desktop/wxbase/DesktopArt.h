// The desktop program's pictures (PNG files under res/desktop, compiled in).
#pragma once

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

// The program icon at one of 16, 32, 48, 64, 128, 256 pixels (the nearest larger size).
wxBitmap DesktopProgramIcon(int size);
// Every size, for the main window.
wxIconBundle DesktopProgramIcons();
// A picture by file name ("ravlet-32.png"); an empty bitmap when there is none.
wxBitmap DesktopPicture(const char* fileName);
