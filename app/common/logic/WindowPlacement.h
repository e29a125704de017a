// Where a window was and how big, as the programs keep it in their settings file, and the rules
// for putting it back: a size under the window's minimum is not used, and a place that lies off
// every display is not used either (the window then keeps the place the system gives it).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "app/common/logic/PixelGeometry.h"
#include "base/settings/Registry.h"
#include "base/vusys/vuWString.h"

struct WindowPlacement_S {
    pxRect_S rect;  // screen pixels: left/top the window's outer corner, width/height its client area
    bool maximised = false;
    bool operator==(const WindowPlacement_S&) const = default;
};

// The stored text "x y width height maximised" ("10 20 400 300 0"); nullopt when the text is
// not five numbers or a size is not positive.
std::optional<WindowPlacement_S> ParseWindowPlacement(std::u16string_view text);
vuWString_C FormatWindowPlacement(const WindowPlacement_S& placement);

struct PlacementChoice_S {
    bool useSize = false;      // the stored size is at least the minimum
    bool usePosition = false;  // the stored place shows at least part of the title on a display
};
// What of a stored placement to apply, given the window's minimum size and the displays' areas.
// The place is used only when a strip of the window's top (its title) overlaps a display.
PlacementChoice_S ChoosePlacement(const WindowPlacement_S& stored, int minWidth, int minHeight,
                                  const std::vector<pxRect_S>& displays);

// The settings group of the desktop's dialog positions and the entry of one dialog.
inline constexpr char16_t kDialogPositionsKey[] =
    u"Software\\Brenwick Applications\\Ravlet\\CRavletApp-resizable-dialog-positions: 0.3";
// "CDlgNewPrj" -> "CDlgNewPrj-Saved-Position"
vuWString_C DialogPositionEntry(std::u16string_view className);

// Reads and writes a placement under key/entry of a program's settings file.
std::optional<WindowPlacement_S> LoadWindowPlacement(std::u16string_view key, std::u16string_view entry,
                                                     RegRoot_E root = RegRoot_E::Desktop);
bool SaveWindowPlacement(std::u16string_view key, std::u16string_view entry, const WindowPlacement_S& placement,
                         RegRoot_E root = RegRoot_E::Desktop);
