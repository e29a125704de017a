// A scripted window host and a small concrete view for the tests of the map view model.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/mapview/AreaMapWnd.h"
#include "app/desktop/mapview/mapRaster.h"

namespace mvtest {

// The window side: capture, timer and pointer as a script sets them.
class fakeHost : public mapViewHost_V {
public:
    virtual ~fakeHost() = default;  // tests derive their own hosts from it
    void Repaint(bool erase) override { ++(erase ? erases : repaints); }
    void DrawNow() override { ++drawsNow; }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    bool HasCapture() const override { return captured; }
    void StartDragTimer(int ms) override { timerMs = ms; }
    void StopDragTimer() override { timerMs = 0; }
    mvPoint_S GetPointerPos() const override { return pointer; }
    mvSize_S GetWindowSize() const override { return windowSize; }

    bool captured = false;
    int timerMs = 0;  // running timer's period; 0 when stopped
    mvPoint_S pointer;
    mvSize_S windowSize{400, 300};
    int repaints = 0, erases = 0, drawsNow = 0;
};

// A view whose objects are client points: enough for the base's state machine.
class pointView : public AreaMapWnd_V {
public:
    explicit pointView(mapViewEnv_V* env = nullptr) : AreaMapWnd_V(env) { SetHost(&host); }

    void OnZoomChanged() override { ++zoomChanges; }
    bool IsPOIInfoTipShown() override { return tipShown; }
    void ShowPOIInfoTip(int) override { tipShown = true; }
    void HidePOIInfoTip() override { tipShown = false; }
    void OnHover(mvPoint_S p) override {
        if (HasCapture() || Mouse().IsAreaZoomArmed() || Mouse().IsClickActionArmed() || Mouse().IsDragStarted()) return;
        Mouse().SetMode(objectAt(p) >= 0 ? mouseObjectUnder : mouseIdle);
    }
    bool HitTestSelect(mvPoint_S p) override {
        selected = objectAt(p);
        Mouse().SetMode(selected >= 0 ? mouseObjectUnder : mouseIdle);
        return selected >= 0;
    }
    void AdjustScroll(mvPoint_S*) override {}
    void OnViewChanged() override { ++viewChanges; }
    bool OnClickAction(mvPoint_S p) override {
        clicks.push_back(p);
        return true;
    }
    bool MoveSelObj(mvPoint_S d) override {
        if (selected < 0) return false;
        moves.push_back(d);
        return true;
    }

    // An image of the given size (no pixels: the geometry needs only the size).
    void GiveImage(int w, int h) { TakeImage(w, h, true); }

    int objectAt(mvPoint_S p) const {
        for (size_t i = 0; i < objects.size(); ++i) {
            if (std::abs(objects[i].x - p.x) <= 8 && std::abs(objects[i].y - p.y) <= 8) return static_cast<int>(i);
        }
        return -1;
    }

    fakeHost host;
    std::vector<mvPoint_S> objects;  // client points
    int selected = -1;
    bool tipShown = false;
    int zoomChanges = 0, viewChanges = 0;
    std::vector<mvPoint_S> clicks, moves;
};

}  // namespace mvtest
