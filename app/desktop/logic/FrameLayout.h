// The main frame's layout without windows: the seven panes (title, stable name, toggle command,
// sizes, first place, tab group), the bars, the zoom slider's scale, the named themes, and the
// checks a saved layout must pass before it replaces the first one. The frame's window class
// builds from these tables; tests read them headless.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/logic/DesktopCommandIds.h"

// --- panes -----------------------------------------------------------------------------------

// In the order of creation.
enum framePane_E : int {
    paneProjectTree,
    panePOIType,
    paneBrowser,
    panePOIList,
    panePOIInfo,
    paneProperties,
    paneOverview,
    framePaneCount
};

// Where a pane first sits.
enum framePlace_E : int {
    placeLeft,          // the left edge
    placeUnderLeft,     // under the Project Tree
    placeRight,         // the right edge
    placeUnderRight,    // under the Properties group
    placeBottom,        // the bottom edge
    placeTab,           // a later tab of its group
};

// The two tab groups; each is one docked pane holding a notebook.
enum frameGroup_E : int { groupNone = -1, groupProperties = 0, groupPOIList = 1, frameGroupCount = 2 };

struct framePaneDef_S {
    framePane_E pane;
    const char16_t* title;      // caption or tab text
    const char* name;           // the content's class name; also the stable layout name
    int toggleCmd;              // View menu command that shows and hides it
    int sideWidth, sideHeight;  // pixels when docked on the left or right
    int edgeWidth, edgeHeight;  // pixels when docked at the top or bottom
    framePlace_E place;
    int sharePercent;           // of its dock's height when under another pane; 0 otherwise
    frameGroup_E group;         // tab group, or groupNone
};

const std::array<framePaneDef_S, framePaneCount>& FramePaneTable();
const framePaneDef_S& FramePaneDef(framePane_E pane);
// The pane toggled by a View menu command; nullopt for other ids.
std::optional<framePane_E> FramePaneOfCommand(int cmd);

struct frameGroupDef_S {
    frameGroup_E group;
    const char* name;           // stable layout name of the group's pane
    framePane_E first;          // the first tab (its title is the group's first caption)
    framePane_E second;
};
const std::array<frameGroupDef_S, frameGroupCount>& FrameGroupTable();

// Layout names of the docked bars (the menu bar and status bar belong to the frame itself).
inline constexpr char kMainToolbarName[] = "MainToolbar";
inline constexpr char kMapEditorBarName[] = "MapEditorBar";
inline constexpr char kThemeSwitchBarName[] = "ThemeSwitchBar";
inline constexpr char kMapAreaName[] = "MapArea";

// Every name a saved layout must hold: the map area, the three bars, the single panes and the
// two groups.
std::vector<std::string> FrameLayoutNames();

// --- the saved layout --------------------------------------------------------------------------

// Where the frame keeps its layout and placement, and where the theme is kept.
inline constexpr char16_t kFrameProfileKey[] = u"Software\\Brenwick Applications\\Ravlet\\Ravlet";
inline constexpr char16_t kBarLayoutValue[] = u"BarLayout";
inline constexpr char16_t kTabGroupsValue[] = u"TabGroups";
inline constexpr char16_t kFixedBarsValue[] = u"FixedBars";
inline constexpr char16_t kPlacementValue[] = u"MainFramePlacement";
inline constexpr char16_t kCommandProfileKey[] =
    u"Software\\Brenwick Applications\\Ravlet\\CRavletApp-command-manager-profile: 0.3";
inline constexpr char16_t kThemeValue[] = u"Theme";

// A docking layout text (wxAuiManager's perspective) is usable only when it is one and names
// every pane the frame has: "layout2|name=A;...|name=B;...|". A layout of an older frame that
// lacks a pane, or any other text, is refused (the first layout stays).
bool FrameLayoutUsable(std::u16string_view perspective, const std::vector<std::string>& names);

// Which tabs each group shows, in order: "CPropGridDlg,CPOIInfoWebDlg;CSearchFilterDlg".
// Groups in the order of FrameGroupTable, separated by ";"; an empty group is an empty text.
using frameTabs_T = std::array<std::vector<framePane_E>, frameGroupCount>;
frameTabs_T FirstFrameTabs();
std::u16string FormatFrameTabs(const frameTabs_T& tabs);
// Nullopt unless every name is a pane of that group, at most once.
std::optional<frameTabs_T> ParseFrameTabs(std::u16string_view text);

// The menu bar and status bar shown or hidden: "menu=1 status=0".
struct frameFixedBars_S {
    bool menuBar = true;
    bool statusBar = true;
    bool operator==(const frameFixedBars_S&) const = default;
};
std::u16string FormatFixedBars(const frameFixedBars_S& bars);
std::optional<frameFixedBars_S> ParseFixedBars(std::u16string_view text);

// A hidden menu bar comes back only through the context menu of a tool bar or the status bar;
// when none of them is shown, the menu bar must be.
bool MenuBarMustShow(bool anyToolbarShown, bool statusBarShown);

// --- moving the focus between panes (F6, Shift+F6) -----------------------------------------------

// The places the focus moves through, in order; a tab group is one stop (its shown tab).
enum frameFocusStop_E : int {
    stopMapArea,
    stopProjectTree,
    stopPOIType,
    stopProperties,  // the Properties group
    stopOverview,
    stopPOIList,     // the POI List group
    frameFocusStopCount
};
// The stop after current (forward) or before it among the shown ones, round the end; from none
// (-1: the focus is in no stop) the first or the last shown. -1 when none is shown.
int NextFocusStop(const std::array<bool, frameFocusStopCount>& shown, int current, bool forward);

// --- zoom slider -------------------------------------------------------------------------------

inline constexpr int kZoomSliderMin = 0;
inline constexpr int kZoomSliderMax = 180;
inline constexpr int kZoomSliderPage = 9;
inline constexpr int kZoomSliderStart = 90;  // 100 %

// Position 0..90 is 10..100 % in steps of 1, 91..180 is 104..460 % in steps of 4. A position
// outside the range is taken at its nearest end.
int ZoomOfSliderPos(int pos);
// The position that shows a zoom: zoom - 10 up to 100 %, else (zoom - 100) / 4 + 90 with integer
// division. Fit and area zoom give zooms outside 10..460; they show at the nearest end.
int SliderPosOfZoom(int zoom);
// "125%"
std::u16string ZoomLabelText(int zoom);

// --- themes ------------------------------------------------------------------------------------

struct frameTheme_S {
    const char16_t* name;       // shown in the "UI Theme" menu and stored
    int caption;                // 0 plain, 1 horizontal gradient, 2 vertical gradient
    bool simpleTabs;            // flat tabs instead of the rounded ones
    unsigned activeCaption;     // 0xRRGGBB
    unsigned inactiveCaption;
    unsigned background;
};
const std::vector<frameTheme_S>& FrameThemes();
// The theme of a stored name (exact); the first theme for an unknown or empty name.
int FrameThemeIndex(std::u16string_view name);
