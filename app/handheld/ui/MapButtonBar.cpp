/*
 * Lays buttons out right to left from the bottom-right corner and turns a pen press and release
 * over the same button into its action. MapOverlayButtons_C wires two such buttons to a command
 * sender.
 */
#include "app/handheld/ui/MapButtonBar.h"

bool MapButtonBar_C::Add(MapButton_C* button) {
    if (!button || static_cast<int>(buttons_.size()) >= maxButtons) return false;
    buttons_.push_back(button);
    return true;
}

void MapButtonBar_C::Layout(int clientWidth, int clientHeight) {
    int right = clientWidth;
    for (MapButton_C* b : buttons_) {
        // Example: a width of 240 and a height of 320 give the first button 210,290 to 238,318;
        // the next one starts 34 pixels further left.
        b->SetRect({right - cellPx + insetPx, clientHeight - cellPx + insetPx, right - insetPx, clientHeight - insetPx});
        right -= stepPx;
    }
}

bool MapButtonBar_C::OnButtonDown(int x, int y) {
    for (MapButton_C* b : buttons_) {
        if (b->HitTest(x, y)) {
            pressed_ = b;
            b->SetPressed(true);
            return true;
        }
    }
    return false;
}

bool MapButtonBar_C::OnButtonUp(int x, int y) {
    MapButton_C* b = pressed_;
    // Cleared before any check, so a release always ends the press, even when it lands off every
    // button.
    pressed_ = nullptr;
    if (!b) return false;
    b->SetPressed(false);
    if (!b->HitTest(x, y)) return false;
    b->Run();
    return true;
}

MapOverlayButtons_C::MapOverlayButtons_C(int detailsCommand, int noteCommand, send_F send)
    : details_([send, detailsCommand] { if (send) send(detailsCommand); }, detailsRgb),
      note_([send, noteCommand] { if (send) send(noteCommand); }, noteRgb) {
    bar_.Add(&details_);
    bar_.Add(&note_);
}

void MapOverlayButtons_C::SetVisible(bool visible) {
    details_.SetVisible(visible);
    note_.SetVisible(visible);
}
