// How the text of some field values is read and written (the codes are in
// poipage/POIFieldTypes.h).
//   Checkbox  stores "1" checked and "0" not; any text but "" and "0" reads as checked.
//   Text      multi-line text is stored with CR LF line ends (as the handheld and files from
//             Windows hold it) and edited with plain line ends; lone CRs count as line ends.
#pragma once

#include <string>
#include <string_view>

inline bool poiIsChecked(std::u16string_view stored) { return !stored.empty() && stored != u"0"; }
inline const char16_t* poiCheckedText(bool checked) { return checked ? u"1" : u"0"; }

std::u16string poiTextToStored(std::u16string_view edited);
std::u16string poiTextToEdited(std::u16string_view stored);
