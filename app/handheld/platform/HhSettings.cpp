#include "app/handheld/platform/HhSettings.h"

#include "base/settings/Registry.h"

namespace {

// The key as the device opened it for each access: created when missing.
bool openKey(CRegistry& reg) { return reg.Open(hhSettingsKey, RegRoot_E::Handheld); }

}  // namespace

vuWString_C HhSettings_C::ReadRegString(std::u16string_view name) {
    CRegistry reg(CRegistry::modeCreate);
    if (!openKey(reg)) return vuWString_C();
    CRegEntry& entry = reg[name];
    return entry.HasValue() ? entry.GetString() : vuWString_C();
}

bool HhSettings_C::WriteRegString(std::u16string_view name, std::u16string_view text) {
    CRegistry reg(CRegistry::modeCreate);
    return openKey(reg) && reg[name].SetString(text);
}

bool HhSettings_C::ReadRegDword(std::u16string_view name, bool def) {
    CRegistry reg(CRegistry::modeCreate);
    if (!openKey(reg)) return def;
    return reg[name].GetNumber(def ? 1 : 0) != 0;  // a 32-bit number; anything else reads as def
}

bool HhSettings_C::WriteRegDword(std::u16string_view name, uint32_t value) {
    CRegistry reg(CRegistry::modeCreate);
    return openKey(reg) && reg[name].SetNumber(value);
}
