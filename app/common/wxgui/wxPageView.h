// wxPageView_C: the one web view of every page the programs show (the POI Information pane, the
// POI tip, the browser pane, the handheld's page), in a panel that it fills.
//
// Rules:
//   1. The web view is made once, with the panel, in two steps (wxWebView::New, then Create),
//      and scripts are switched off in the engine's settings before the first page. When they
//      cannot be (a symbol of the engine missing, the setting refused), the view is dropped
//      and the panel shows why instead: no page is ever shown with scripts on.
//   2. The program's own loads (Go, ShowHtml) pass unchecked; the view knows them by their URL.
//      Back, Forward and Reload pass too: they go only to URLs this view has already shown.
//   3. Every other navigation (a click, a new-window request) goes to the link router first and
//      reaches the engine only when the router lets it: the program's own link schemes never
//      do. A new-window request never opens a window: when allowed it goes to this view.
//   4. The link under the pointer comes from the engine's "mouse-target-changed" signal, read
//      while the signal runs (the engine frees its hit-test result afterwards); the handler is
//      disconnected before the engine's view goes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include <wx/panel.h>
#include <wx/webview.h>

class POILinkRouter_C;

class wxPageView_C : public wxPanel {
public:
    // Finds a symbol of the web engine; null when it has none of that name.
    using engineLookup_F = void* (*)(const char* symbol);
    // lookup: where the engine's symbols are found (none: the program's loaded libraries).
    wxPageView_C(wxWindow* parent, POILinkRouter_C& router, wxWindowID id = wxID_ANY, engineLookup_F lookup = nullptr);
    ~wxPageView_C() override;

    // False when the web view could not be made (the panel stays empty) or its scripts could
    // not be switched off (rule 1).
    bool HasWebView() const { return web_ != nullptr; }
    // Why no page is shown: the text the panel shows when scripts could not be switched off;
    // empty otherwise.
    const std::u16string& Failure() const { return failure_; }
    wxWebView* WebView() const { return web_; }

    // Goes to a URL the program chose (a page file, "about:blank", an address typed by the user).
    void Go(std::u16string_view url);
    // Shows the page text with file:///{folder} as its base, so that its style sheet and
    // pictures load (folder absolute, ending with "/").
    void ShowHtml(std::u16string_view html, std::u16string_view folder);

    bool CanGoBack() const { return web_ && web_->CanGoBack(); }
    bool CanGoForward() const { return web_ && web_->CanGoForward(); }
    void GoBack();
    void GoForward();
    void Reload();
    void Stop();
    // The URL of the page shown.
    std::u16string CurrentUrl() const;

    // Called after every navigation that the engine reports done or failed: update buttons and
    // the address shown.
    std::function<void()> onStateChanged;
    // Called when the pointer comes onto a link (its address as the engine resolved it) and
    // with an empty text when it leaves the link.
    std::function<void(std::u16string_view url)> onLinkHover;

    // The URL of the last page the engine finished loading.
    const std::u16string& LastLoadedUrl() const { return lastLoaded_; }
    // How many pages the engine finished loading (a page shown again counts again).
    int LoadedCount() const { return loaded_; }
    // Navigations the router refused (for tests and status texts).
    int RefusedCount() const { return refused_; }

private:
    void onNavigating(wxWebViewEvent& event);
    void onNewWindow(wxWebViewEvent& event);
    void onNavigated(wxWebViewEvent& event);
    void ownLoad(const wxString& url);
    void connectLinkHover();
    // The signal's handler: (WebKitWebView*, WebKitHitTestResult*, modifiers, this).
    static void mouseTargetChanged(void* webView, void* hitTest, unsigned modifiers, void* self);

    POILinkRouter_C& router_;
    wxWebView* web_ = nullptr;
    std::u16string failure_;  // rule 1: why the view was dropped
    std::unordered_set<std::u16string> ownPending_;  // the program's loads not yet begun
    std::unordered_set<std::u16string> shown_;  // URLs this view went to: history moves pass
    int refused_ = 0;
    std::u16string lastLoaded_;
    int loaded_ = 0;
    std::u16string hovered_;
    unsigned long hoverHandler_ = 0;  // the engine's signal handler; 0 when none
};
