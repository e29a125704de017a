// The Project Tree pane without its window: the root (the project) and one item per map with a
// view below it (an item names its map record, never a view), the selection, which moves are
// allowed, the moves themselves and what ending a label edit does. The window mirrors the items
// and asks this class before it changes any.
//
// Rules:
//   1. The global map's item is inserted first, every other one last; the global item stays
//      first: nothing moves above it and it moves nowhere.
//   2. Up: the selected map goes before its previous sibling; in the project it is placed
//      right after the sibling before that one, or first. Down: it goes after its next sibling
//      and is placed right after that sibling's map. The store's move is done first; when it
//      fails nothing in the tree changes.
//   3. Ending a label edit (old text = the item's, new text = the editor's):
//        empty new text            -> edit again, the old text stays
//        same text (exact)         -> nothing
//        the root                  -> rename the project through the recorded command, after
//                                     the edit has ended (the rename rebuilds the tree, which
//                                     deletes the item being edited)
//        a map item                -> the map record's name is set now; the document is marked
//                                     modified; the view keeps its window text
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct kwnMapRec_S;

// The images of the tree's picture list, in order.
enum prjTreeImage_E : int {
    treeImageProject = 0,
    treeImageMap = 3,         // a map without calibration
    treeImageCalibrated = 4,
    treeImageGlobal = 5,
    treeImageCount = 6,
};

struct prjTreeItem_S {
    kwnMapRec_S* map = nullptr;
    std::u16string text;
    int image = treeImageMap;
    bool global = false;
};

enum prjLabelEdit_E {
    labelEditAgain,      // restart the edit; the label keeps its old text
    labelUnchanged,      // nothing happens
    labelRenameProject,  // the caller renames the project once the edit has ended
    labelRenamedMap,     // the map is renamed; accept the label and mark the document modified
    labelRenameFailed,   // the name could not be stored: refuse the label and show RenameError()
};

class prjTreeModel_C {
public:
    static constexpr int rootIndex = -1;

    // No items at all (no project).
    void Clear();
    // Only the root, with the project name.
    void Reset(std::u16string_view rootText);
    bool HasRoot() const { return hasRoot_; }
    const std::u16string& RootText() const { return rootText_; }
    void SetRootText(std::u16string_view text) { rootText_ = std::u16string(text); }

    // Rule 1: returns the new item's index.
    int AddItem(kwnMapRec_S* map, std::u16string_view text, bool calibrated, bool global);
    // False when the map has no item.
    bool RemoveItem(const kwnMapRec_S* map);
    const std::vector<prjTreeItem_S>& Items() const { return items_; }
    // The map's item; -1 when it has none.
    int IndexOf(const kwnMapRec_S* map) const;
    // The map of the item after map's, else of the one before it; none when map has no item or
    // is the only one.
    kwnMapRec_S* NeighbourOf(const kwnMapRec_S* map) const;
    // The calibrated mark of a map's item; false when the map has no item.
    bool SetCalibrated(const kwnMapRec_S* map, bool calibrated);

    // rootIndex, or an item index; anything else selects the root.
    void Select(int index);
    int Selection() const { return selection_; }
    // The selected item's map; none for the root.
    kwnMapRec_S* SelectedMap() const;

    // Rule 2. projectOpen: whether the workspace has a project open.
    bool CanMoveMapUp(bool projectOpen) const;
    bool CanMoveMapDown(bool projectOpen) const;
    // The new index of the moved item (selected), or -1 when nothing moved.
    int MoveMapUp(bool projectOpen);
    int MoveMapDown(bool projectOpen);

    // Rule 3 for the selected item.
    prjLabelEdit_E EndLabelEdit(std::u16string_view oldText, std::u16string_view newText);
    // Why the last labelRenameFailed: the project database's text of the failed write.
    const std::u16string& RenameError() const { return renameError_; }

private:
    bool movable(int index) const;

    bool hasRoot_ = false;
    std::u16string rootText_;
    std::vector<prjTreeItem_S> items_;
    int selection_ = rootIndex;
    std::u16string renameError_;
};
