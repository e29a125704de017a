// The status bar's location field for a map view: latitude and longitude under the pointer on a
// calibrated map, the image pixel otherwise. The field is written only when its text changes.
#pragma once

#include <string>

#include "app/desktop/mapview/mapGeometry.h"

class AreaMapWnd_V;

class mapLocationText_C {
public:
    explicit mapLocationText_C(AreaMapWnd_V& view) : view_(view) {}

    // The text for a client point; empty without image.
    std::u16string LocationText(mvPoint_S client);
    void ShowLocationText(mvPoint_S client);
    // The view has just been shown: the field shows this map's text for the pointer (none: the
    // pointer is not over the view, and the field is emptied), whatever it showed.
    void ShowLocationTextAfterSwitch(const mvPoint_S* pointer);
    // The view shows another map: nothing was sent for it yet.
    void Forget() { sent_.clear(); }

private:
    AreaMapWnd_V& view_;
    std::u16string sent_;  // last text sent to the status bar
};
