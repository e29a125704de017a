#include "app/common/wxgui/wxPageView.h"

#include <dlfcn.h>

#include <wx/sizer.h>

#include "app/common/logic/poipage/POIPageLink.h"
#include "app/common/logic/poipage/POIPageText.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuText.h"

namespace {

// wx 3.2 has no switch for scripts: the engine's own setting, through the symbols that the
// webview library already loaded. enable_javascript_markup stops page scripts without making
// the program's own script calls fail.
void switchScriptsOff(wxWebView* web) {
    using getSettings_t = void* (*)(void*);
    using setFlag_t = void (*)(void*, int);
    auto getSettings = reinterpret_cast<getSettings_t>(dlsym(RTLD_DEFAULT, "webkit_web_view_get_settings"));
    auto setMarkup = reinterpret_cast<setFlag_t>(dlsym(RTLD_DEFAULT, "webkit_settings_set_enable_javascript_markup"));
    if (getSettings && setMarkup && web->GetNativeBackend()) setMarkup(getSettings(web->GetNativeBackend()), 0);
}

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

wxPageView_C::wxPageView_C(wxWindow* parent, POILinkRouter_C& router, wxWindowID id)
    : wxPanel(parent, id), router_(router) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    web_ = wxWebView::New();
    if (web_ && web_->Create(this, wxID_ANY, wxWebViewDefaultURLStr)) {
        switchScriptsOff(web_);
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
    } else {
        delete web_;
        web_ = nullptr;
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
