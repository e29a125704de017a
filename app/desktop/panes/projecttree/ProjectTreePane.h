// The Project Tree pane as the program's logic sees it: the project's name as the root and one
// item a map with a view under it, the global map's first. The items name maps; the pane asks
// the document for a map's view when the user chooses one (DocProject_V).
//
// Called by the document (CLomzoDoc: the root and the items as views open and close) and by the
// map views (the calibrated mark). Implemented by the pane's window (CPrjTreeCtrlDlg); the
// document keeps a pane that does nothing until the frame gives it the window (DocPanes_C).
#pragma once

#include <string_view>

struct kwnMapRec_S;

class ProjectTreePane_V {
public:
    virtual ~ProjectTreePane_V();
    // Only the root, with this text (empty: no project).
    virtual void ResetProjectTree(std::u16string_view /*rootText*/) {}
    virtual void SetProjectTreeRootText(std::u16string_view /*rootText*/) {}
    // An item for a map's view under the root: first (the global map) or last.
    virtual void AddProjectTreeItem(kwnMapRec_S* /*map*/, std::u16string_view /*text*/, bool /*calibrated*/,
                                    bool /*global*/) {}
    virtual void RemoveProjectTreeItem(const kwnMapRec_S* /*map*/) {}
    // The item of the map is selected (null: the root).
    virtual void SelectProjectTreeItem(const kwnMapRec_S* /*map*/) {}
    // The map's item shows it as calibrated (image 4) or not (image 3).
    virtual void SetMapCalibratedMark(kwnMapRec_S* /*map*/, bool /*calibrated*/) {}
    // The tree shows the project again (an edit elsewhere); hint as the document's UpdateAllViews.
    virtual void OnUpdate(int /*hint*/) {}
    // The map whose item follows map's under the root, else the one before it (the global
    // map's included); none when map has no item or no other item is left. A pane without a
    // tree answers none and the document uses its own order.
    virtual kwnMapRec_S* ProjectTreeNeighbour(const kwnMapRec_S* /*map*/) const { return nullptr; }
    // The root (the project itself) is the selected item.
    virtual bool IsProjectTreeRootSelected() const { return false; }
};
