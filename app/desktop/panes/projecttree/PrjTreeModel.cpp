/*
 * Holds the tree's items in a vector that mirrors the window, with rootIndex (-1) standing for the
 * root; adding, removing and moving keep selection_ on the same item as indices shift. The moves
 * call kwnMoveMap on the store before touching the vector. EndLabelEdit writes a map's name
 * through kwnSetObjName and keeps the store's failure text.
 */
#include "app/desktop/panes/projecttree/PrjTreeModel.h"

#include <utility>

#include "app/common/logic/StoreFailure.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObject.h"

void prjTreeModel_C::Clear() {
    hasRoot_ = false;
    rootText_.clear();
    items_.clear();
    selection_ = rootIndex;
}

void prjTreeModel_C::Reset(std::u16string_view rootText) {
    Clear();
    hasRoot_ = true;
    rootText_ = std::u16string(rootText);
}

int prjTreeModel_C::AddItem(kwnMapRec_S* map, std::u16string_view text, bool calibrated, bool global) {
    prjTreeItem_S item{map, std::u16string(text), global ? treeImageGlobal : (calibrated ? treeImageCalibrated : treeImageMap),
                       global};
    if (global) {
        items_.insert(items_.begin(), std::move(item));
        // A global item shifts every item down one, so a selected item's index follows it:
        // selection 2 becomes 3.
        if (selection_ != rootIndex) ++selection_;
        return 0;
    }
    items_.push_back(std::move(item));
    return static_cast<int>(items_.size()) - 1;
}

bool prjTreeModel_C::RemoveItem(const kwnMapRec_S* map) {
    const int i = IndexOf(map);
    if (i < 0) return false;
    items_.erase(items_.begin() + i);
    // Removing the selected item selects the root; removing one above it shifts the selection,
    // e.g. removing 1 turns selection 3 into 2.
    if (selection_ == i) selection_ = rootIndex;
    else if (selection_ > i) --selection_;
    return true;
}

kwnMapRec_S* prjTreeModel_C::NeighbourOf(const kwnMapRec_S* map) const {
    const int i = IndexOf(map);
    if (i < 0) return nullptr;
    const size_t at = static_cast<size_t>(i);
    // The next item is preferred, the last item answers its previous one, and a lone item answers
    // none.
    if (at + 1 < items_.size()) return items_[at + 1].map;
    return at > 0 ? items_[at - 1].map : nullptr;
}

int prjTreeModel_C::IndexOf(const kwnMapRec_S* map) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (map && items_[i].map == map) return static_cast<int>(i);
    return -1;
}

bool prjTreeModel_C::SetCalibrated(const kwnMapRec_S* map, bool calibrated) {
    const int i = IndexOf(map);
    // A global item keeps the global image whatever its calibration.
    if (i < 0 || items_[static_cast<size_t>(i)].global) return false;
    items_[static_cast<size_t>(i)].image = calibrated ? treeImageCalibrated : treeImageMap;
    return true;
}

void prjTreeModel_C::Select(int index) {
    // An index out of range, e.g. 7 with three items, selects the root.
    selection_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : rootIndex;
}

kwnMapRec_S* prjTreeModel_C::SelectedMap() const {
    // Relies on selection_ being rootIndex or a valid index, which Select, RemoveItem and the
    // moves keep.
    return selection_ == rootIndex ? nullptr : items_[static_cast<size_t>(selection_)].map;
}

bool prjTreeModel_C::movable(int index) const {
    return index >= 0 && index < static_cast<int>(items_.size()) && !items_[static_cast<size_t>(index)].global;
}

bool prjTreeModel_C::CanMoveMapUp(bool projectOpen) const {
    // The item above must be movable too, so nothing moves above a global item.
    return projectOpen && selection_ != rootIndex && selection_ > 0 && movable(selection_ - 1) && movable(selection_);
}

bool prjTreeModel_C::CanMoveMapDown(bool projectOpen) const {
    return projectOpen && selection_ != rootIndex && selection_ + 1 < static_cast<int>(items_.size()) &&
           movable(selection_);
}

int prjTreeModel_C::MoveMapUp(bool projectOpen) {
    if (!CanMoveMapUp(projectOpen)) return -1;
    const int s = selection_;
    // The moved map is placed after the map two above; from index 1 there is none and it goes
    // first. E.g. s = 3: placed after item 1's map, ending at index 2.
    kwnMapRec_S* anchor = s >= 2 ? items_[static_cast<size_t>(s - 2)].map : nullptr;
    kwnMapRec_S* map = items_[static_cast<size_t>(s)].map;
    // The store moves first; when it fails, the vector and the selection stay as they were.
    if (!map || !kwnMoveMap(map, anchor)) return -1;
    std::swap(items_[static_cast<size_t>(s)], items_[static_cast<size_t>(s - 1)]);
    selection_ = s - 1;
    return selection_;
}

int prjTreeModel_C::MoveMapDown(bool projectOpen) {
    if (!CanMoveMapDown(projectOpen)) return -1;
    const int s = selection_;
    kwnMapRec_S* anchor = items_[static_cast<size_t>(s + 1)].map;
    kwnMapRec_S* map = items_[static_cast<size_t>(s)].map;
    if (!map || !anchor || !kwnMoveMap(map, anchor)) return -1;
    std::swap(items_[static_cast<size_t>(s)], items_[static_cast<size_t>(s + 1)]);
    selection_ = s + 1;
    return selection_;
}

prjLabelEdit_E prjTreeModel_C::EndLabelEdit(std::u16string_view oldText, std::u16string_view newText) {
    // Empty text is tested before equality, so clearing the label always asks for another edit.
    if (newText.empty()) return labelEditAgain;
    if (newText == oldText) return labelUnchanged;
    if (selection_ == rootIndex) return labelRenameProject;
    prjTreeItem_S& item = items_[static_cast<size_t>(selection_)];
    kwnMapRec_S* map = item.map;
    if (!map) return labelUnchanged;
    const std::u16string text(newText);
    if (!kwnSetObjName(map, text.c_str())) {
        // The failure text is kept for RenameError, and the item keeps its old text.
        renameError_ = StoreFailureText(kwnRecDB(map));
        return labelRenameFailed;
    }
    item.text = text;
    return labelRenamedMap;
}
