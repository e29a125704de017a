// Icon name -> picture index, over an icon pool (IconMgr.h) and the image list its pictures go
// into; both programs' icon lists keep their names this way. The desktop loads every picture as
// soon as the pool is listed; the handheld loads each on first use.
//
// Rules:
//   1. Reset empties the list and forgets every entry, then makes one entry per icon the pool
//      lists, in the pool's order; of two icons of one name (one title, two extensions) the
//      later one wins. Names compare exactly (case-sensitive). Nothing is loaded yet.
//   2. An entry's picture is loaded at most once per Reset, loaded or failed: all of them by
//      LoadAll, or each on first use by GetIndex and GetOwnIndex.
//   3. A name whose picture cannot be loaded, a name without entry and the empty name give the
//      default index (-1 until one is set).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/vusys/vuWString.h"

class IconMgr;
class IconPictureList_V;

class IconPictureIndex_C {
public:
    // Rule 1. list: not owned; null loads nothing.
    void Reset(IconMgr& pool, IconPictureList_V* list);
    // Forgets every entry and the default, and empties the list.
    void Clear();
    // The list the pictures go into (null: none); the entries and the list are emptied first.
    void SetList(IconPictureList_V* list);
    IconPictureList_V* List() const { return list_; }

    // Rule 2: loads every entry's picture not loaded yet, in the pool's order.
    void LoadAll();
    void SetDefaultIndex(int index) { defaultIndex_ = index; }
    int GetDefaultIndex() const { return defaultIndex_; }

    // The picture of name, loading it on first use; the default index otherwise (rule 3).
    int GetIndex(std::u16string_view name);
    // The name's own picture, loading it on first use; -1 without one.
    int GetOwnIndex(std::u16string_view name);
    // What GetIndex gives without loading anything: a picture not loaded yet counts as none.
    int Find(std::u16string_view name) const;

    // Entries the pool listed, and those of them with a picture loaded.
    size_t GetEntryCount() const { return byName_.size(); }
    size_t GetPictureCount() const;

private:
    struct entry_S {
        vuWString_C path;   // the icon file; empty when the pool has no file for it
        size_t order = 0;   // place in the pool's order
        bool loaded = false;
        int index = -1;     // the own picture in the list; -1 when it failed or is not loaded
    };
    entry_S* load(std::u16string_view name);
    void load(entry_S& entry);

    IconPictureList_V* list_ = nullptr;
    std::unordered_map<std::u16string, entry_S> byName_;
    int defaultIndex_ = -1;
};
