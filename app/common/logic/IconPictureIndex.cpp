/*
 * Keeps one entry per icon name from the pool, each with its file path and pool position, and
 * loads a picture into the image list only when asked. Every loading lookup goes through
 * load(entry_S&), whose loaded flag makes a failure stick until the next Clear; Find reads the
 * same map without loading.
 */
#include "app/common/logic/IconPictureIndex.h"

#include <algorithm>
#include <vector>

#include "app/common/logic/IconPictureList.h"
#include "base/files/FileNameList.h"
#include "base/workspace/IconMgr.h"

void IconPictureIndex_C::Clear() {
    byName_.clear();
    defaultIndex_ = -1;
    if (list_) list_->RemoveAll();
}

void IconPictureIndex_C::SetList(IconPictureList_V* list) {
    Clear();
    list_ = list;
}

void IconPictureIndex_C::Reset(IconMgr& pool, IconPictureList_V* list) {
    // The list is set before Clear so that Clear empties the new list, not the old one.
    list_ = list;
    Clear();
    FileNameList icons;
    pool.ListIcons(icons);
    for (int i = 0; i < icons.GetCount(); ++i) {
        const vuWString_C name = icons.GetName(i);
        entry_S& entry = byName_[name.Str()];  // a later icon of the same name replaces it
        entry = entry_S{pool.GetIconPath(name.Str()), size_t(i)};
    }
}

void IconPictureIndex_C::load(entry_S& entry) {
    if (entry.loaded) return;
    entry.loaded = true;
    // No list or no path counts as a failed load, leaving index -1.
    entry.index = (list_ && !entry.path.IsEmpty()) ? list_->AddPicture(entry.path.Str()) : -1;
}

IconPictureIndex_C::entry_S* IconPictureIndex_C::load(std::u16string_view name) {
    const auto it = byName_.find(std::u16string(name));
    if (it == byName_.end()) return nullptr;
    load(it->second);
    return &it->second;
}

void IconPictureIndex_C::LoadAll() {
    std::vector<entry_S*> inOrder;
    inOrder.reserve(byName_.size());
    for (auto& [name, entry] : byName_) inOrder.push_back(&entry);
    // The map keeps no order, so entries are sorted by their place in the pool's listing and their
    // pictures are added to the list in that order.
    std::sort(inOrder.begin(), inOrder.end(), [](const entry_S* a, const entry_S* b) { return a->order < b->order; });
    for (entry_S* entry : inOrder) load(*entry);
}

int IconPictureIndex_C::GetIndex(std::u16string_view name) {
    const entry_S* entry = name.empty() ? nullptr : load(name);
    // An entry whose load failed falls back to the default here; GetOwnIndex below gives its -1
    // instead.
    return entry && entry->index >= 0 ? entry->index : defaultIndex_;
}

int IconPictureIndex_C::GetOwnIndex(std::u16string_view name) {
    const entry_S* entry = name.empty() ? nullptr : load(name);
    return entry ? entry->index : -1;
}

int IconPictureIndex_C::Find(std::u16string_view name) const {
    if (name.empty()) return defaultIndex_;
    const auto it = byName_.find(std::u16string(name));
    return it != byName_.end() && it->second.index >= 0 ? it->second.index : defaultIndex_;
}

size_t IconPictureIndex_C::GetPictureCount() const {
    return size_t(std::count_if(byName_.begin(), byName_.end(), [](const auto& e) { return e.second.index >= 0; }));
}
