// Saving and restoring a top window's size, place and maximised state under a settings key and
// entry (WindowPlacement.h gives the rules: small sizes and places off every display are not
// used).
#pragma once

#include <string_view>

class wxTopLevelWindow;

void RestoreWindowPlacement(wxTopLevelWindow* window, std::u16string_view key, std::u16string_view entry);
void SaveWindowPlacement(wxTopLevelWindow* window, std::u16string_view key, std::u16string_view entry);
