// What a map view's window does for its model (AreaMapWnd_V and the parts it joins): capture,
// timer, repaint, the pointer and the screen. The window implements it; tests script it.
#pragma once

#include <functional>

#include "app/desktop/mapview/mapGeometry.h"

// What the window does for its model.
class mapViewHost_V {
public:
    // The whole client area is drawn again (erase: the background is cleared first).
    virtual void Repaint(bool erase) = 0;
    // The view is drawn at once (hover highlight).
    virtual void DrawNow() = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    virtual bool HasCapture() const = 0;
    // The one-shot drag timer; OnDragTimer when it fires.
    virtual void StartDragTimer(int ms) = 0;
    virtual void StopDragTimer() = 0;
    // The pointer's current client position.
    virtual mvPoint_S GetPointerPos() const = 0;
    // The window's size, border included (the scroll step is a tenth of it).
    virtual mvSize_S GetWindowSize() const = 0;
    // The wait cursor while an image loads.
    virtual void SetBusy(bool /*busy*/) {}
    // A client point on the screen (popups next to the view, such as the POI tip).
    virtual mvPoint_S ClientToScreen(mvPoint_S p) const { return p; }
    // What hands work from another thread to the user-interface thread, to run there when the
    // program next waits (callable from any thread, at any time while the program runs).
    // None: large pictures are decoded on the spot.
    using uiPost_F = std::function<void(std::function<void()>)>;
    virtual uiPost_F UiPoster() const { return {}; }
    // Prints what the window shows, or shows it in the print preview (errors reach the user).
    virtual void Print(bool /*preview*/) {}

protected:
    ~mapViewHost_V() = default;
};
