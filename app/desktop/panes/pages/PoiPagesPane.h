// The POI pages as the program's logic sees them: the POI Information pane, the POI tip over the
// map view, and the browser pane.
//
// Called by the map views (selection and hover) and the document (reset when no project is
// open, refreshed after an edit elsewhere). Implemented by the POI Information pane's window
// (CPOIInfoWebDlg, which owns the tip); the document keeps pages that do nothing until the
// frame gives it the window (DocPanes_C).
#pragma once

struct kwnRec_S;
struct pxRect_S;

class PoiPagesPane_V {
public:
    virtual ~PoiPagesPane_V();
    // The POI tip: shows the POI's page anchored at a rectangle of the screen (the POI on its
    // map view; poi null: the tip goes), or only updates the POI Information pane when the tip
    // option is off.
    virtual void ShowPOITip(kwnRec_S* /*poi*/, const pxRect_S& /*screenAnchor*/) {}
    // The POI Information pane shows the POI (null: its empty page).
    virtual void UpdatePOIInfoPane(kwnRec_S* /*poi*/) {}
    virtual void Clear() {}
    // Hint as the document's UpdateAllViews.
    virtual void OnUpdate(int /*hint*/) {}
};
