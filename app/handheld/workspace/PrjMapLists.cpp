#include "app/handheld/workspace/PrjMapLists.h"

#include "app/handheld/workspace/PrjWorkspaceMgr.h"

namespace handheld {

PrjMapLists_C::PrjMapLists_C() : lists_(std::make_unique<StrHashMap_C>(bucketCount)) {}

PrjMapLists_C::~PrjMapLists_C() { freeLists(); }

void PrjMapLists_C::freeLists() {
    lists_->ForEach([](const std::u16string&, void* value) { delete static_cast<FileNameList*>(value); });
}

const FileNameList* PrjMapLists_C::Find(std::u16string_view prj) const {
    return static_cast<const FileNameList*>(lists_->Lookup(prj));
}

const FileNameList& PrjMapLists_C::Store(std::u16string_view prj, FileNameList list) {
    auto* stored = new FileNameList(std::move(list));
    delete static_cast<FileNameList*>(lists_->Set(prj, stored));
    return *stored;
}

const FileNameList& PrjMapLists_C::Read(std::u16string_view prj, const PrjWorkspaceMgr_C& mgr) {
    FileNameList maps;
    mgr.ListPrjMaps(prj, maps);
    return Store(prj, std::move(maps));
}

void PrjMapLists_C::Clear() {
    freeLists();
    lists_ = std::make_unique<StrHashMap_C>(bucketCount);
}

PrjMapLists_C& g_PrjMapLists() {
    static PrjMapLists_C lists;
    return lists;
}

}  // namespace handheld
