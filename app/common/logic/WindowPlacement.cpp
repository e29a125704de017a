/*
 * Converts window placements to and from the five-number text kept in the settings, decides which
 * parts of a stored placement to apply, and reads and writes that text through CRegistry.
 * LoadWindowPlacement gives nullopt when the key or the entry is missing or its text does not
 * parse.
 */
#include "app/common/logic/WindowPlacement.h"

#include <algorithm>

#include "base/vusys/vuText.h"

std::optional<WindowPlacement_S> ParseWindowPlacement(std::u16string_view text) {
    long long v[5];
    size_t at = 0;
    for (long long& value : v) {
        while (at < text.size() && text[at] == u' ') ++at;
        bool negative = false;
        if (at < text.size() && text[at] == u'-') {
            negative = true;
            ++at;
        }
        const size_t start = at;
        value = 0;
        // At most nine digits per number, so the value cannot overflow; a tenth digit leaves at on
        // a digit and the space check below fails.
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && at - start < 9)
            value = value * 10 + (text[at++] - u'0');
        // A number must have digits and end at a space or at the end of the text; "-" alone or
        // "12a" fails.
        if (at == start || (at < text.size() && text[at] != u' ')) return std::nullopt;
        if (negative) value = -value;
    }
    while (at < text.size() && text[at] == u' ') ++at;
    if (at != text.size() || v[2] <= 0 || v[3] <= 0 || (v[4] != 0 && v[4] != 1)) return std::nullopt;
    WindowPlacement_S p;
    // The text holds width and height; At turns them into the right and bottom edges.
    p.rect = pxRect_S::At(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    p.maximised = v[4] == 1;
    return p;
}

vuWString_C FormatWindowPlacement(const WindowPlacement_S& p) {
    return vuFormat(u"%d %d %d %d %d", p.rect.left, p.rect.top, p.rect.Width(), p.rect.Height(), p.maximised ? 1 : 0);
}

PlacementChoice_S ChoosePlacement(const WindowPlacement_S& stored, int minWidth, int minHeight,
                                  const std::vector<pxRect_S>& displays) {
    PlacementChoice_S out;
    const pxRect_S& r = stored.rect;
    out.useSize = r.Width() >= minWidth && r.Height() >= minHeight;
    // The title strip: the top 20 pixels, at least 40 of them wide on the display.
    for (const pxRect_S& d : displays) {
        // The overlap of the window's top 20-pixel strip with this display; long long keeps r.top
        // + 20 from overflowing. A window at left -1000 with width 1020 overlaps a display
        // starting at 0 by 20 pixels, under 40, so that display does not count.
        const long long left = std::max<long long>(r.left, d.left);
        const long long right = std::min<long long>(r.right, d.right);
        const long long top = std::max<long long>(r.top, d.top);
        const long long bottom = std::min<long long>((long long)r.top + 20, d.bottom);
        if (right - left >= 40 && bottom > top) {
            out.usePosition = true;
            break;
        }
    }
    return out;
}

vuWString_C DialogPositionEntry(std::u16string_view className) {
    return vuFormat(u"%s-Saved-Position", className);
}

std::optional<WindowPlacement_S> LoadWindowPlacement(std::u16string_view key, std::u16string_view entry,
                                                     RegRoot_E root) {
    CRegistry reg;
    if (!reg.Open(key, root)) return std::nullopt;
    CRegEntry& value = reg[entry];
    if (!value.HasValue()) return std::nullopt;
    return ParseWindowPlacement(value.GetString().Str());
}

bool SaveWindowPlacement(std::u16string_view key, std::u16string_view entry, const WindowPlacement_S& placement,
                         RegRoot_E root) {
    CRegistry reg(CRegistry::modeCreate);
    if (!reg.Open(key, root)) return false;
    return reg[entry].SetString(FormatWindowPlacement(placement).Str());
}
