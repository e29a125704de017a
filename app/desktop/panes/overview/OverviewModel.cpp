/*
 * Keeps the Overview pane's geometry and mouse states without any window: the followed image's
 * size, a fit zoom, the visible rectangle in image pixels and the client rectangle. Follow and
 * OnSize set the geometry, and fit derives the zoom from it. Every conversion between client and
 * image pixels goes through visible_ scaled by factorOf(zoom_). The mouse handlers step through
 * the states, shift the marker while dragging and centre the followed view on release, and
 * ScrollKey moves visible_. Reset, Follow and OnSize raise the refresh flag, which the window
 * clears once it has drawn.
 */
#include "app/desktop/panes/overview/OverviewModel.h"

#include "app/desktop/mapview/AreaMapWnd.h"

namespace {

// Image pixels per client pixel: zoom 200 gives 0.5, and zoom 12 gives about 8.33.
float factorOf(int zoom) { return static_cast<float>(1.0 / (zoom / 100.0)); }

}  // namespace

void overviewModel_C::Reset() {
    imageW_ = imageH_ = 0;
    zoom_ = 100;
    scale_ = -1.0f;
    press_ = last_ = {};
    client_ = {};
    moved_ = false;
    state_ = stateNone;
    marker_ = {};
    refresh_ = true;
}

bool overviewModel_C::HasPicture() const { return imageW_ > 0 && imageH_ > 0; }

void overviewModel_C::Follow(const AreaMapWnd_V* view) {
    imageW_ = view && view->Viewport().HasImage() ? view->Viewport().ImageWidth() : 0;
    imageH_ = view && view->Viewport().HasImage() ? view->Viewport().ImageHeight() : 0;
    // Without a client size the visible rectangle is the whole image; otherwise it is centred on
    // the image with the client's size.
    if (client_.IsEmpty()) visible_ = {0, 0, imageW_, imageH_};
    else visible_ = mvCenteredRect(imageW_ / 2, imageH_ / 2, client_.Width(), client_.Height());
    marker_ = view && view->Viewport().HasImage() ? view->Viewport().ShownArea() : mvRect_S{};
    OnSize(client_.Width(), client_.Height());
}

void overviewModel_C::OnSize(int width, int height) {
    client_ = {0, 0, width, height};
    visible_ = mvCenteredRect(visible_.CenterX(), visible_.CenterY(), width, height);
    fit();
    refresh_ = true;
}

void overviewModel_C::fit() {
    if (!HasPicture() || client_.IsEmpty()) return;
    const float clientAspect = static_cast<float>(client_.Width()) / static_cast<float>(client_.Height());
    const float imageAspect = static_cast<float>(imageW_) / static_cast<float>(imageH_);
    // The axis that limits the fit decides. A 200x100 client and a 1000x800 image have aspects 2
    // and 1.25, so scale = 800/100 = 8 and zoom = int(12.5) = 12.
    scale_ = clientAspect >= imageAspect ? static_cast<float>(imageH_) / static_cast<float>(client_.Height())
                                         : static_cast<float>(imageW_) / static_cast<float>(client_.Width());
    zoom_ = static_cast<int>((1.0f / scale_) * 100.0f);
    // A picture smaller than the pane is shown at 100 % at most; a zoom of 0 would divide by 0.
    if (zoom_ < 1) zoom_ = 1;
}

bool overviewModel_C::SetMarker(const mvRect_S& imageRect) {
    if (marker_ == imageRect) return false;
    marker_ = imageRect;
    return true;
}

mvPoint_S overviewModel_C::ClientToImage(mvPoint_S client) const {
    const float f = factorOf(zoom_);
    const int cx = visible_.CenterX(), cy = visible_.CenterY();
    // This is the visible rectangle seen at this zoom: the client size times the factor, around
    // the same centre. At zoom 12 a 200x100 client reaches 833 image pixels to each side of the
    // centre and 416 above and below.
    const int hw = static_cast<int>(visible_.Width() * f * 0.5), hh = static_cast<int>(visible_.Height() * f * 0.5);
    return MapRectToRect(client, client_, {cx - hw, cy - hh, cx + hw, cy + hh});
}

mvPoint_S overviewModel_C::ImageToClient(mvPoint_S image) const {
    const float f = factorOf(zoom_);
    const int cx = visible_.CenterX(), cy = visible_.CenterY();
    const int hw = static_cast<int>(visible_.Width() * f * 0.5), hh = static_cast<int>(visible_.Height() * f * 0.5);
    return MapRectToRect(image, {cx - hw, cy - hh, cx + hw, cy + hh}, client_);
}

mvRect_S overviewModel_C::ImageRectToClient(const mvRect_S& r) const {
    const mvPoint_S a = ImageToClient({r.left, r.top}), b = ImageToClient({r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

mvRect_S overviewModel_C::ClientRectToImage(const mvRect_S& r) const {
    const mvPoint_S a = ClientToImage({r.left, r.top}), b = ClientToImage({r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

mvRect_S overviewModel_C::MarkerClientRect() const {
    if (marker_.IsEmpty() || !HasPicture()) return {};
    return ImageRectToClient(marker_);
}

mvRect_S overviewModel_C::MarkerFrameRect() const {
    const mvRect_S r = MarkerClientRect();
    if (r.IsEmpty()) return {};
    // The marker is grown by frameBorder on each side, so the frame is empty exactly when the
    // marker is.
    return {r.left - frameBorder, r.top - frameBorder, r.right + frameBorder, r.bottom + frameBorder};
}

void overviewModel_C::offsetMarker(mvPoint_S delta) {
    const float f = factorOf(zoom_);
    // The client delta becomes image pixels through the factor and is truncated toward zero; at
    // zoom 50 (factor 2) a move of 3 client pixels shifts the marker 6 image pixels.
    marker_ = marker_.Offset(static_cast<int>(delta.x * f), static_cast<int>(delta.y * f));
}

bool overviewModel_C::LeftDown(mvPoint_S p) {
    if (!HasPicture()) return false;
    if (marker_.Contains(ClientToImage(p))) {
        press_ = last_ = p;
        state_ = stateDragging;
        moved_ = false;
    } else {
        state_ = statePressed;
    }
    // No repaint is needed because the press changes only the state; the window captures the mouse
    // only for stateDragging.
    return false;
}

bool overviewModel_C::MouseMove(mvPoint_S p, bool hasCapture) {
    if (hasCapture && state_ == stateDragging) {
        offsetMarker({p.x - last_.x, p.y - last_.y});
        moved_ = true;
        last_ = p;
        return true;
    }
    // A press beside the marker keeps its state until the release, whatever the pointer passes
    // over.
    if (state_ == statePressed) return false;
    if (!HasPicture()) state_ = stateNone;
    else state_ = marker_.Contains(ClientToImage(p)) ? stateOver : stateOutside;
    return false;
}

bool overviewModel_C::LeftUp(mvPoint_S p, bool hasCapture, AreaMapWnd_V* view) {
    if (state_ == statePressed) {
        if (view) view->CenterOn(ClientToImage(p));
        state_ = stateOutside;
        return false;
    }
    state_ = stateNone;
    // Without capture, which includes a lost capture, or without any move, the drag ends with no
    // repaint and the view is not centred.
    if (!hasCapture || !moved_) return false;
    moved_ = false;
    offsetMarker({p.x - last_.x, p.y - last_.y});
    last_ = p;
    if (view) view->CenterOn({marker_.CenterX(), marker_.CenterY()});
    return true;
}

overviewCursor_E overviewModel_C::Cursor() const {
    switch (state_) {
        case stateDragging: return cursorDragging;
        case stateOver: return cursorOverMarker;
        case statePressed:
        case stateOutside: return cursorOutside;
        case stateNone: break;
    }
    return cursorArrow;
}

bool overviewModel_C::ScrollKey(int dx, int dy) {
    // The step is a tenth of the client size: a 200x100 client steps 20 or 10, and a client under
    // 10 pixels gives 0, so nothing moves.
    mvPoint_S step{dx * (client_.Width() / 10), dy * (client_.Height() / 10)};
    if (step.x == 0 && step.y == 0) return false;
    if (HasPicture()) mvClampScrollStep(visible_, factorOf(zoom_), imageW_, imageH_, &step);
    if (step.x == 0 && step.y == 0) return false;
    visible_ = visible_.Offset(step.x, step.y);
    return true;
}
