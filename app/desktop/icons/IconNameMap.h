// The name-to-picture map behind the desktop's icon image lists: after a rebuild, every icon of
// a pool whose picture could be loaded has the index of its picture in the list, and every other
// name (a missing or unreadable picture, a name the pool does not have, the empty name) has the
// default picture's index. The shared IconPictureIndex_C keeps the names; the desktop loads
// every picture at the rebuild.
//
// Rules:
//   1. A rebuild empties the list and the map first, then the default picture goes in, then the
//      pool's icons in the pool's order; nothing of an earlier rebuild survives it.
//   2. Each icon's picture is loaded once per rebuild, from the pool's path of the name.
//   3. Names compare exactly (case-sensitive); of two icons of one name (one title, two
//      extensions) the later one in the pool's order wins.
#pragma once

#include <functional>
#include <string_view>

#include "app/common/logic/IconPictureIndex.h"

class IconMgr;
class IconPictureList_V;

class IconNameMap_C {
public:
    // Adds the default picture to the list and returns its index (-1 when it has none).
    using addDefault_F = std::function<int(IconPictureList_V&)>;

    // Rules 1 to 3. The pool is listed through its own operations (the project pool: the icons
    // not removed, their files in the project or working folder).
    void Rebuild(IconMgr& pool, IconPictureList_V& list, const addDefault_F& addDefault);
    // The picture of name; the default index for the empty name and for a name without entry.
    int GetIndex(std::u16string_view name) const { return names_.Find(name); }
    // -1 until the first rebuild, and when the default picture could not be added.
    int GetDefaultIndex() const { return names_.GetDefaultIndex(); }
    // Names with a picture of their own.
    size_t GetCount() const { return names_.GetPictureCount(); }

private:
    IconPictureIndex_C names_;
};
