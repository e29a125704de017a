/*
 * Turns wx events into calls on the AreaMapModel_C and draws from the paint plan the model
 * returns. The model calls back through AreaMapHost_V for timers, menus, redraws and the overlay
 * buttons, so control runs from window event to model to host call to repaint. Redraw loads tiles
 * and type pictures ahead of time, and the paint handler only draws. A tap-and-hold menu raised
 * while the pen is down waits in heldMenu_ and opens at the pen's release; a lost capture drops
 * it.
 */
#include "app/handheld/tileview/CAreaMapWnd.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <utility>

#include "app/common/wxgui/wxPopupAbove.h"
#include "base/projectdb/kwnRecords.h"
#include "base/settings/vuWxText.h"

namespace {

const wxColour emptyViewColour(210, 245, 255);       // no map open
const wxColour labelPen(255, 255, 180), labelBrush(255, 255, 204);
const wxColour selectedPen(255, 204, 0), selectedBrush(255, 204, 102);
const wxColour hintBrush(255, 255, 225);
const wxColour frameColour(0, 0, 0);

// A picture drawn in code, white as its transparent colour.
template <typename Draw>
wxBitmap drawnIcon(int edge, Draw draw) {
    // The bitmap is cleared to white, so whatever the drawing leaves white turns transparent
    // through the mask. The pictures below use near-white fills (250, 250, 250 or 255, 250, 200),
    // so those parts stay visible.
    wxBitmap bitmap(edge, edge, 24);
    {
        // The memory DC's scope ends before SetMask, so the bitmap is no longer selected into a DC
        // when the mask is built from it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc, edge);
    }
    bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
    return bitmap;
}

amKey_E keyOf(int code) {
    switch (code) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return amKey_E::Return;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return amKey_E::Left;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return amKey_E::Right;
    case WXK_UP:
    case WXK_NUMPAD_UP: return amKey_E::Up;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return amKey_E::Down;
    default: return amKey_E::Other;
    }
}

pxPoint_S pointOf(const wxMouseEvent& e) { return {e.GetX(), e.GetY()}; }

void drawIconCentred(wxDC& dc, const wxBitmap& icon, wxPoint at, int edge) {
    // A picture already at the icon edge is drawn as it is. Any other size is stretched to edge x
    // edge through a memory DC, keeping its mask.
    if (icon.GetWidth() == edge && icon.GetHeight() == edge) {
        dc.DrawBitmap(icon, at.x - edge / 2, at.y - edge / 2, true);
        return;
    }
    wxMemoryDC source;
    source.SelectObjectAsSource(icon);
    dc.StretchBlit(at.x - edge / 2, at.y - edge / 2, edge, edge, &source, 0, 0, icon.GetWidth(), icon.GetHeight(),
                   wxCOPY, true);
}

}  // namespace

CAreaMapWnd::CAreaMapWnd(wxWindow* parent, AreaMapDialogs_V* dialogs, const HhScreen_S& screen, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_NONE),
      model_(*this, dialogs ? *dialogs : static_cast<AreaMapDialogs_V&>(noDialogs_), loader_, screen.IsHighRes()),
      redrawTimer_(this, amTimerRedraw),
      holdTimer_(this, amTimerHold),
      buttons_(hhCmdDetails, hhCmdTakeNote, [this](int command) { sendCommand(command); }) {
    // The paint handler draws the whole client area itself, so wx does not erase the background
    // first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const amMetrics_S& m = model_.Metrics();
    // The label size is in the device's points (9 at QVGA, 7 at VGA), not the desktop's.
    labelFont_ = wxFont(wxFontInfo(wxSize(0, screen.PointsToPixels(m.labelPointTenths / 10.0))).FaceName("Tahoma"));
    defaultIcon_ = drawnIcon(m.iconSize, [](wxDC& dc, int e) {
        dc.SetPen(wxPen(wxColour(128, 0, 0), 1));
        dc.SetBrush(wxBrush(wxColour(220, 40, 40)));
        dc.DrawCircle(e / 2, e / 2, e / 2 - 1);
        dc.SetBrush(wxBrush(wxColour(250, 250, 250)));
        dc.DrawCircle(e / 2, e / 2, e / 6);
    });
    marker_ = drawnIcon(2 * m.halfMarker, [](wxDC& dc, int e) {
        dc.SetPen(wxPen(wxColour(255, 0, 0), std::max(2, e / 12)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(e / 2, e / 2, e / 2 - e / 8);
        dc.DrawLine(e / 2, 0, e / 2, e / 4);
        dc.DrawLine(e / 2, e - e / 4, e / 2, e);
        dc.DrawLine(0, e / 2, e / 4, e / 2);
        dc.DrawLine(e - e / 4, e / 2, e, e / 2);
    });
    const int edge = MapButtonBar_C::cellPx - 2 * MapButtonBar_C::insetPx;
    detailsIcon_ = drawnIcon(edge, [](wxDC& dc, int e) {
        dc.SetPen(wxPen(wxColour(30, 90, 30), 2));
        dc.SetBrush(wxBrush(wxColour(250, 250, 250)));
        dc.DrawCircle(e / 2, e / 2, e / 2 - 2);
        dc.SetBrush(wxBrush(wxColour(30, 90, 30)));
        dc.DrawRectangle(e / 2 - 1, e / 2 - 2, 3, e / 3);
        dc.DrawRectangle(e / 2 - 1, e / 4, 3, 3);
    });
    noteIcon_ = drawnIcon(edge, [](wxDC& dc, int e) {
        dc.SetPen(wxPen(wxColour(90, 70, 20), 1));
        dc.SetBrush(wxBrush(wxColour(255, 250, 200)));
        dc.DrawRectangle(e / 6, e / 8, e - e / 3, e - e / 4);
        for (int y = e / 3; y < e - e / 6; y += e / 6) dc.DrawLine(e / 4, y, e - e / 4, y);
    });
    Bind(wxEVT_PAINT, &CAreaMapWnd::onPaint, this);
    Bind(wxEVT_SIZE, &CAreaMapWnd::onSize, this);
    Bind(wxEVT_LEFT_DOWN, &CAreaMapWnd::onLeftDown, this);
    // A double click arrives in place of the second press, so it is handled as a plain pen-down.
    Bind(wxEVT_LEFT_DCLICK, &CAreaMapWnd::onLeftDown, this);
    Bind(wxEVT_MOTION, &CAreaMapWnd::onMotion, this);
    Bind(wxEVT_LEFT_UP, &CAreaMapWnd::onLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &CAreaMapWnd::onRightDown, this);
    // Losing the capture ends the stroke without a release, so the pen state and any waiting menu
    // are dropped and no menu opens later.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        penDown_ = false;
        heldMenu_.reset();
        model_.OnCaptureLost();
    });
    Bind(wxEVT_TIMER, &CAreaMapWnd::onTimer, this);
    Bind(wxEVT_KEY_DOWN, &CAreaMapWnd::onKeyDown, this);
    Bind(wxEVT_KEY_UP, &CAreaMapWnd::onKeyUp, this);
    // Only command ids from hhCmdZoomIn to hhCmdDetails, both included, reach onMenu and
    // onUpdateUi.
    Bind(wxEVT_MENU, &CAreaMapWnd::onMenu, this, hhCmdZoomIn, hhCmdDetails);
    Bind(wxEVT_UPDATE_UI, &CAreaMapWnd::onUpdateUi, this, hhCmdZoomIn, hhCmdDetails);
}

CAreaMapWnd::~CAreaMapWnd() {
    // The timers are stopped first so that none fires into a window being destroyed.
    redrawTimer_.Stop();
    holdTimer_.Stop();
}

void CAreaMapWnd::FillMenu(wxMenu& menu, int menuId) {
    if (menuId == amMenuPoi) {
        menu.Append(hhCmdDetails, "Details");
        menu.Append(hhCmdEditPoi, "Edit");
        menu.Append(hhCmdTakeNote, "Take Note");
        menu.Append(hhCmdAddPoi, "Add POI");
        menu.Append(hhCmdDeletePoi, "Delete POI");
    } else {
        menu.Append(hhCmdAddPoiOnMap, "Add POI");
    }
}

void CAreaMapWnd::SetButtonIcons(const wxBitmap& details, const wxBitmap& note) {
    // A bitmap that is not Ok leaves the current picture in place, so one icon can be replaced
    // alone.
    if (details.IsOk()) detailsIcon_ = details;
    if (note.IsOk()) noteIcon_ = note;
    Refresh(false);
}

bool CAreaMapWnd::OverlayButtonDown(pxPoint_S at) {
    if (!buttons_.OnButtonDown(at.x, at.y)) return false;
    Refresh(false);  // the pressed look at once
    // Update forces the paint now instead of waiting for the event loop.
    Update();
    return true;
}

void CAreaMapWnd::OverlayButtonUp(pxPoint_S at) {
    // The pressed look lasts until the next paint.
    buttons_.OnButtonUp(at.x, at.y);
}

void CAreaMapWnd::sendCommand(int id) {
    // The event goes through this window's own handlers first, so onMenu offers it to the model.
    // An id the model does not take is skipped on to the parents.
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

// Any id other than amTimerRedraw selects the hold timer. Both timers are one-shot.
void CAreaMapWnd::StartTimer(int id, int ms) { (id == amTimerRedraw ? redrawTimer_ : holdTimer_).StartOnce(ms); }

void CAreaMapWnd::StopTimer(int id) { (id == amTimerRedraw ? redrawTimer_ : holdTimer_).Stop(); }

void CAreaMapWnd::Redraw() {
    // Tiles and type pictures are decoded here, never in the paint handler.
    model_.PreloadTiles();
    if (services_.typeIcon) {
        // typeIcon is called here only for its loading; the returned bitmap is dropped.
        for (const amPaintPoi_S& p : model_.PaintPlan().pois) services_.typeIcon(p.poi);
    }
    Refresh(false);
}

void CAreaMapWnd::ShowMenu(int menuId, pxPoint_S client) {
    Update();  // the selection marker shows under the menu
    if (penDown_) {
        // A hold: GTK closes a menu at the release of the button that was down when it
        // opened, unless that release lands on an entry, so the menu would vanish as the pen
        // lifts. It opens once the pen is up and then stays until an entry or elsewhere is
        // tapped.
        heldMenu_ = heldMenu_S{menuId, client};
        return;
    }
    popupMenu(menuId, client);
}

void CAreaMapWnd::popupMenu(int menuId, pxPoint_S client) {
    wxMenu menu;
    FillMenu(menu, menuId);
    // Without an injected popup, wxPopupMenuAbove shows the menu at the client point.
    if (services_.popup) services_.popup(menu, wxPoint(client.x, client.y));
    else wxPopupMenuAbove(this, menu, wxPoint(client.x, client.y));
}

vuWString_C CAreaMapWnd::MapGridFolder(kwnMapRec_S* map) {
    return services_.gridFolder ? services_.gridFolder(map) : vuWString_C();
}

void CAreaMapWnd::onSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    // The viewport takes the new size first; then the buttons are laid out to it and the view
    // redrawn. Skip lets wx's own size handling run too.
    model_.Viewport().SetClientSize(size.x, size.y);
    buttons_.Layout(size.x, size.y);
    Redraw();
    event.Skip();
}

void CAreaMapWnd::onLeftDown(wxMouseEvent& event) {
    SetFocus();
    penDown_ = true;
    // A new press cancels a menu still waiting from an earlier hold.
    heldMenu_.reset();
    // The capture keeps motion and release events coming while the pen is outside the window.
    if (!HasCapture()) CaptureMouse();
    model_.OnPenDown(pointOf(event));
}

void CAreaMapWnd::onMotion(wxMouseEvent& event) {
    // A pen moves only while it touches the screen.
    if (event.LeftIsDown() && HasCapture()) model_.OnPenMove(pointOf(event));
}

void CAreaMapWnd::onLeftUp(wxMouseEvent& event) {
    penDown_ = false;
    if (HasCapture()) ReleaseMouse();
    // The model handles the release first; only then does a held menu open.
    model_.OnPenUp(pointOf(event));
    if (heldMenu_) {
        // std::exchange empties heldMenu_ before the popup opens, so events handled while the menu
        // is up see no waiting menu.
        const heldMenu_S held = *std::exchange(heldMenu_, std::nullopt);
        popupMenu(held.menuId, held.client);
    }
}

void CAreaMapWnd::onRightDown(wxMouseEvent& event) {
    SetFocus();
    model_.OnContextMenu(pointOf(event));
}

void CAreaMapWnd::onTimer(wxTimerEvent& event) { model_.OnTimer(event.GetId()); }

void CAreaMapWnd::onKeyDown(wxKeyEvent& event) {
    // Keys the model does not use are skipped on, so they reach the default handling and the
    // parents.
    if (!model_.OnKeyDown(keyOf(event.GetKeyCode()))) event.Skip();
}

void CAreaMapWnd::onKeyUp(wxKeyEvent& event) {
    // Key releases are always passed on as well.
    model_.OnKeyUp();
    event.Skip();
}

void CAreaMapWnd::onMenu(wxCommandEvent& event) {
    if (!model_.Command(event.GetId())) event.Skip();
}

void CAreaMapWnd::onUpdateUi(wxUpdateUIEvent& event) {
    event.Enable(model_.IsCommandEnabled(event.GetId()));
    // Only the zoom-rectangle and labels commands carry a check mark.
    if (event.GetId() == hhCmdZoomRect || event.GetId() == hhCmdLabels)
        event.Check(model_.IsCommandChecked(event.GetId()));
}

void CAreaMapWnd::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    // The plan is taken once per paint, so buttons, tiles, POIs and overlays are all drawn from
    // the same state.
    const amPaintPlan_S plan = model_.PaintPlan();
    // The buttons show exactly while the selected POI is in view.
    buttons_.SetVisible(plan.buttons && !plan.background);
    if (plan.background) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(emptyViewColour));
        dc.DrawRectangle(0, 0, size.x, size.y);
        return;
    }
    wxTileCanvas_C canvas(dc, tileSource_);
    const pxRect_S& v = plan.visible;
    // The final false asks that no tile be loaded during the paint; Redraw's preload does the
    // loading.
    model_.Tiles().Draw(canvas, 0, 0, size.x, size.y, v.left, v.top, v.Width(), v.Height(), false);
    // The drawing order sets the layering: tiles, then POIs, then the overview, the buttons, the
    // zoom hint and the drag frame on top.
    paintPois(dc, plan);
    if (plan.overview) model_.Tiles().DrawOverview(canvas, 0, 0, v.left, v.top, v.Width(), v.Height());
    paintButtons(dc);
    if (plan.zoomHint) {
        // The hint box is 30 pixels high and starts 40 above the bottom edge, with 5 pixels at
        // each side.
        const wxRect hint(5, size.y - 40, size.x - 10, 30);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(wxBrush(hintBrush));
        dc.DrawRoundedRectangle(hint, 2.5);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawLabel("Please draw a rectangle to zoom in.", hint, wxALIGN_CENTER);
    }
    if (plan.dragFrame) {
        dc.SetPen(wxPen(frameColour, plan.frameWidth));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(plan.frame.left, plan.frame.top, plan.frame.Width(), plan.frame.Height());
    }
}

void CAreaMapWnd::paintPois(wxDC& dc, const amPaintPlan_S& plan) {
    if (plan.pois.empty()) return;
    const amMetrics_S& m = model_.Metrics();
    dc.SetFont(labelFont_);
    dc.SetTextForeground(*wxBLACK);
    // Text is drawn without a background, so each label's rounded box shows behind it.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxFontMetrics fm = dc.GetFontMetrics();
    const int textHeight = fm.ascent + fm.descent;
    auto label = [&](const amPaintPoi_S& p, const wxColour& pen, const wxColour& brush) {
        // The label doubles "&" against mnemonics; wx draws text as it stands, so it is undone.
        const wxString text = wxControl::RemoveMnemonics(vuToWxString(p.label));
        const pxRect_S box =
            amLabelBox(p.client, dc.GetTextExtent(text).x, textHeight, fm.averageWidth, m, p.selected);
        const wxRect rect(box.left, box.top, box.Width(), box.Height());
        dc.SetPen(wxPen(pen, 1));
        dc.SetBrush(wxBrush(brush));
        dc.DrawRoundedRectangle(rect, 2);
        dc.DrawLabel(text, rect, wxALIGN_CENTER);
    };
    auto icon = [&](const amPaintPoi_S& p) {
        const wxBitmap typeIcon = services_.typeIcon ? services_.typeIcon(p.poi) : wxBitmap();
        if (typeIcon.IsOk()) drawIconCentred(dc, typeIcon, wxPoint(p.client.x, p.client.y), m.iconSize);
        else dc.DrawBitmap(defaultIcon_, p.client.x - m.halfIcon, p.client.y - m.halfIcon, true);
    };
    // Unselected labels go first and their icons after, so icons lie over labels.
    if (plan.labels) {
        for (const amPaintPoi_S& p : plan.pois) {
            if (!p.selected) label(p, labelPen, labelBrush);
        }
    }
    for (const amPaintPoi_S& p : plan.pois) {
        if (!p.selected) icon(p);
    }
    // Only the last entry is checked for selection. Its label, marker and icon go over everything
    // else.
    const amPaintPoi_S& last = plan.pois.back();
    if (last.selected) {
        label(last, selectedPen, selectedBrush);
        dc.DrawBitmap(marker_, last.client.x - m.halfMarker, last.client.y - m.halfMarker, true);
        icon(last);
    }
}

void CAreaMapWnd::paintButtons(wxDC& dc) {
    const MapOverlayButtons_C& bar = buttons_;
    for (const MapButton_C* b : bar.Bar().Buttons()) {
        if (!b->IsVisible()) continue;
        const pxRect_S& r = b->GetRect();
        if (b->IsPressed()) {
            const unsigned rgb = b->GetBackground();
            dc.SetPen(wxPen(wxColour(125, 125, 125), 1));
            // The button's background is a 0xRRGGBB value, unpacked into its three bytes.
            dc.SetBrush(wxBrush(wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)));
            // A pressed button gets a grey-edged box one pixel larger on each side.
            dc.DrawRoundedRectangle(r.left - 1, r.top - 1, r.Width() + 2, r.Height() + 2, 2.5);
        }
        // Any visible button other than Details draws the note picture.
        const wxBitmap& icon = b == &bar.Details() ? detailsIcon_ : noteIcon_;
        if (icon.IsOk()) dc.DrawBitmap(icon, r.left, r.top, true);
    }
}
