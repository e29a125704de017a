// How the text of some field values is read and written (the codes are in
// poipage/POIFieldTypes.h).
//   Checkbox  see poiIsChecked in poipage/POIFieldTypes.h.
//   Text      multi-line text is stored with CR LF line ends (as the handheld and files from
//             Windows hold it) and edited with plain line ends; lone CRs count as line ends.
#pragma once

#include <string>
#include <string_view>

std::u16string poiTextToStored(std::u16string_view edited);
std::u16string poiTextToEdited(std::u16string_view stored);
