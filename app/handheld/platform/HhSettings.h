// The handheld's settings: the values the device kept under the registry key
// "Software\Brenwick\Ravlet", here in the handheld's own file (Registry.h: handheld.conf).
//
//   value        kept as                         meaning
//   "Workspace"  text, folder without final "/"  the workspace folder; missing: discovery
//   "Overview"   decimal number                  overview while dragging: 0 off, else on; missing: on
//
// Every read and write opens the key afresh, with create semantics, and each write reaches
// the file at once. A value that is not of the expected kind (a number that is not all
// decimal digits, or does not fit 32 bits) counts as missing. Writes that fail are reported
// by the return value; callers of the program ignore them, as the device did.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/vusys/vuWString.h"

inline constexpr char16_t hhSettingsKey[] = u"Software\\Brenwick\\Ravlet";
inline constexpr char16_t hhWorkspaceValue[] = u"Workspace";
inline constexpr char16_t hhOverviewValue[] = u"Overview";

class HhSettings_C {
public:
    // The text of the value; empty when it is missing.
    static vuWString_C ReadRegString(std::u16string_view name);
    static bool WriteRegString(std::u16string_view name, std::u16string_view text);
    // True when the value is present and not zero, false when present and zero, def when
    // missing or not a 32-bit number (CRegEntry::GetNumber).
    static bool ReadRegDword(std::u16string_view name, bool def);
    static bool WriteRegDword(std::u16string_view name, uint32_t value);
};
