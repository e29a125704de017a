// The Overview pane as the program's logic sees it: the shown map small, with the part that the
// map view shows marked.
//
// Called by the document (emptied when no project is open, refreshed after an edit elsewhere).
// Implemented by the pane's window (OverviewWnd_C); the document keeps a pane that does nothing
// until the frame gives it the window (DocPanes_C).
#pragma once

class OverviewPane_V {
public:
    virtual ~OverviewPane_V();
    virtual void Clear() {}
    // Hint as the document's UpdateAllViews.
    virtual void OnUpdate(int /*hint*/) {}
};
