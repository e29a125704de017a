#include "app/common/wxgui/wxPopupAbove.h"

#include <dlfcn.h>

#include <wx/menu.h>
#include <wx/window.h>

namespace {

// GdkGravity values (gdk/gdktypes.h).
constexpr int gravityNorthWest = 1;
constexpr int gravitySouthWest = 7;

struct gdkRectangle_S {
    int x, y, width, height;
};

}  // namespace

void wxPopupMenuAbove(wxWindow* window, wxMenu& menu, wxPoint client) {
    // GTK is loaded with the toolkit; reached by name as the web engine's settings are.
    using popupAtRect_t = void (*)(void*, void*, const gdkRectangle_S*, int, int, const void*);
    using currentEvent_t = void* (*)();
    using freeEvent_t = void (*)(void*);
    using iteration_t = int (*)();
    static const auto popupAtRect = reinterpret_cast<popupAtRect_t>(dlsym(RTLD_DEFAULT, "gtk_menu_popup_at_rect"));
    static const auto currentEvent = reinterpret_cast<currentEvent_t>(dlsym(RTLD_DEFAULT, "gtk_get_current_event"));
    static const auto freeEvent = reinterpret_cast<freeEvent_t>(dlsym(RTLD_DEFAULT, "gdk_event_free"));
    static const auto iteration = reinterpret_cast<iteration_t>(dlsym(RTLD_DEFAULT, "gtk_main_iteration"));
    void* drawing = window->GTKGetDrawingWindow();
    if (!popupAtRect || !currentEvent || !freeEvent || !iteration || !drawing || !menu.m_menu) {
        window->PopupMenu(&menu, client);
        return;
    }
    // What wxWindow::PopupMenu does around GTK's call: the entries' states first, the window
    // that gets the commands, and a loop until the menu is hidden again (wx's own "hide"
    // handler clears the flag).
    menu.UpdateUI();
    wxMenuInvokingWindowSetter invoker(menu, window);
    menu.m_popupShown = true;
    const gdkRectangle_S at{client.x, client.y, 1, 1};
    void* trigger = currentEvent();
    popupAtRect(menu.m_menu, drawing, &at, gravityNorthWest, gravitySouthWest, trigger);
    if (trigger) freeEvent(trigger);
    while (menu.m_popupShown) iteration();
}
