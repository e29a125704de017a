/*
 * Draws the followed map view's image, fitted to the pane, into a cached bitmap with the red
 * marker over it, and passes the mouse and arrow keys to overviewModel_C. The followed view is
 * never stored: source_ is a function called at each use, so a view that is gone answers null and
 * the next idle empties the pane. follow gives the model its client size before Follow. PaintInto
 * runs renderPicture whenever the model asks, the bitmap is missing or the size differs. onIdle
 * drops the bitmap when the image's raster or the global map's pieces change, and takes the marker
 * from the view.
 */
#include "app/desktop/panes/overview/OverviewWnd.h"

#include <cstring>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "app/common/wxgui/wxImageBitmap.h"
#include "app/desktop/mapview/AreaMapWnd.h"
#include "app/desktop/mapview/globalMapPieces.h"
#include "app/desktop/mapview/mainMapView.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/mapview/mapRaster.h"
#include "app/desktop/logic/DocMapView.h"
#include "app/desktop/logic/DocProject.h"
#include "base/projectdb/kwnRecords.h"

namespace {

wxRect toWx(const mvRect_S& r) { return {r.left, r.top, r.Width(), r.Height()}; }

}  // namespace

OverviewWnd_C::OverviewWnd_C(wxWindow* parent, const paneHost_S& host)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_SIMPLE | wxCLIP_CHILDREN),
      project_(host.project) {
    SetName(FramePaneDef(paneOverview).name);
    // The paint handler fills the whole client from the cached bitmap, so wxWidgets erases nothing
    // first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &OverviewWnd_C::onPaint, this);
    Bind(wxEVT_SIZE, &OverviewWnd_C::onSize, this);
    Bind(wxEVT_LEFT_DOWN, &OverviewWnd_C::onLeftDown, this);
    Bind(wxEVT_MOTION, &OverviewWnd_C::onMotion, this);
    Bind(wxEVT_LEFT_UP, &OverviewWnd_C::onLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &OverviewWnd_C::onCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &OverviewWnd_C::onKeyDown, this);
    Bind(wxEVT_IDLE, &OverviewWnd_C::onIdle, this);
}

void OverviewWnd_C::ResetOverview() {
    source_ = nullptr;
    model_.Reset();
    raster_.reset();
    picture_ = wxBitmap();
    const wxSize size = GetClientSize();
    // Reset empties the model's client rectangle, so the current size is given back and the
    // conversions keep working.
    model_.OnSize(size.x, size.y);
    Refresh();
}

void OverviewWnd_C::follow(std::function<mainMapView_C*()> source) {
    mainMapView_C* view = source ? source() : nullptr;
    if (!view) {
        ResetOverview();
        return;
    }
    source_ = std::move(source);
    const wxSize size = GetClientSize();
    // The client size goes in before Follow, which centres the visible rectangle with it; with an
    // empty client it would take the whole image.
    model_.OnSize(size.x, size.y);
    model_.Follow(view);
    raster_ = view->Image().Raster();
    Refresh();
}

void OverviewWnd_C::FollowMapWnd(mainMapView_C* view) {
    // The view pointer is captured as it is; the caller keeps it alive while it is followed.
    follow(view ? std::function<mainMapView_C*()>([view] { return view; }) : nullptr);
}

void OverviewWnd_C::FollowMapView(DocMapView_V* view) {
    const kwnMapRec_S* map = view ? view->GetMapRec() : nullptr;
    if (!map || !project_) {
        ResetOverview();
        return;
    }
    // The project and the map id are captured, not the view: each call looks the view up, and a
    // closed one answers null.
    follow([project = project_, mapId = map->id]() -> mainMapView_C* {
        DocMapView_V* v = project->MapViewOf(mapId);
        return v ? v->MapModel() : nullptr;
    });
}

void OverviewWnd_C::SetMarker(const mvRect_S& imageRect) {
    if (model_.SetMarker(imageRect)) Refresh();
}

void OverviewWnd_C::renderPicture() {
    const wxSize size = GetClientSize();
    // The old bitmap goes first, so a client of zero size leaves none and PaintInto draws only the
    // marker.
    picture_ = wxBitmap();
    if (size.x < 1 || size.y < 1) return;
    picture_.Create(size);
    wxMemoryDC mem(picture_);
    mem.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
    mem.Clear();
    AreaMapWnd_V* view = Followed();
    if (!model_.HasPicture() || !view) return;
    // This is the whole image in client pixels, clipped to the client.
    const wxRect place = toWx(model_.ImageRectToClient({0, 0, view->Viewport().ImageWidth(), view->Viewport().ImageHeight()})).Intersect(
        wxRect(wxPoint(0, 0), size));
    if (place.IsEmpty()) return;
    if (!raster_) {
        // The global map has no picture of its own: its area is shown plain, with the pictures
        // of the calibrated maps on it.
        mem.SetBrush(*wxWHITE_BRUSH);
        mem.SetPen(*wxLIGHT_GREY_PEN);
        mem.DrawRectangle(place);
        drawGlobalPieces(mem, size);
        return;
    }
    imgImage_C fitted;
    if (!mapFitPicture(*raster_, place.width, place.height, fitted)) return;
    wxImage image(fitted.Width(), fitted.Height(), false);
    // wxImage(w, h) holds w*h*3 RGB bytes and the copy takes fitted's SizeBytes, so fitted must
    // have exactly that layout.
    std::memcpy(image.GetData(), fitted.Pixels(), fitted.SizeBytes());
    mem.DrawBitmap(wxBitmap(image), place.x, place.y, false);
}

namespace {

// The global map's view when it is the one followed; none otherwise.
mainMapView_C* followedGlobal(mainMapView_C* followed) {
    return followed && followed->IsGlobalMap() ? followed : nullptr;
}

}  // namespace

void OverviewWnd_C::drawGlobalPieces(wxDC& dc, const wxSize& size) {
    mainMapView_C* global = followedGlobal(Followed());
    if (!global) return;
    const mvRect_S area{0, 0, size.x, size.y};
    const auto toClient = [this](mvPoint_S p) { return model_.ImageToClient(p); };
    // The client area in image pixels is normalized because ClientRectToImage keeps the corners in
    // the order they come out.
    for (const globalPiece_S& g : mapGlobalPiecesFor(*global, area, model_.ClientRectToImage(area).Normalized(), toClient)) {
        // A map whose picture has not come yet is left out; the global map's view asks for it,
        // and the overview draws again once it is there (onIdle).
        const std::shared_ptr<mapRaster_C>& raster = g.view->Image().Raster();
        imgImage_C piece;
        if (raster && mapRenderPiece(*raster, g.box, g.part, piece))
            dc.DrawBitmap(wxBitmapOf(piece), g.part.left, g.part.top, false);
    }
}

std::vector<uint64_t> OverviewWnd_C::pieceRasters() const {
    std::vector<uint64_t> ids;
    if (mainMapView_C* global = followedGlobal(Followed()))
        for (AreaMapWnd_V* v : global->Env().GetMapViews()) ids.push_back(v->Image().Raster() ? v->Image().Raster()->Id() : 0);
    return ids;
}

void OverviewWnd_C::PaintInto(wxDC& dc) {
    // The picture is rendered again when the model asks, when there is no bitmap yet, or when the
    // client size changed.
    if (model_.NeedsRefresh() || !picture_.IsOk() || picture_.GetSize() != GetClientSize()) {
        renderPicture();
        model_.Refreshed();
    }
    if (picture_.IsOk()) dc.DrawBitmap(picture_, 0, 0, false);
    const mvRect_S marker = model_.MarkerClientRect();
    if (marker.IsEmpty()) return;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(255, 255, 255), 3));
    // A white outline, one pixel larger, goes under the red frame.
    dc.DrawRectangle(toWx(marker).Inflate(1));
    dc.SetPen(wxPen(wxColour(220, 30, 30), 2));
    dc.DrawRectangle(toWx(marker));
}

void OverviewWnd_C::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintInto(dc);
}

void OverviewWnd_C::onSize(wxSizeEvent& event) {
    // Skip lets the default size handling run as well.
    event.Skip();
    const wxSize size = GetClientSize();
    model_.OnSize(size.x, size.y);
    Refresh(false);
}

void OverviewWnd_C::onLeftDown(wxMouseEvent& event) {
    // The focus comes here so that the arrow keys pressed afterwards reach onKeyDown.
    SetFocus();
    model_.LeftDown({event.GetX(), event.GetY()});
    // Only a press on the marker captures the mouse; a press beside it is settled by LeftUp from
    // its state alone.
    if (model_.WantsCapture() && !HasCapture()) CaptureMouse();
    updateCursor();
}

void OverviewWnd_C::onMotion(wxMouseEvent& event) {
    event.Skip();
    if (model_.MouseMove({event.GetX(), event.GetY()}, HasCapture())) Refresh(false);
    updateCursor();
}

void OverviewWnd_C::onLeftUp(wxMouseEvent& event) {
    event.Skip();
    // The capture is read before it is released, because LeftUp needs to know whether the drag was
    // captured.
    const bool captured = HasCapture();
    if (captured) ReleaseMouse();
    if (model_.LeftUp({event.GetX(), event.GetY()}, captured, Followed())) Refresh(false);
    updateCursor();
}

// The drag ends as if released without capture, so the view is not moved; the next idle takes the
// marker from the view again.
void OverviewWnd_C::onCaptureLost(wxMouseCaptureLostEvent&) { model_.LeftUp({}, false, nullptr); }

void OverviewWnd_C::onKeyDown(wxKeyEvent& event) {
    int dx = 0, dy = 0;
    switch (event.GetKeyCode()) {
        case WXK_LEFT: dx = -1; break;
        case WXK_RIGHT: dx = 1; break;
        case WXK_UP: dy = -1; break;
        case WXK_DOWN: dy = 1; break;
        default: break;
    }
    // Keys other than the arrows go on to other handlers.
    if (!dx && !dy) {
        event.Skip();
        return;
    }
    // An arrow key stays here, as in the map view: passed on, GTK would move the focus with it.
    if (model_.ScrollKey(dx, dy)) {
        // The picture follows the overview's own scroll.
        model_.OnSize(GetClientSize().x, GetClientSize().y);
        Refresh(false);
    }
}

void OverviewWnd_C::onIdle(wxIdleEvent& event) {
    event.Skip();
    AreaMapWnd_V* view = Followed();
    // With no view, the pane is reset only while it still holds a source or a picture, not on
    // every idle.
    if (!view) {
        // The followed view closed: nothing of it is shown any more.
        if (source_ || model_.HasPicture()) ResetOverview();
        return;
    }
    // During a drag the marker follows the pointer; taking the view's shown area now would undo
    // the drag.
    if (model_.State() == stateDragging) return;
    // The view's picture came in more detail (a large map opens in steps): drawn again.
    if (view->Image().Raster() != raster_) {
        raster_ = view->Image().Raster();
        // With the bitmap gone, the next PaintInto renders the picture again.
        picture_ = wxBitmap();
        Refresh(false);
    }
    // On the global map: a calibrated map's picture came (or changed).
    if (std::vector<uint64_t> ids = pieceRasters(); ids != pieceRasters_) {
        pieceRasters_ = std::move(ids);
        picture_ = wxBitmap();
        Refresh(false);
    }
    // SetMarker repaints only when the shown area has changed.
    if (view->Viewport().HasImage()) SetMarker(view->Viewport().ShownArea());
}

void OverviewWnd_C::updateCursor() {
    switch (model_.Cursor()) {
        case cursorOverMarker: SetCursor(wxCursor(wxCURSOR_HAND)); break;
        case cursorDragging: SetCursor(wxCursor(wxCURSOR_SIZING)); break;
        case cursorOutside: SetCursor(wxCursor(wxCURSOR_CROSS)); break;
        case cursorArrow: SetCursor(wxCursor(wxCURSOR_ARROW)); break;
    }
}
