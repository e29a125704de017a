/*
 * Shows a POI's page in a shaped popup window. ShowPage places the balloon with PlacePoiTip inside
 * the work area of the parent's display, cuts the window to the body plus the tail, and loads the
 * URL into its page view. It then shows the window at once or starts the one-shot show timer.
 * hasPage_ marks a page that is shown or waiting; HideTip clears it, so a timer that fires after a
 * hide keeps the window hidden. An app-wide deactivate event hides the tip, and the destructor
 * removes that binding.
 */
#include "app/desktop/panes/pages/CPoiPopupInfoWnd.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/display.h>
#include <wx/region.h>

#include "app/common/wxgui/wxPageView.h"

namespace {

// The balloon's colours: a light paper with a grey edge, whatever the theme's tooltip colours
// (dark in some themes, which would frame the white page in black).
const wxColour balloonFill(255, 253, 240);
const wxColour balloonEdge(120, 120, 120);

// The window's shape is the tail's triangle joined with the body's plain rectangle: the region
// keeps square corners, and onPaint draws the rounded outline inside them.
wxRegion balloonRegion(const poiTipLayout_S& t) {
    const wxRect body(t.body.left, t.body.top, t.body.Width(), t.body.Height());
    wxPoint tail[3];
    for (int i = 0; i < 3; ++i) tail[i] = wxPoint(t.tail[i].x, t.tail[i].y);
    wxRegion region(3, tail);
    region.Union(body);
    return region;
}

}  // namespace

CPoiPopupInfoWnd::CPoiPopupInfoWnd(wxWindow* owner, DesktopPageLinks_C::actions_S links)
    : wxPopupWindow(owner, wxBORDER_NONE | wxFRAME_SHAPED), links_(std::move(links)), router_(links_) {
    SetBackgroundColour(balloonFill);
    view_ = new wxPageView_C(this, router_);
    Bind(wxEVT_PAINT, &CPoiPopupInfoWnd::onPaint, this);
    showTimer_.SetOwner(this);
    // The delayed show; a show that was taken back (the tip hidden meanwhile) stays hidden.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (hasPage_) showNow();
        else Hide();
    }, showTimer_.GetId());
    // Bound on the application rather than the window, so a switch to another program hides the
    // tip; the destructor unbinds it so the event never reaches a destroyed tip.
    if (wxTheApp) wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CPoiPopupInfoWnd::onAppActivate, this);
}

CPoiPopupInfoWnd::~CPoiPopupInfoWnd() {
    if (wxTheApp) wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CPoiPopupInfoWnd::onAppActivate, this);
}

void CPoiPopupInfoWnd::onAppActivate(wxActivateEvent& event) {
    // Skip lets the other handlers of this app-wide event still receive it.
    event.Skip();
    if (!event.GetActive()) HideTip();
}


void CPoiPopupInfoWnd::ShowPage(const std::u16string& url, poiTipSize_S content, const poiTipRect_S& anchor,
                                const POIPageContext_S& context, bool immediate) {
    // When the parent lies on no known display, display 0's client area is used.
    wxRect work = wxDisplay(wxDisplay::GetFromWindow(GetParent()) == wxNOT_FOUND
                                ? 0u
                                : unsigned(wxDisplay::GetFromWindow(GetParent())))
                      .GetClientArea();
    const poiTipLayout_S layout =
        PlacePoiTip(content, anchor, {work.GetLeft(), work.GetTop(), work.GetRight() + 1, work.GetBottom() + 1});
    // Set before the early return, so links in the tip use the newest context even when the page
    // and place stay the same.
    router_.SetContext(context);
    // Read before any change, so a tip already visible gets the short delay.
    const bool onScreen = wxPopupWindow::IsShown();  // the window itself, not a waiting show
    // Same page and same window rectangle: nothing is laid out, reloaded or re-timed, so a waiting
    // show keeps its running timer.
    if (hasPage_ && url == url_ && layout.window == layout_.window) return;
    layout_ = layout;
    url_ = url;
    SetSize(layout.window.left, layout.window.top, layout.window.Width(), layout.window.Height());
    view_->SetSize(layout.content.left, layout.content.top, layout.content.Width(), layout.content.Height());
    SetShape(balloonRegion(layout));
    view_->Go(url);
    hasPage_ = true;
    // Example: immediate gives 0 ms; not immediate while the window is visible gives 20 ms; not
    // immediate while it is hidden gives 500 ms.
    const int delay = PoiTipShowDelayMs(immediate, onScreen);
    if (delay == 0) showNow();
    else showTimer_.StartOnce(delay);
}

void CPoiPopupInfoWnd::showNow() {
    // Stopping the timer means an immediate show also cancels an earlier delayed one.
    showTimer_.Stop();
    if (!wxPopupWindow::IsShown()) Show();
    Refresh();
}

void CPoiPopupInfoWnd::HideTip() {
    showTimer_.Stop();
    // With no page, only the timer is stopped and the window is left as it is.
    if (!hasPage_) return;
    hasPage_ = false;
    url_.clear();
    Hide();
}

// The tail is painted after the body, so its fill covers the body's edge where the tail leaves it.
void CPoiPopupInfoWnd::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBrush(wxBrush(balloonFill));
    dc.SetPen(wxPen(balloonEdge, 1));
    const poiTipLayout_S& t = layout_;
    dc.DrawRoundedRectangle(t.body.left, t.body.top, t.body.Width(), t.body.Height(), 10);
    wxPoint tail[3];
    for (int i = 0; i < 3; ++i) tail[i] = wxPoint(t.tail[i].x, t.tail[i].y);
    dc.DrawPolygon(3, tail);
}
