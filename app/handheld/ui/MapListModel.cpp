/*
 * Builds the map-list tree as a flat item vector. FillTree resets it, adds the maps of cached
 * projects and of the open project at once, and queues the rest. FillStep drains the queue one
 * project per call, and OnOK opens the chosen item's project and map. Items are only appended, so
 * indexes already handed out stay valid.
 */
#include "app/handheld/ui/MapListModel.h"

#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/files/FileNameList.h"

MapListModel_C::MapListModel_C(handheld::PrjWorkspaceMgr_C& mgr, handheld::PrjMapLists_C& cache,
                               std::u16string_view mapToSelect)
    : mgr_(mgr), cache_(cache), mapToSelect_(mapToSelect) {}

bool MapListModel_C::FillTree() {
    items_.clear();
    queue_.clear();
    selectItem_ = -1;
    openPrj_ = mgr_.GetPrjName();
    FileNameList prjs;
    mgr_.ListPrjs(prjs);
    // Read once: the flag is cleared only after every project has been handled, so a changed list
    // makes the whole fill skip the cache.
    const bool useCache = !cache_.IsPrjListChanged();
    for (int i = 0; i < prjs.GetCount(); ++i) {
        const vuWString_C name = prjs.GetName(i);
        // The project item's index is the count before its push; its map items store that index as
        // their parent.
        const int prjItem = GetItemCount();
        items_.push_back({name, vuWString_C(), -1});
        if (const FileNameList* cached = useCache ? cache_.Find(name.Str()) : nullptr) {
            addMapItems(prjItem, *cached);
        } else if (!openPrj_.IsEmpty() && name == openPrj_) {
            addMapItems(prjItem, cache_.Read(name.Str(), mgr_));
        } else {
            queue_.push_back(prjItem);
        }
    }
    cache_.ClearPrjListChanged();
    return HasQueued();
}

bool MapListModel_C::FillStep() {
    if (queue_.empty()) return false;
    const int prjItem = queue_.front();
    queue_.pop_front();
    const vuWString_C name = items_[static_cast<size_t>(prjItem)].prj;
    addMapItems(prjItem, cache_.Read(name.Str(), mgr_));
    return HasQueued();
}

void MapListModel_C::addMapItems(int prjItem, const FileNameList& maps) {
    const vuWString_C prj = items_[static_cast<size_t>(prjItem)].prj;
    const bool isOpenPrj = !openPrj_.IsEmpty() && prj == openPrj_;
    for (int i = 0; i < maps.GetCount(); ++i) {
        const vuWString_C map = maps.GetName(i);
        // Only the first match in the open project is selected; its index is the count before this
        // map's push.
        if (isOpenPrj && selectItem_ < 0 && !mapToSelect_.IsEmpty() && map == mapToSelect_) selectItem_ = GetItemCount();
        items_.push_back({prj, map, prjItem});
    }
}

MapListModel_C::ok_E MapListModel_C::OnOK(int item, PrjPrompts_V* prompts, const HhMapOpener_F& open) {
    if (item < 0 || item >= GetItemCount()) return okClose;
    const item_S chosen = items_[static_cast<size_t>(item)];
    if (!mgr_.IsPrjOpen() || mgr_.GetPrjName() != chosen.prj) {
        if (!HhOpenPrj(mgr_, chosen.prj.Str(), prompts)) return okStayOpen;
    }
    if (kwnMapRec_S* map = HhFindPrjMap(mgr_.GetPrjDBHandle(), chosen.map.Str()); map && open) open(map);
    return okClose;
}
