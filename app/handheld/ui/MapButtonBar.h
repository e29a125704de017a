// The buttons that float over the map (Details, Take Note): plain objects the map view lays
// out, draws and feeds with pen events.
//
// Layout: the first button is the 32 x 32 square in the client area's bottom-right corner,
// shrunk by 2 pixels on every side (28 x 28); each further button lies 34 pixels further left.
// Pen down presses the first visible button (in the order of adding) under the point; pen up
// runs its action only when the point still lies in it, and always ends the press.
#pragma once

#include <functional>
#include <vector>

#include "app/common/logic/PixelGeometry.h"

class MapButton_C {
public:
    using action_F = std::function<void()>;
    explicit MapButton_C(action_F action = {}, unsigned background = 0xD2F5FF) : action_(std::move(action)), background_(background) {}

    bool HitTest(int x, int y) const { return visible_ && rect_.Contains(x, y); }
    const pxRect_S& GetRect() const { return rect_; }
    void SetRect(const pxRect_S& rect) { rect_ = rect; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsPressed() const { return pressed_; }
    void SetPressed(bool pressed) { pressed_ = pressed; }
    unsigned GetBackground() const { return background_; }  // 0xRRGGBB
    void SetBackground(unsigned rgb) { background_ = rgb; }
    void Run() const {
        if (action_) action_();
    }

private:
    action_F action_;      // run when released over the button
    pxRect_S rect_;
    bool visible_ = true;
    bool pressed_ = false;
    unsigned background_;  // behind the pressed look, 0xRRGGBB
};

class MapButtonBar_C {
public:
    static constexpr int maxButtons = 20;
    static constexpr int cellPx = 32;   // square of one button
    static constexpr int insetPx = 2;   // shrink on every side
    static constexpr int stepPx = 34;   // distance to the next button on the left

    // False when the bar is full. The bar does not own the button.
    bool Add(MapButton_C* button);
    void Layout(int clientWidth, int clientHeight);
    // True when a visible button was hit (it is pressed then).
    bool OnButtonDown(int x, int y);
    // True when an action ran.
    bool OnButtonUp(int x, int y);
    MapButton_C* GetPressed() const { return pressed_; }
    const std::vector<MapButton_C*>& Buttons() const { return buttons_; }

private:
    std::vector<MapButton_C*> buttons_;
    MapButton_C* pressed_ = nullptr;
};

// The map view's two buttons: Details (the right-most) and Take Note. Each sends its command
// to the view's routing when released over itself; both show exactly while the selected POI is
// in view (the view says so at every paint).
class MapOverlayButtons_C {
public:
    using send_F = std::function<void(int command)>;
    static constexpr unsigned detailsRgb = 0xD2FFD2;  // behind the pressed look, 0xRRGGBB
    static constexpr unsigned noteRgb = 0xFEFBDB;

    MapOverlayButtons_C(int detailsCommand, int noteCommand, send_F send);
    MapOverlayButtons_C(const MapOverlayButtons_C&) = delete;
    MapOverlayButtons_C& operator=(const MapOverlayButtons_C&) = delete;

    void Layout(int clientWidth, int clientHeight) { bar_.Layout(clientWidth, clientHeight); }
    void SetVisible(bool visible);
    bool OnButtonDown(int x, int y) { return bar_.OnButtonDown(x, y); }
    bool OnButtonUp(int x, int y) { return bar_.OnButtonUp(x, y); }

    const MapButtonBar_C& Bar() const { return bar_; }
    const MapButton_C& Details() const { return details_; }
    const MapButton_C& Note() const { return note_; }

private:
    MapButton_C details_;
    MapButton_C note_;
    MapButtonBar_C bar_;
};
