// The POI Type pane as the program's logic sees it: the project's POI types as a tree.
//
// Called by the document (filled when a project is made or opened, emptied when no project is
// open, refreshed after an edit elsewhere).
// Implemented by the pane's window (CPOITypeTreeCtrlDlg); the document keeps a pane that does
// nothing until the frame gives it the window (DocPanes_C).
#pragma once

class TypeTreePane_V {
public:
    virtual ~TypeTreePane_V();
    // The open project's types, the first top-level one selected; its icons read again.
    virtual void InitTypeTree() {}
    virtual void Clear() {}
    // Hint as the document's UpdateAllViews.
    virtual void OnUpdate(int /*hint*/) {}
};
