// The POI List pane as the program's logic sees it: the POIs of the shown map that match the
// pane's search text.
//
// Called by the document: emptied when no project is open, filled for the view it shows, and
// told of every change (its notice). The list always reads the shown view through the document
// and keeps no pointer to a view. Implemented by the pane's window (CSearchFilterDlg); the
// document keeps a pane that does nothing until the frame gives it the window (DocPanes_C).
#pragma once

class DocMapView_V;

class PoiListPane_V {
public:
    virtual ~PoiListPane_V();
    // The list is filled again for the shown view with its current search text (a view
    // option that decides which objects show changed).
    virtual void RefillPOIList() {}
    virtual void Clear() {}
    // The view became the shown one: the list is filled for it.
    virtual void OnMapViewActivated(DocMapView_V* /*view*/) {}
    // The document's notice (docChange_E bits): changed objects fill the list again, a changed
    // selection moves the highlighted row.
    virtual void OnUpdate(int /*what*/) {}
};
