/*
 * Caches project map lists keyed by exact project name. Read fills an entry from the workspace
 * manager through Store, and Find returns it later without opening a database.
 */
#include "app/handheld/workspace/PrjMapLists.h"

#include "app/handheld/workspace/PrjWorkspaceMgr.h"

namespace handheld {

const FileNameList* PrjMapLists_C::Find(std::u16string_view prj) const {
    const auto found = lists_.find(std::u16string(prj));
    return found == lists_.end() ? nullptr : found->second.get();
}

const FileNameList& PrjMapLists_C::Store(std::u16string_view prj, FileNameList list) {
    // operator[] makes an empty slot for a new name. Assigning the new pointer frees any old list,
    // so references returned for it earlier no longer hold.
    std::unique_ptr<FileNameList>& stored = lists_[std::u16string(prj)];
    stored = std::make_unique<FileNameList>(std::move(list));
    return *stored;
}

const FileNameList& PrjMapLists_C::Read(std::u16string_view prj, const PrjWorkspaceMgr_C& mgr) {
    FileNameList maps;
    mgr.ListPrjMaps(prj, maps);
    return Store(prj, std::move(maps));
}

void PrjMapLists_C::Clear() { lists_.clear(); }

PrjMapLists_C& g_PrjMapLists() {
    static PrjMapLists_C lists;
    return lists;
}

}  // namespace handheld
