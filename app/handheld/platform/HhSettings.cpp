#include "app/handheld/platform/HhSettings.h"

#include "base/settings/Registry.h"

namespace {

// The key as the device opened it for each access: created when missing.
bool openKey(CRegistry& reg) { return reg.Open(hhSettingsKey, RegRoot_E::Handheld); }

// A 32-bit decimal number, or false.
bool parseDword(std::u16string_view text, uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + static_cast<uint64_t>(c - u'0');
    }
    if (v > 0xFFFFFFFFu) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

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
    CRegEntry& entry = reg[name];
    uint32_t value = 0;
    if (!entry.HasValue() || !parseDword(entry.GetString(), value)) return def;
    return value != 0;
}

bool HhSettings_C::WriteRegDword(std::u16string_view name, uint32_t value) {
    CRegistry reg(CRegistry::modeCreate);
    return openKey(reg) && reg[name].SetNumber(value);
}
