// A click on a link of a page in a web view, with the real pointer through the X server: the
// link's place comes from the page's own layout (the test's script, not the page's), the click
// goes where a user's would, and the engine decides what it does with it.
#pragma once

#include <string>

#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "tests/support/wxWait.h"

namespace wxtest {

// Runs a script that answers "x,y" in the page's CSS pixels and gives that point in the view's
// pixels: the view's zoom (the handheld's VGA page) scales them.
inline bool viewPointOf(wxWebView* web, const wxString& script, wxPoint& at) {
    wxString result;
    if (!web->RunScript(script, &result) || result.empty()) return false;
    long x = 0, y = 0;
    if (!result.BeforeFirst(',').ToLong(&x) || !result.AfterFirst(',').ToLong(&y)) return false;
    const double zoom = web->GetZoomFactor() > 0 ? web->GetZoomFactor() : 1.0;
    at = wxPoint(int(x * zoom), int(y * zoom));
    return true;
}

// The centre of the link that the script expression anchor finds (an element or undefined), in
// the view's client pixels, scrolled to the top of the view first (a small view, such as the tip,
// may show only its top on a small screen); of its visible part where the link is wider than the
// view (a long file name in a narrow pane). False when there is no such link.
inline bool anchorCentre(wxWebView* web, const wxString& anchor, wxPoint& at) {
    const wxString script = wxString::Format(
        "(function() { var a = %s;"
        "if (!a) return ''; a.scrollIntoView({block: 'start', inline: 'start'}); var r = a.getClientRects()[0];"
        "if (!r) return ''; var left = Math.max(r.left, 0), right = Math.min(r.right, window.innerWidth);"
        "return Math.round((left + right) / 2) + ',' + Math.round(r.top + r.height / 2); })()",
        anchor);
    return viewPointOf(web, script, at);
}

// part as a script's string literal.
inline wxString scriptQuoted(const std::string& part) {
    wxString quoted = "'";
    for (char c : part) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// The centre of the first link whose href (as written) contains part, as above.
inline bool pageLinkCentre(wxWebView* web, const std::string& part, wxPoint& at) {
    return anchorCentre(web,
                        "Array.from(document.querySelectorAll('a')).find(function(e) {"
                        " return (e.getAttribute('href') || '').indexOf(" + scriptQuoted(part) + ") >= 0; })",
                        at);
}

// How many links the page holds.
inline int pageLinkCount(wxWebView* web) {
    wxString result;
    long count = 0;
    if (!web->RunScript("document.querySelectorAll('a').length", &result) || !result.ToLong(&count)) return -1;
    return int(count);
}

// How many links of the page have an href (as written) that contains part.
inline int pageLinksTo(wxWebView* web, const std::string& part) {
    wxString result;
    long count = -1;
    web->RunScript("Array.from(document.querySelectorAll('a')).filter(function(e) {"
                   " return (e.getAttribute('href') || '').indexOf(" + scriptQuoted(part) + ") >= 0; }).length",
                   &result);
    return result.ToLong(&count) ? int(count) : -1;
}

// The href of the page's link number index (from 0), as written.
inline std::string pageLinkHref(wxWebView* web, int index) {
    wxString result;
    web->RunScript(wxString::Format("document.querySelectorAll('a')[%d].getAttribute('href') || ''", index), &result);
    return result.utf8_string();
}

// Clicks at a client point of the view with the left button, the pointer moved there first.
inline bool clickViewAt(wxWebView* web, wxPoint at) {
    if (!wxRect(web->GetClientSize()).Contains(at)) return false;
    wxUIActionSimulator sim;
    sim.MouseMove(web->ClientToScreen(at));
    wxYield();
    sim.MouseClick();
    return true;
}

// The clicks the page has seen, counted by a listener of the test's own (put there at the first
// call; a new page starts again at 0).
inline long pageClicksSeen(wxWebView* web) {
    wxString result;
    long count = -1;
    web->RunScript("if (window.testClicks === undefined) { window.testClicks = 0;"
                   " document.addEventListener('click', function() { window.testClicks++; }, true); }"
                   "String(window.testClicks)",
                   &result);
    return result.ToLong(&count) ? count : -1;
}

// Clicks the page's link number index (from 0) and waits until the page has seen the click, so
// that nothing the test does next (a script that scrolls) moves the page under the pointer
// first. False when it has no link there, the link lies outside the view, or the click was not
// seen (the page may have gone meanwhile).
inline bool clickPageLinkAt(wxWebView* web, int index) {
    wxPoint at;
    const long before = pageClicksSeen(web);
    if (!anchorCentre(web, wxString::Format("document.querySelectorAll('a')[%d]", index), at) || !clickViewAt(web, at)) {
        return false;
    }
    return waitFor([&] { return pageClicksSeen(web) != before; }, pageLoadMs);
}

// Moves the pointer onto the link and clicks it with the left button. False when the page has
// no such link or it lies outside the view.
inline bool clickPageLink(wxWebView* web, const std::string& part) {
    wxPoint at;
    return pageLinkCentre(web, part, at) && clickViewAt(web, at);
}

// A point of the view, in its client pixels, over neither a link nor a picture (the page's own
// empty space); false when the view shows none.
inline bool pageEmptyPoint(wxWebView* web, wxPoint& at) {
    const char* script =
        "(function() { for (var y = window.innerHeight - 6; y > 0; y -= 10)"
        " for (var x = window.innerWidth - 6; x > 0; x -= 10) {"
        "  var e = document.elementFromPoint(x, y);"
        "  if (e && !e.closest('a') && e.tagName != 'IMG') return x + ',' + y; }"
        " return ''; })()";
    return viewPointOf(web, script, at);
}

// Moves the pointer to a screen point in steps, as a hand does: the engine takes the thing under
// the pointer from the motion it sees, and a single jump may bring it none.
inline void movePointer(wxPoint to, int steps = 8) {
    wxUIActionSimulator sim;
    const wxPoint from = wxGetMousePosition();
    for (int i = 1; i <= steps; ++i) {
        sim.MouseMove(from + (to - from) * i / steps);
        wxYield();
        wxMilliSleep(10);
    }
}

// Moves the pointer onto the link, in steps. False when the page has no such link or it lies
// outside the view.
inline bool hoverPageLink(wxWebView* web, const std::string& part) {
    wxPoint at;
    if (!pageLinkCentre(web, part, at)) return false;
    if (!wxRect(web->GetClientSize()).Contains(at)) return false;
    movePointer(web->ClientToScreen(at));
    return true;
}

}  // namespace wxtest
