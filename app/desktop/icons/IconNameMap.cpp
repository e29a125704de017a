#include "app/desktop/icons/IconNameMap.h"

#include "app/common/logic/IconPictureList.h"
#include "base/files/FileNameList.h"
#include "base/workspace/IconMgr.h"

void IconNameMap_C::Rebuild(IconMgr& pool, IconPictureList_V& list, const addDefault_F& addDefault) {
    byName_.clear();
    list.RemoveAll();
    defaultIndex_ = addDefault ? addDefault(list) : -1;
    FileNameList icons;
    pool.ListIcons(icons);
    for (int i = 0; i < icons.GetCount(); ++i) {
        const vuWString_C name = icons.GetName(i);
        const vuWString_C path = pool.GetIconPath(name.Str());
        const int index = path.IsEmpty() ? -1 : list.AddPicture(path.Str());
        if (index >= 0) byName_[name.Str()] = index;
    }
}

int IconNameMap_C::GetIndex(std::u16string_view name) const {
    if (name.empty()) return defaultIndex_;
    const auto it = byName_.find(std::u16string(name));
    return it == byName_.end() ? defaultIndex_ : it->second;
}
