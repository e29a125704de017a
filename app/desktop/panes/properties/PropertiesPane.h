// The Properties pane as the program's logic sees it: the store that the object handles fill
// with the selected object's rows (objPropertyStore.h), and the pane showing what was filled.
//
// Called by the map views (the selection's rows) and the document (emptied when no project is
// open). Implemented by the pane's window (CPropGridDlg); the document keeps a pane that does
// nothing until the frame gives it the window (DocPanes_C).
#pragma once

class objPropertyStore_V;

class PropertiesPane_V {
public:
    virtual ~PropertiesPane_V();
    // The store to fill; none: there is no grid to show it (the caller fills nothing).
    virtual objPropertyStore_V* GetPropertyStore() { return nullptr; }
    // The pane shows the store as it is now filled (or emptied) and is brought into view.
    virtual void LoadPropertyStore() {}
    // A map view goes: the rows it filled (they point at it) are dropped, and the pane shows
    // none when it showed them.
    virtual void Release(const void* /*view*/) {}
    // Nothing of a project: the store emptied, and the pane shown.
    void Clear();
};
