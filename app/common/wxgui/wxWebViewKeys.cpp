#include "app/common/wxgui/wxWebViewKeys.h"

#include <dlfcn.h>

#include <wx/defs.h>
#include <wx/webview.h>

namespace {

using onKey_F = std::function<bool(int)>;

// GDK key values of the keys passed on (gdk/gdkkeysyms.h).
int keyCodeOf(unsigned keyval) {
    switch (keyval) {
        case 0xff51: case 0xff96: return WXK_LEFT;
        case 0xff52: case 0xff97: return WXK_UP;
        case 0xff53: case 0xff98: return WXK_RIGHT;
        case 0xff54: case 0xff99: return WXK_DOWN;
        case 0xff0d: case 0xff8d: return WXK_RETURN;
        case 0xff1b: return WXK_ESCAPE;
        default: return 0;
    }
}

int onKeyPress(void*, void* event, void* data) {
    using getKeyval_t = int (*)(const void*, unsigned*);
    static const auto getKeyval = reinterpret_cast<getKeyval_t>(dlsym(RTLD_DEFAULT, "gdk_event_get_keyval"));
    unsigned keyval = 0;
    if (!getKeyval || !getKeyval(event, &keyval)) return 0;
    const int code = keyCodeOf(keyval);
    return code && (*static_cast<onKey_F*>(data))(code) ? 1 : 0;
}

void freeHandler(void* data, void*) { delete static_cast<onKey_F*>(data); }

}  // namespace

void wxOnWebViewKey(wxWebView* web, std::function<bool(int keyCode)> onKey) {
    // GLib and GDK are loaded with the toolkit; reached by name as the engine's settings are.
    using connect_t = unsigned long (*)(void*, const char*, void*, void*, void*, int);
    static const auto connect = reinterpret_cast<connect_t>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
    void* widget = web ? web->GetNativeBackend() : nullptr;
    if (!connect || !widget || !onKey) return;
    // The handler lives as long as the widget's connection: GLib frees it with the widget.
    connect(widget, "key-press-event", reinterpret_cast<void*>(&onKeyPress), new onKey_F(std::move(onKey)),
            reinterpret_cast<void*>(&freeHandler), 0);
}
