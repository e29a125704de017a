// The one conversion between our UTF-16 text and wxString (wxBase only; no GUI header).
#pragma once

#include <string>
#include <string_view>

#include <wx/string.h>

wxString vuToWxString(std::u16string_view text);
std::u16string vuFromWxString(const wxString& text);
