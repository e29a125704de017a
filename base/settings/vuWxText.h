// The one conversion between our UTF-16 text and wxString (wxBase only; no GUI header).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <wx/string.h>

// The stand-in for a byte that is not text: the settings file's reader (Registry.cpp) reads
// such a byte as vuWxByteStandIn + byte and its writer writes that character back as the byte.
inline constexpr uint32_t vuWxByteStandIn = 0x100000;

wxString vuToWxString(std::u16string_view text);
std::u16string vuFromWxString(const wxString& text);
