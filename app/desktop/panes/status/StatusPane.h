// The status bar's location field and the zoom controls (zoom button label and slider) as the
// program's logic sees them.
//
// Called by the document (the shown view's zoom, "100%" without one) and the map views (their
// own zoom changes, the pointer's location text). Implemented by the frame's status bar
// (CMyStatusBar); the document keeps one that does nothing until the frame gives it the bar
// (DocPanes_C).
#pragma once

#include <string_view>

class StatusPane_V {
public:
    virtual ~StatusPane_V();
    // The location field: the map view's pointer position; called only when the text changed.
    virtual void SetLocationText(std::u16string_view /*text*/) {}
    // The zoom button's label and the slider show the zoom in percent.
    virtual void ShowZoom(int /*zoom*/) {}
    // No view: no location and "100%".
    void Clear() {
        SetLocationText(u"");
        ShowZoom(100);
    }
};
