// The desktop program's own settings: the workspace folder and the three view options, kept in
// the settings file (ravlet.conf) under the options key.
#pragma once

#include <string_view>

#include "base/settings/Registry.h"
#include "app/desktop/logic/ViewOptions.h"
#include "base/vusys/vuWString.h"

inline constexpr char16_t kOptionsRegistryKey[] = u"Software\\Brenwick Applications\\Ravlet\\OptionsSetting";
inline constexpr char16_t kWorkspaceLocationValue[] = u"Workspace_Location";
inline constexpr char16_t kShowCalibPointValue[] = u"AppViewOptions_ShowCalibPoint";
inline constexpr char16_t kShowExternalPOIValue[] = u"AppViewOptions_ShowExternalPOI";
inline constexpr char16_t kShowPOIInfoTipValue[] = u"AppViewOptions_ShowPOIInfoTip";

// The text of "Workspace_Location"; empty when absent.
vuWString_C GetWorkspaceLocation();
// Writes it, making the key when missing. False when it could not be written.
bool SetWorkspaceLocation(std::u16string_view folder);

// A stored option as a flag: the value read as a decimal integer of 32 bits, signed or not
// (CRegEntry::GetNumber), true when it is not 0. No value, or a text that is no such number,
// gives false.
bool RegEntryToBool(CRegEntry& entry);


// Each option that is stored replaces the member; missing ones keep theirs.
void LoadViewOptions(ViewOptions_S& options);
// Writes the three as "0" or "1". False when any could not be written.
bool SaveViewOptions(const ViewOptions_S& options);
