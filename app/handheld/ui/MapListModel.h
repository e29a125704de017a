// The tree behind CMapListDialog: every project of the workspace with its maps, the open
// project's maps at once, the others one project per timer tick (fillStepMs), and OK opening
// the chosen map (its project first when that is not the open one).
//
// Rules:
//   1. Items are appended only, each project item before its maps; the window mirrors them in
//      order (GetItemCount grows). A map item's parent is its project item.
//   2. A project's maps come from the cache (PrjMapLists.h) while the project list has not
//      changed; else the open project's are read at once and every other project is queued.
//      One FillStep reads one queued project and stores its list in the cache, so a second
//      opening of the dialog reads no database.
//   3. The map of the open project named as the map to select is the item to select.
//   4. OK with an item of another project opens that project (closing the open one through
//      the document's notification); a failure shows "Can not open project %s" and the dialog
//      stays. Then the item's map (a project item: the project's first map) opens; with no
//      such map nothing opens. The dialog closes in every case but the failure.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/handheld/ui/PrjOpening.h"
#include "base/vusys/vuWString.h"

class FileNameList;
namespace handheld {
class PrjMapLists_C;
}

class MapListModel_C {
public:
    static constexpr int fillTimerId = 1;
    static constexpr int fillStepMs = 50;

    struct item_S {
        vuWString_C prj;  // project name
        vuWString_C map;  // map name; empty for a project item
        int parent = -1;  // index of the project item; -1 for a project item
    };

    // mapToSelect: the open map's name (may be empty). Nothing is read until FillTree.
    MapListModel_C(handheld::PrjWorkspaceMgr_C& mgr, handheld::PrjMapLists_C& cache, std::u16string_view mapToSelect);

    // Rule 2: lists the projects and adds what is known now; true when projects are queued
    // (the window starts its fill timer then).
    bool FillTree();
    // One queued project (rule 2); true while more are queued.
    bool FillStep();
    bool HasQueued() const { return !queue_.empty(); }

    int GetItemCount() const { return static_cast<int>(items_.size()); }
    // i must be 0..GetItemCount() - 1.
    const item_S& GetItem(int i) const { return items_[static_cast<size_t>(i)]; }
    // Rule 3: the item to select; -1 when none.
    int GetSelectItem() const { return selectItem_; }

    enum ok_E { okClose, okStayOpen };
    // Rule 4 for item (-1: nothing selected). open shows the map found.
    ok_E OnOK(int item, PrjPrompts_V* prompts, const HhMapOpener_F& open);

private:
    void addMapItems(int prjItem, const FileNameList& maps);

    handheld::PrjWorkspaceMgr_C& mgr_;
    handheld::PrjMapLists_C& cache_;
    vuWString_C mapToSelect_;
    vuWString_C openPrj_;       // the open project's name when the tree was filled
    std::vector<item_S> items_;
    std::deque<int> queue_;     // project items whose maps are still to be read
    int selectItem_ = -1;
};
