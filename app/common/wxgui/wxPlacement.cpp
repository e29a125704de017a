/*
 * Restores and saves a top window's placement through the WindowPlacement store. Restoring loads
 * the stored record, collects the geometry of each display, and lets ChoosePlacement decide
 * whether the size and the place may be used; it then applies them in that order. Saving reads the
 * outer position and client size back into a record of the same form, so a save followed by a
 * restore gives the same values.
 */
#include "app/common/wxgui/wxPlacement.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include "app/common/logic/WindowPlacement.h"

bool RestoreWindowPlacement(wxTopLevelWindow* window, std::u16string_view key, std::u16string_view entry) {
    const std::optional<WindowPlacement_S> stored = LoadWindowPlacement(key, entry);
    if (!stored) return false;
    std::vector<pxRect_S> displays;
    // One rectangle per display, in the display's own coordinates, so that ChoosePlacement can
    // test the stored place against each one.
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect r = wxDisplay(i).GetGeometry();
        displays.push_back(pxRect_S::At(r.x, r.y, r.width, r.height));
    }
    // The minimum client size lets ChoosePlacement refuse a stored size that is too small: for
    // example, a stored 300 x 200 against a 400 x 300 minimum leaves useSize false, and the window
    // keeps its current size.
    const wxSize minSize = window->GetMinClientSize();
    const PlacementChoice_S choice = ChoosePlacement(*stored, minSize.x, minSize.y, displays);
    const pxRect_S& r = stored->rect;
    if (choice.useSize) window->SetClientSize(wxSize(r.Width(), r.Height()));
    if (choice.usePosition) window->Move(r.left, r.top);
    // Maximising comes after the size and the place are set, and happens even when the place was
    // refused; the return value reports only the place.
    if (stored->maximised) window->Maximize();
    return choice.usePosition;
}

void SaveWindowPlacement(wxTopLevelWindow* window, std::u16string_view key, std::u16string_view entry) {
    WindowPlacement_S p;
    p.maximised = window->IsMaximized();
    const wxPoint at = window->GetPosition();
    const wxSize size = window->GetClientSize();
    // The rect is read as it is now, even while the window is maximised.
    p.rect = pxRect_S::At(at.x, at.y, size.x, size.y);
    SaveWindowPlacement(key, entry, p);
}
