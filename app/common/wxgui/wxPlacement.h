// Saving and restoring a top window's place, size and maximised state under a settings key and
// entry (WindowPlacement.h gives the rules: small sizes and places off every display are not
// used). The place is the window's outer top-left corner; the size is its client area's, which
// the window system gives back exactly (an outer size would carry the frame border's estimate).
#pragma once

#include <string_view>

class wxTopLevelWindow;

// Puts back what is stored: the client size unless under the window's minimum, the place unless
// off every display, then maximises when it was. False when no place was put back (nothing
// stored, or the place lies off every display).
bool RestoreWindowPlacement(wxTopLevelWindow* window, std::u16string_view key, std::u16string_view entry);
void SaveWindowPlacement(wxTopLevelWindow* window, std::u16string_view key, std::u16string_view entry);
