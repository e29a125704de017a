#include "app/common/wxgui/wxPageView.h"

#include <dlfcn.h>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/common/logic/poipage/POIPageLink.h"
#include "app/common/logic/poipage/POIPageText.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuText.h"

namespace {

// wx 3.2 has no switch for scripts: the engine's own setting, through the symbols that the
// webview library already loaded. enable_javascript_markup stops page scripts without making
// the program's own script calls fail; the setting is read back to be sure.
struct scriptSwitch_S {
    using getSettings_t = void* (*)(void*);
    using setFlag_t = void (*)(void*, int);
    using getFlag_t = int (*)(void*);
    getSettings_t getSettings = nullptr;
    setFlag_t setMarkup = nullptr;
    getFlag_t getMarkup = nullptr;
};

std::u16string scriptsOnText(std::u16string_view reason) {
    return u"Pages are not shown: the web engine's scripts cannot be switched off (" + std::u16string(reason) + u").";
}

// The engine's calls; false, with why, when one is missing (looked up before any view is made).
bool findScriptSwitch(wxPageView_C::engineLookup_F lookup, scriptSwitch_S& out, std::u16string& why) {
    constexpr const char* names[] = {"webkit_web_view_get_settings", "webkit_settings_set_enable_javascript_markup",
                                     "webkit_settings_get_enable_javascript_markup"};
    void* found[3] = {};
    for (int i = 0; i < 3; ++i) {
        found[i] = lookup(names[i]);
        if (!found[i]) {
            why = scriptsOnText(vuUtf8ToUtf16(names[i]) + u" is missing");
            return false;
        }
    }
    out.getSettings = reinterpret_cast<scriptSwitch_S::getSettings_t>(found[0]);
    out.setMarkup = reinterpret_cast<scriptSwitch_S::setFlag_t>(found[1]);
    out.getMarkup = reinterpret_cast<scriptSwitch_S::getFlag_t>(found[2]);
    return true;
}

// Empty when the view's page scripts are off; else why they could not be switched off.
std::u16string switchScriptsOff(wxWebView* web, const scriptSwitch_S& calls) {
    void* settings = web->GetNativeBackend() ? calls.getSettings(web->GetNativeBackend()) : nullptr;
    if (!settings) return scriptsOnText(u"the web view has no settings");
    calls.setMarkup(settings, 0);
    if (calls.getMarkup(settings) != 0) return scriptsOnText(u"the setting stays on");
    return {};
}

void* defaultLookup(const char* symbol) { return dlsym(RTLD_DEFAULT, symbol); }

// The GObject and engine calls of the link under the pointer, looked up as above.
struct hoverCalls_S {
    using connect_t = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
    using disconnect_t = void (*)(void*, unsigned long);
    using isLink_t = int (*)(void*);
    using linkUri_t = const char* (*)(void*);
    connect_t connect = reinterpret_cast<connect_t>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
    disconnect_t disconnect = reinterpret_cast<disconnect_t>(dlsym(RTLD_DEFAULT, "g_signal_handler_disconnect"));
    isLink_t isLink = reinterpret_cast<isLink_t>(dlsym(RTLD_DEFAULT, "webkit_hit_test_result_context_is_link"));
    linkUri_t linkUri = reinterpret_cast<linkUri_t>(dlsym(RTLD_DEFAULT, "webkit_hit_test_result_get_link_uri"));
    bool complete() const { return connect && disconnect && isLink && linkUri; }
};

const hoverCalls_S& hoverCalls() {
    static const hoverCalls_S calls;
    return calls;
}

}  // namespace

wxPageView_C::wxPageView_C(wxWindow* parent, POILinkRouter_C& router, wxWindowID id, engineLookup_F lookup)
    : wxPanel(parent, id), router_(router) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    scriptSwitch_S scripts;
    if (findScriptSwitch(lookup ? lookup : &defaultLookup, scripts, failure_)) {
        web_ = wxWebView::New();
        if (!web_ || !web_->Create(this, wxID_ANY, wxWebViewDefaultURLStr)) {
            delete web_;
            web_ = nullptr;
        } else if (failure_ = switchScriptsOff(web_, scripts); !failure_.empty()) {
            web_->Destroy();
            web_ = nullptr;
        }
    }
    if (!failure_.empty()) {
        // A page with scripts on is never shown (rule 1): no view, and the panel says why.
        sizer->Add(new wxStaticText(this, wxID_ANY, vuToWxString(failure_)), wxSizerFlags(1).Expand().Border());
    } else if (web_) {
        connectLinkHover();
        sizer->Add(web_, wxSizerFlags(1).Expand());
        web_->Bind(wxEVT_WEBVIEW_NAVIGATING, &wxPageView_C::onNavigating, this);
        web_->Bind(wxEVT_WEBVIEW_NEWWINDOW, &wxPageView_C::onNewWindow, this);
        web_->Bind(wxEVT_WEBVIEW_NAVIGATED, &wxPageView_C::onNavigated, this);
        web_->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
            lastLoaded_ = vuFromWxString(event.GetURL());
            ++loaded_;
            onNavigated(event);
        });
        web_->Bind(wxEVT_WEBVIEW_ERROR, &wxPageView_C::onNavigated, this);
    }
    SetSizer(sizer);
}

wxPageView_C::~wxPageView_C() {
    // The engine's view outlives this object by a little (children go after the destructor).
    if (hoverHandler_) hoverCalls().disconnect(web_->GetNativeBackend(), hoverHandler_);
}

void wxPageView_C::connectLinkHover() {
    const hoverCalls_S& calls = hoverCalls();
    if (!calls.complete() || !web_->GetNativeBackend()) return;
    hoverHandler_ = calls.connect(web_->GetNativeBackend(), "mouse-target-changed",
                                  reinterpret_cast<void (*)()>(&wxPageView_C::mouseTargetChanged), this, nullptr, 0);
}

void wxPageView_C::mouseTargetChanged(void*, void* hitTest, unsigned, void* self) {
    auto* view = static_cast<wxPageView_C*>(self);
    const hoverCalls_S& calls = hoverCalls();
    // The result belongs to the engine and lives only while the signal runs: copy the text now.
    const char* uri = hitTest && calls.isLink(hitTest) ? calls.linkUri(hitTest) : nullptr;
    std::u16string url = uri ? vuUtf8ToUtf16(uri) : std::u16string();
    if (url == view->hovered_) return;
    view->hovered_ = std::move(url);
    if (view->onLinkHover) view->onLinkHover(view->hovered_);
}

void wxPageView_C::ownLoad(const wxString& url) { ownPending_.insert(vuFromWxString(url)); }

void wxPageView_C::Go(std::u16string_view url) {
    if (!web_) return;
    const wxString u = vuToWxString(url);
    ownLoad(u);
    web_->LoadURL(u);
}

void wxPageView_C::ShowHtml(std::u16string_view html, std::u16string_view folder) {
    if (!web_) return;
    const wxString base = vuToWxString(FileUrl(folder));
    ownLoad(base);
    web_->SetPage(vuToWxString(html), base);
}

void wxPageView_C::GoBack() {
    if (CanGoBack()) web_->GoBack();
}
void wxPageView_C::GoForward() {
    if (CanGoForward()) web_->GoForward();
}
void wxPageView_C::Reload() {
    if (web_) web_->Reload();
}
void wxPageView_C::Stop() {
    if (web_) web_->Stop();
}

std::u16string wxPageView_C::CurrentUrl() const { return web_ ? vuFromWxString(web_->GetCurrentURL()) : std::u16string(); }

void wxPageView_C::onNavigating(wxWebViewEvent& event) {
    const std::u16string url = vuFromWxString(event.GetURL());
    if (url == u"about:blank") return;  // the empty page every view starts with
    if (ownPending_.erase(url)) {
        shown_.insert(url);
        return;
    }
    // History moves (Back, Forward, Reload) go to pages this view has shown before.
    if (shown_.count(url)) return;
    std::u16string follow;
    if (!router_.Route(url, &follow)) {
        ++refused_;
        event.Veto();
        return;
    }
    if (follow == url) {
        shown_.insert(url);
        return;
    }
    // A link of the program's own (a file) goes to the URL it stands for.
    event.Veto();
    Go(follow);
}

void wxPageView_C::onNewWindow(wxWebViewEvent& event) {
    const std::u16string url = vuFromWxString(event.GetURL());
    std::u16string follow;
    if (router_.Route(url, &follow)) {
        Go(follow);
    } else {
        ++refused_;
    }
}

void wxPageView_C::onNavigated(wxWebViewEvent& event) {
    event.Skip();
    if (onStateChanged) onStateChanged();
}
