// The POI List pane as the program's logic sees it: the POIs of the shown map that match the
// pane's search text.
//
// Called by the map views (after an edit or a calibration change) and the document (emptied
// when no project is open, refreshed after an edit elsewhere). Implemented by the pane's window
// (CSearchFilterDlg); the document keeps a pane that does nothing until the frame gives it the
// window (DocPanes_C).
#pragma once

class AreaMapWnd_V;

class PoiListPane_V {
public:
    virtual ~PoiListPane_V();
    // The list is filled again for the view with its current search text.
    virtual void RefillPOIList(AreaMapWnd_V* /*view*/) {}
    virtual void Clear() {}
    // Hint as the document's UpdateAllViews.
    virtual void OnUpdate(int /*hint*/) {}
};
