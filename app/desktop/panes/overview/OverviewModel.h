// The Overview pane without its window: the followed map view's whole image fitted into the
// pane, the marker over the part the view shows, dragging the marker and clicking beside it to
// move the view, and the arrow keys.
//
// Geometry: the overview has its own zoom (the fit of the followed image), its own visible
// rectangle (centre in image pixels, size = the client size) and client rectangle, and converts
// with the map views' rules (mapGeometry.h): client -> image through the visible rectangle seen
// at that zoom.
//
// States of the mouse, and the function that enters each:
//   stateNone      0  no view followed                  Reset, MouseMove
//   stateDragging  1  dragging the marker               LeftDown inside the marker
//   statePressed   2  button down beside the marker     LeftDown outside
//   stateOver      3  pointer over the marker           MouseMove
//   stateOutside   4  pointer beside the marker         MouseMove, LeftUp after statePressed
//
// The marker is the followed view's shown area in image pixels; it is taken from the view when
// the view is followed, so that the first paint already shows it, and again whenever the view
// paints with a changed shown area. The model keeps no view: the window hands it the followed
// view, looked up at each use, where one is read or centred.
#pragma once

#include "app/desktop/mapview/mapGeometry.h"

class AreaMapWnd_V;

enum overviewState_E : int { stateNone = 0, stateDragging = 1, statePressed = 2, stateOver = 3, stateOutside = 4 };

// What the window shows for a state.
enum overviewCursor_E : int { cursorArrow, cursorOverMarker, cursorDragging, cursorOutside };

class overviewModel_C {
public:
    static constexpr int frameBorder = 31;  // the zoom frame's edge around the marker, client pixels

    overviewModel_C() { Reset(); }

    // No view; zoom 100, scale not computed, client rectangle empty.
    void Reset();
    // The view's image is shown (its size read now) and its shown area becomes the marker; none
    // shows no picture.
    void Follow(const AreaMapWnd_V* view);
    // True when a view with a picture is followed.
    bool HasPicture() const;

    // The client size changed: the fit is computed again.
    void OnSize(int width, int height);
    // The view painted: its shown area is the marker. True when the marker changed.
    bool SetMarker(const mvRect_S& imageRect);
    const mvRect_S& Marker() const { return marker_; }

    int Zoom() const { return zoom_; }
    float Scale() const { return scale_; }
    const mvRect_S& VisibleRect() const { return visible_; }
    // The cached picture must be drawn again (after a reset, a follow and a resize); the
    // window clears it once drawn.
    bool NeedsRefresh() const { return refresh_; }
    void Refreshed() { refresh_ = false; }

    mvPoint_S ClientToImage(mvPoint_S client) const;
    mvPoint_S ImageToClient(mvPoint_S image) const;
    mvRect_S ImageRectToClient(const mvRect_S& image) const;
    mvRect_S ClientRectToImage(const mvRect_S& client) const;
    // The marker in client pixels, and with the frame around it; empty without marker.
    mvRect_S MarkerClientRect() const;
    mvRect_S MarkerFrameRect() const;

    // Mouse; each returns whether the window must repaint. The release centres view (the one
    // followed now; none: nothing is centred).
    bool LeftDown(mvPoint_S p);
    bool MouseMove(mvPoint_S p, bool hasCapture);
    bool LeftUp(mvPoint_S p, bool hasCapture, AreaMapWnd_V* view);
    overviewState_E State() const { return state_; }
    bool WantsCapture() const { return state_ == stateDragging; }
    overviewCursor_E Cursor() const;

    // Arrow keys scroll the overview's own visible rectangle by a tenth of the client size.
    // dx, dy: -1, 0 or 1. True when it moved.
    bool ScrollKey(int dx, int dy);

private:
    void fit();
    void offsetMarker(mvPoint_S delta);

    int imageW_ = 0, imageH_ = 0;
    bool refresh_ = true;
    mvRect_S marker_;
    overviewState_E state_ = stateNone;
    int zoom_ = 100;
    float scale_ = -1.0f;
    mvPoint_S press_, last_;
    bool moved_ = false;
    mvRect_S visible_;
    mvRect_S client_;
};
