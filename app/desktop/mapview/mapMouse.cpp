/*
 * Turns the window's button, move, timer and capture-loss events into pans, area zooms, object
 * drags and armed click actions on the view. A button press picks the gesture from the armed flags
 * and the mode, records the press point and captures the mouse. Moves and the release act only
 * while the mouse is captured. The release ends the gesture; losing capture ends it without moving
 * anything, keeping only the armed flags.
 */
#include "app/desktop/mapview/mapMouse.h"

#include <cstdlib>

#include "app/desktop/mapview/mapViewHost.h"
#include "app/desktop/mapview/mapViewport.h"

// Without a host nothing can be captured, so moves and releases do nothing beyond hover.
bool mapMouse_C::hasCapture() const { return view_.Host() && view_.Host()->HasCapture(); }

void mapMouse_C::Reset() {
    delta_ = {};
    areaZoomArmed_ = clickArmed_ = dragStarted_ = panned_ = false;
    zoomBand_ = {};
    mode_ = mouseIdle;
}

void mapMouse_C::ToggleAreaZoom() {
    view_.HidePOIInfoTip();
    areaZoomArmed_ = !areaZoomArmed_;
    // Disarming returns to Idle even while a click action stays armed.
    mode_ = areaZoomArmed_ ? mouseAreaZoom : mouseIdle;
    if (!areaZoomArmed_) zoomBand_ = {};
}

void mapMouse_C::ToggleClickAction() {
    clickArmed_ = !clickArmed_;
    mode_ = clickArmed_ ? mouseClickArmed : mouseIdle;
}

void mapMouse_C::OnLButtonDown(mvPoint_S p) {
    mapViewHost_V* host = view_.Host();
    delta_ = {};
    press_ = p;
    if (areaZoomArmed_) {
        mode_ = mouseAreaZoom;
        last_ = p;
    } else if (mode_ == mouseObjectUnder) {
        view_.HitTestSelect(p);
        mode_ = mouseObjectPressed;
        dragStarted_ = false;
        if (host) host->StartDragTimer(dragTimerMs);
    } else {
        mode_ = mousePanning;
        panned_ = false;
        view_.Viewport().ForgetScrollRest();
        last_ = p;
    }
    if (host) host->CaptureMouse();
}

void mapMouse_C::OnMouseMove(mvPoint_S p) {
    // Hover runs on every move, captured or not, so the view can set ObjectUnder through SetMode.
    view_.OnHover(p);
    if (!hasCapture()) return;
    if (areaZoomArmed_) {
        zoomBand_ = mvRectOfPoints(press_, p);
        view_.Repaint(false);
    } else if (mode_ == mouseObjectPressed) {
        view_.InvalidateObjAt(last_);
        if (dragStarted_) view_.HidePOIInfoTip();
        // The delta runs from the press point, not the previous move, because the dragged object
        // is drawn offset by the whole movement.
        delta_ = {p.x - press_.x, p.y - press_.y};
        // Example: a move to the press point plus (3, -5) starts the drag, since |-5| >= 5; plus
        // (4, 4) does not.
        if (!dragStarted_ && (std::abs(delta_.x) >= dragStartPx || std::abs(delta_.y) >= dragStartPx)) {
            dragStarted_ = true;
            view_.InvalidateObjAt(p);
        }
    } else if (mode_ == mousePanning) {
        view_.HidePOIInfoTip();
        // The pointer moving 10 pixels right gives delta.x = -10, scrolled at once on every move.
        delta_ = {last_.x - p.x, last_.y - p.y};
        panned_ = true;
        view_.Viewport().ScrollBy(delta_);
        view_.Repaint(false);
    }
    last_ = p;
}

void mapMouse_C::OnDragTimer() {
    mapViewHost_V* host = view_.Host();
    if (host) host->StopDragTimer();
    // The timer fires once per press; it acts only on a pressed object whose drag has not started.
    if (mode_ != mouseObjectPressed || dragStarted_ || !host) return;
    const mvPoint_S now = host->GetPointerPos();
    // The pointer still on the press point starts no drag, and the timer is not restarted, so only
    // a 5-pixel move starts it then.
    if (now == press_) return;
    dragStarted_ = true;
    delta_ = {now.x - press_.x, now.y - press_.y};
    view_.InvalidateObjAt(now);
}

void mapMouse_C::OnLButtonUp(mvPoint_S p) {
    // hasCapture implies a host, so the host calls below have one.
    if (!hasCapture()) return;
    mapViewHost_V* host = view_.Host();
    host->ReleaseMouse();
    host->StopDragTimer();
    mode_ = mouseIdle;
    if (areaZoomArmed_) {
        zoomBand_ = {};
        // The band runs from press to release; the view repaints only when the viewport takes the
        // zoom, but OnZoomChanged is called either way.
        if (view_.Viewport().ZoomToClientRect(mvRectOfPoints(press_, p))) {
            view_.Repaint(true);
            view_.OnViewChanged();
        }
        areaZoomArmed_ = false;
        if (clickArmed_) mode_ = mouseClickArmed;
        view_.OnZoomChanged();
    } else if (dragStarted_) {
        delta_ = {p.x - press_.x, p.y - press_.y};
        dragStarted_ = false;
        // The object moves by the full offset from the press point at release.
        view_.MoveSelObj(delta_);
    } else if (panned_) {
        panned_ = false;
        delta_ = {last_.x - p.x, last_.y - p.y};
        // The last stretch between the previous move and the release is scrolled as well.
        view_.Viewport().ScrollBy(delta_);
        view_.Repaint(false);
        last_ = p;
        if (clickArmed_) mode_ = mouseClickArmed;
    } else if (clickArmed_) {
        // An armed click action runs once, disarmed before it runs; the mode stays Idle.
        clickArmed_ = false;
        view_.OnClickAction(p);
    } else {
        if (view_.HitTestSelect(p)) view_.ShowPOIInfoTip(0);
        else view_.HidePOIInfoTip();
    }
}

void mapMouse_C::OnCaptureLost() {
    if (view_.Host()) view_.Host()->StopDragTimer();
    zoomBand_ = {};
    dragStarted_ = false;
    panned_ = false;
    delta_ = {};
    view_.Viewport().ForgetScrollRest();
    // Only the armed flags decide the mode the view returns to.
    mode_ = areaZoomArmed_ ? mouseAreaZoom : clickArmed_ ? mouseClickArmed : mouseIdle;
    view_.Repaint(false);
}
