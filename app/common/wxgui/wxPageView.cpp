#include "app/common/wxgui/wxPageView.h"

#include <dlfcn.h>

#include <wx/sizer.h>

#include "app/common/logic/poipage/POIPageLink.h"
#include "app/common/logic/poipage/POIPageText.h"
#include "base/settings/vuWxText.h"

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

}  // namespace

wxPageView_C::wxPageView_C(wxWindow* parent, POILinkRouter_C& router, wxWindowID id)
    : wxPanel(parent, id), router_(router) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    web_ = wxWebView::New();
    if (web_ && web_->Create(this, wxID_ANY, wxWebViewDefaultURLStr)) {
        switchScriptsOff(web_);
        sizer->Add(web_, wxSizerFlags(1).Expand());
        web_->Bind(wxEVT_WEBVIEW_NAVIGATING, &wxPageView_C::onNavigating, this);
        web_->Bind(wxEVT_WEBVIEW_NEWWINDOW, &wxPageView_C::onNewWindow, this);
        web_->Bind(wxEVT_WEBVIEW_NAVIGATED, &wxPageView_C::onNavigated, this);
        web_->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
            lastLoaded_ = vuFromWxString(event.GetURL());
            onNavigated(event);
        });
        web_->Bind(wxEVT_WEBVIEW_ERROR, &wxPageView_C::onNavigated, this);
    } else {
        delete web_;
        web_ = nullptr;
    }
    SetSizer(sizer);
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
