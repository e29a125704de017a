// What the mouse does on a map view: the modes, and what a press, a drag and a release do in
// each. The window feeds it its mouse events (through the view's Mouse()); it pans and zooms
// the view's viewport, asks the view's hit test, tip and object moves, and the view's window
// host for capture and the drag timer, all through mapMouseView_V.
//
// Mouse modes (mouseMode_E) and the moves between them:
//   Idle         -> Panning        OnLButtonDown away from objects (also while a click action is armed)
//   Idle         -> ObjectUnder    OnHover finds an object (the editor view's hit test)
//   ObjectUnder  -> ObjectPressed  OnLButtonDown; the drag timer starts
//   ObjectPressed: the drag starts on a move of 5 pixels or more, or when the timer fires while
//                  the pointer is away from the press point; OnLButtonUp moves the object
//   any          -> AreaZoom       ToggleAreaZoom; OnLButtonUp zooms to the band
//   any          -> ClickArmed     ToggleClickAction; a release without movement runs it
//   any          -> Idle           OnLButtonUp, OnCaptureLost (nothing moves)
#pragma once

#include "app/desktop/mapview/mapGeometry.h"

class mapViewHost_V;
class mapViewport_C;

enum mouseMode_E : int {
    mouseIdle = 0,
    mousePanning = 1,
    mouseAreaZoom = 2,
    mouseClickArmed = 3,
    mouseObjectUnder = 4,
    mouseObjectPressed = 5,
};

// What the mouse modes ask of their view; the map view base implements it.
class mapMouseView_V {
public:
    // Where the view looks: a pan scrolls it, an area zoom zooms it.
    virtual mapViewport_C& Viewport() = 0;
    // The window's capture, drag timer and pointer; none without a window.
    virtual mapViewHost_V* Host() const = 0;
    virtual void Repaint(bool erase) = 0;
    // The view's answers to the pointer: hover, hit test and selection, the dragged object's
    // place, the object's move, the armed click action, the POI tip.
    virtual void OnHover(mvPoint_S client) = 0;
    virtual bool HitTestSelect(mvPoint_S client) = 0;
    virtual void InvalidateObjAt(mvPoint_S client) = 0;
    virtual bool MoveSelObj(mvPoint_S delta) = 0;
    virtual bool OnClickAction(mvPoint_S client) = 0;
    virtual void ShowPOIInfoTip(int ignored) = 0;
    virtual void HidePOIInfoTip() = 0;
    // The zoom or the place changed (an area zoom).
    virtual void OnZoomChanged() = 0;
    virtual void OnViewChanged() = 0;

protected:
    ~mapMouseView_V() = default;
};

class mapMouse_C {
public:
    static constexpr int dragTimerMs = 500;
    static constexpr int dragStartPx = 5;

    explicit mapMouse_C(mapMouseView_V& view) : view_(view) {}
    mapMouse_C(const mapMouse_C&) = delete;
    mapMouse_C& operator=(const mapMouse_C&) = delete;

    void OnLButtonDown(mvPoint_S p);
    void OnMouseMove(mvPoint_S p);
    void OnLButtonUp(mvPoint_S p);
    void OnDragTimer();
    // The capture went elsewhere (another window, a menu, a grab): whatever the button was
    // doing ends here and nothing is moved.
    void OnCaptureLost();

    void ToggleAreaZoom();
    bool IsAreaZoomArmed() const { return areaZoomArmed_; }
    // Arms or disarms a click action (the editor's add POI and add calibration point).
    void ToggleClickAction();
    bool IsClickActionArmed() const { return clickArmed_; }
    // Nothing armed, idle, no band (the view was reset).
    void Reset();

    int GetMode() const { return mode_; }
    // The editor's hover sets ObjectUnder or Idle.
    void SetMode(int mode) { mode_ = mode; }
    // The area zoom's band in client points, normalised; empty when none.
    const mvRect_S& GetZoomBand() const { return zoomBand_; }
    // The last scroll or drag offset in client pixels (a dragged object is drawn moved by it).
    mvPoint_S GetDelta() const { return delta_; }
    void SetDelta(mvPoint_S d) { delta_ = d; }
    bool IsDragStarted() const { return dragStarted_; }
    // A pan drag has moved the map since the button went down.
    bool IsPanned() const { return panned_; }

private:
    bool hasCapture() const;

    mapMouseView_V& view_;
    int mode_ = mouseIdle;  // mouseMode_E
    bool areaZoomArmed_ = false;
    bool clickArmed_ = false;
    bool dragStarted_ = false;
    bool panned_ = false;
    mvRect_S zoomBand_;
    mvPoint_S delta_;
    mvPoint_S press_;  // client point of the button-down
    mvPoint_S last_;   // client point of the previous mouse message
};
