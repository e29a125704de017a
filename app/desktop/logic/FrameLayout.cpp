/*
 * Keeps the frame's pane and tab-group tables as function-local statics and derives everything
 * else from them: the names a saved docking layout must contain, the text forms of the tab order
 * and of the fixed bars, the F6 focus cycle, the zoom slider scale and the theme lookup. Each
 * parse function returns nullopt on any malformed text, so the caller keeps the first layout
 * rather than a partly read one. Table rows must follow the enum order, because FramePaneDef and
 * the tab functions index the tables by enum value.
 */
#include "app/desktop/logic/FrameLayout.h"

#include <algorithm>

#include "base/vusys/vuWString.h"

namespace {

// Widens each byte to one char16_t unit, so only ASCII converts correctly; every name in the
// tables is ASCII.
std::u16string toU16(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// Keeps empty parts: "a||b" gives "a", "", "b", and an empty text gives one empty part, so the
// result is never empty.
std::vector<std::u16string_view> split(std::u16string_view text, char16_t sep) {
    std::vector<std::u16string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == text.npos ? text.npos : at - start));
        if (at == text.npos) return parts;
        start = at + 1;
    }
}

}  // namespace

const std::array<framePaneDef_S, framePaneCount>& FramePaneTable() {
    // Row i must describe pane i, since FramePaneDef indexes this array by the framePane_E value.
    static const std::array<framePaneDef_S, framePaneCount> table = {{
        {paneProjectTree, u"Project Tree", "CPrjTreeCtrlDlg", cmdViewProjectTree, 250, 150, 400, 200, placeLeft, 0,
         groupNone},
        {panePOIType, u"POI Type", "CPOITypeTreeCtrlDlg", cmdViewPOIType, 250, 150, 400, 200, placeUnderLeft, 66,
         groupNone},
        {paneBrowser, u"Browser", "CExplorerDlg", cmdViewBrowser, 200, 600, 400, 200, placeTab, 0, groupPOIList},
        {panePOIList, u"POI List", "CSearchFilterDlg", cmdViewPOIList, 200, 600, 600, 250, placeBottom, 0,
         groupPOIList},
        {panePOIInfo, u"POI Information", "CPOIInfoWebDlg", cmdViewPOIInfo, 200, 600, 400, 200, placeTab, 0,
         groupProperties},
        {paneProperties, u"Properties", "CPropGridDlg", cmdViewProperties, 250, 30, 400, 200, placeRight, 0,
         groupProperties},
        {paneOverview, u"Overview", "OverviewWnd_C", cmdViewOverview, 150, 150, 150, 150, placeUnderRight, 33,
         groupNone},
    }};
    return table;
}

const framePaneDef_S& FramePaneDef(framePane_E pane) { return FramePaneTable()[pane]; }

std::optional<framePane_E> FramePaneOfCommand(int cmd) {
    // Linear search over the seven rows; the first pane whose toggle command matches wins.
    for (const framePaneDef_S& d : FramePaneTable())
        if (d.toggleCmd == cmd) return d.pane;
    return std::nullopt;
}

const std::array<frameGroupDef_S, frameGroupCount>& FrameGroupTable() {
    // Row g must describe group g, since FormatFrameTabs and ParseFrameTabs index by the loop
    // counter.
    static const std::array<frameGroupDef_S, frameGroupCount> table = {{
        {groupProperties, "PropertiesGroup", paneProperties, panePOIInfo},
        {groupPOIList, "POIListGroup", panePOIList, paneBrowser},
    }};
    return table;
}

std::vector<std::string> FrameLayoutNames() {
    // Four fixed names, then the panes in no group (Project Tree, POI Type, Overview), then the
    // two group names: nine in all.
    std::vector<std::string> names = {kMapAreaName, kMainToolbarName, kMapEditorBarName, kThemeSwitchBarName};
    for (const framePaneDef_S& d : FramePaneTable())
        if (d.group == groupNone) names.push_back(d.name);
    for (const frameGroupDef_S& g : FrameGroupTable()) names.push_back(g.name);
    return names;
}

bool FrameLayoutUsable(std::u16string_view perspective, const std::vector<std::string>& names) {
    // "layout2|name=MapArea;...|dock_size(...)|" passes when all names are present; the empty part
    // after the last "|" is skipped, and names the frame does not know are allowed.
    const std::vector<std::u16string_view> parts = split(perspective, u'|');
    if (parts.empty() || parts[0] != u"layout2") return false;
    std::vector<std::u16string> found;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::u16string_view p = parts[i];
        if (p.empty() || p.starts_with(u"dock_size(")) continue;
        // Any part that is not empty, not dock_size and not a name entry refuses the whole text.
        if (!p.starts_with(u"name=")) return false;
        // The name runs from after "name=" to the first ';', or to the end when there is none.
        found.emplace_back(p.substr(5, p.find(u';') == p.npos ? p.npos : p.find(u';') - 5));
    }
    for (const std::string& n : names)
        if (std::find(found.begin(), found.end(), toU16(n)) == found.end()) return false;
    return true;
}

frameTabs_T FirstFrameTabs() {
    frameTabs_T tabs;
    // Each group starts with its two tabs in table order, e.g.
    // "CPropGridDlg,CPOIInfoWebDlg;CSearchFilterDlg,CExplorerDlg" once formatted.
    for (const frameGroupDef_S& g : FrameGroupTable()) tabs[g.group] = {g.first, g.second};
    return tabs;
}

std::u16string FormatFrameTabs(const frameTabs_T& tabs) {
    std::u16string text;
    for (int g = 0; g < frameGroupCount; ++g) {
        // The ';' is written even between empty groups, so the text always holds frameGroupCount -
        // 1 of them and parses back to the same groups.
        if (g > 0) text += u';';
        for (std::size_t i = 0; i < tabs[g].size(); ++i) {
            if (i > 0) text += u',';
            text += toU16(FramePaneDef(tabs[g][i]).name);
        }
    }
    return text;
}

std::optional<frameTabs_T> ParseFrameTabs(std::u16string_view text) {
    const std::vector<std::u16string_view> groups = split(text, u';');
    // Exactly two groups are required; an empty group text stays a group without tabs.
    if (groups.size() != frameGroupCount) return std::nullopt;
    frameTabs_T tabs;
    for (int g = 0; g < frameGroupCount; ++g) {
        if (groups[g].empty()) continue;
        for (std::u16string_view name : split(groups[g], u',')) {
            std::optional<framePane_E> pane;
            for (const framePaneDef_S& d : FramePaneTable())
                if (d.group == g && toU16(d.name) == name) pane = d.pane;
            if (!pane || std::find(tabs[g].begin(), tabs[g].end(), *pane) != tabs[g].end()) return std::nullopt;
            tabs[g].push_back(*pane);
        }
    }
    return tabs;
}

std::u16string FormatFixedBars(const frameFixedBars_S& bars) {
    return std::u16string(u"menu=") + (bars.menuBar ? u"1" : u"0") + u" status=" + (bars.statusBar ? u"1" : u"0");
}

std::optional<frameFixedBars_S> ParseFixedBars(std::u16string_view text) {
    // The order is fixed, menu first, with a single space between; "status=1 menu=1" is refused.
    const std::vector<std::u16string_view> parts = split(text, u' ');
    if (parts.size() != 2) return std::nullopt;
    auto flag = [](std::u16string_view part, std::u16string_view key) -> std::optional<bool> {
        // The key must be followed by exactly one character, and that character must be 0 or 1.
        if (!part.starts_with(key) || part.size() != key.size() + 1) return std::nullopt;
        if (part.back() == u'0') return false;
        if (part.back() == u'1') return true;
        return std::nullopt;
    };
    const std::optional<bool> menu = flag(parts[0], u"menu=");
    const std::optional<bool> status = flag(parts[1], u"status=");
    if (!menu || !status) return std::nullopt;
    return frameFixedBars_S{*menu, *status};
}

int NextFocusStop(const std::array<bool, frameFocusStopCount>& shown, int current, bool forward) {
    constexpr int n = frameFocusStopCount;
    // Out of range, the start sits just before the first stop (forward from n - 1) or just after
    // the last (backward from 0), so step 1 lands on stop 0 or stop 5.
    if (current < 0 || current >= n) current = forward ? n - 1 : 0;
    for (int step = 1; step <= n; ++step) {
        // Adding n before the second modulo keeps a backward step in range: current 0, step 1
        // gives (-1 % 6 + 6) % 6 = 5. The last step returns to current itself, so a lone shown
        // stop is returned again.
        const int i = ((forward ? current + step : current - step) % n + n) % n;
        if (shown[size_t(i)]) return i;
    }
    return -1;
}

bool MenuBarMustShow(bool anyToolbarShown, bool statusBarShown) { return !anyToolbarShown && !statusBarShown; }

int ZoomOfSliderPos(int pos) {
    pos = std::clamp(pos, kZoomSliderMin, kZoomSliderMax);
    // Two lines meet at position 90 = 100 %: position 45 gives 55 %, 91 gives 104 %, 180 gives 460
    // %.
    return pos <= 90 ? pos + 10 : 4 * pos - 260;
}

int SliderPosOfZoom(int zoom) {
    // Integer division rounds down: zoom 125 gives 25 / 4 = 6, i.e. position 96, which reads back
    // as 124 %; zooms 101 to 103 all map to 90.
    const int pos = zoom <= 100 ? zoom - 10 : (zoom - 100) / 4 + 90;
    return std::clamp(pos, kZoomSliderMin, kZoomSliderMax);
}

std::u16string ZoomLabelText(int zoom) { return vuFormat(u"%d%%", zoom); }

const std::vector<frameTheme_S>& FrameThemes() {
    static const std::vector<frameTheme_S> themes = {
        {u"Standard", 1, false, 0x3d6ea8, 0xc0c0c0, 0xf0f0f0},
        {u"Flat", 0, true, 0x5a7fa8, 0xd8d8d8, 0xf4f4f4},
        {u"Blue", 2, false, 0x2a5caa, 0xa9c1e2, 0xdde8f5},
        {u"Graphite", 1, true, 0x404040, 0x8c8c8c, 0xc8c8c8},
    };
    return themes;
}

int FrameThemeIndex(std::u16string_view name) {
    const std::vector<frameTheme_S>& themes = FrameThemes();
    // The match is exact and case-sensitive; any other name falls back to index 0.
    for (std::size_t i = 0; i < themes.size(); ++i)
        if (name == themes[i].name) return int(i);
    return 0;
}
