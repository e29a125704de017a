// A click on a link of a page in a web view, with the real pointer through the X server: the
// link's place comes from the page's own layout (the test's script, not the page's), the click
// goes where a user's would, and the engine decides what it does with it.
#pragma once

#include <string>

#include <wx/uiaction.h>
#include <wx/webview.h>

#include "tests/support/wxWait.h"

namespace wxtest {

// The centre of the first link whose href (as written) contains part, in the view's client
// pixels, scrolled to the top of the view first (a small view, such as the tip, may show only its
// top on a small screen); false when the page has no such link.
inline bool pageLinkCentre(wxWebView* web, const std::string& part, wxPoint& at) {
    wxString quoted = "'";
    for (char c : part) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += "'";
    wxString result;
    const wxString script = wxString::Format(
        "(function() { var a = Array.from(document.querySelectorAll('a')).find("
        "function(e) { return (e.getAttribute('href') || '').indexOf(%s) >= 0; });"
        "if (!a) return ''; a.scrollIntoView({block: 'start'}); var r = a.getClientRects()[0];"
        "return r ? Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + r.height / 2) : ''; })()",
        quoted);
    if (!web->RunScript(script, &result) || result.empty()) return false;
    long x = 0, y = 0;
    if (!result.BeforeFirst(',').ToLong(&x) || !result.AfterFirst(',').ToLong(&y)) return false;
    // The page's pixels are CSS pixels: the view's zoom (the handheld's VGA page) scales them.
    const double zoom = web->GetZoomFactor() > 0 ? web->GetZoomFactor() : 1.0;
    at = wxPoint(int(x * zoom), int(y * zoom));
    return true;
}

// Moves the pointer onto the link and clicks it with the left button. False when the page has
// no such link or it lies outside the view.
inline bool clickPageLink(wxWebView* web, const std::string& part) {
    wxPoint at;
    if (!pageLinkCentre(web, part, at)) return false;
    if (!wxRect(web->GetClientSize()).Contains(at)) return false;
    wxUIActionSimulator sim;
    const wxPoint screen = web->ClientToScreen(at);
    sim.MouseMove(screen);
    wxYield();
    sim.MouseClick();
    return true;
}

}  // namespace wxtest
