/*
 * Reads and writes the desktop options under kOptionsRegistryKey through CRegistry. Readers open
 * without create mode, so a missing key leaves defaults, while writers open with modeCreate. The
 * view options go through one table pairing a value name with a member pointer, so load and save
 * always cover the same three flags.
 */
#include "app/desktop/logic/DesktopSettings.h"

#include <cstdint>

vuWString_C GetWorkspaceLocation() {
    CRegistry reg;
    if (!reg.Open(kOptionsRegistryKey)) return vuWString_C();
    return reg[kWorkspaceLocationValue].GetString();
}

bool SetWorkspaceLocation(std::u16string_view folder) {
    CRegistry reg(CRegistry::modeCreate);
    return reg.Open(kOptionsRegistryKey) && reg[kWorkspaceLocationValue].SetString(folder);
}

bool RegEntryToBool(CRegEntry& entry) {
    // The 0 is passed as the fallback, and the bounds span every signed and unsigned 32-bit value.
    return entry.GetNumber(0, INT32_MIN, UINT32_MAX) != 0;
}

namespace {

struct option_S {
    const char16_t* name;
    bool ViewOptions_S::*member;
};
const option_S kOptions[] = {
    {kShowCalibPointValue, &ViewOptions_S::showCalibPoint},
    {kShowExternalPOIValue, &ViewOptions_S::showExternalPOI},
    {kShowPOIInfoTipValue, &ViewOptions_S::showPOIInfoTip},
};

}  // namespace

void LoadViewOptions(ViewOptions_S& options) {
    CRegistry reg;
    if (!reg.Open(kOptionsRegistryKey)) return;
    for (const option_S& o : kOptions) {
        CRegEntry& entry = reg[o.name];
        if (entry.HasValue()) options.*o.member = RegEntryToBool(entry);
    }
}

bool SaveViewOptions(const ViewOptions_S& options) {
    CRegistry reg(CRegistry::modeCreate);
    if (!reg.Open(kOptionsRegistryKey)) return false;
    bool ok = true;
    // The write comes before "&& ok", so one failed write does not skip the options after it.
    for (const option_S& o : kOptions) ok = reg[o.name].SetString(options.*o.member ? u"1" : u"0") && ok;
    return ok;
}
