// The one way tests turn store texts into UTF-8 for comparisons and failure messages.
#pragma once

#include <string>
#include <string_view>

#include "base/vusys/vuText.h"

inline std::string u8(std::u16string_view text) { return vuUtf16ToUtf8(text); }
// A null text prints as "<none>", so a failure tells null and empty apart.
inline std::string u8(const char16_t* text) { return text ? vuUtf16ToUtf8(text) : std::string("<none>"); }
