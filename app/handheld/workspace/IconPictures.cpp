/*
 * Holds, per pool, the icon-picture index and the state of the default picture. Every reset of the
 * index (a new list, Clear, OpenPrj) also clears defaultTried_, so the default picture is added
 * again to the list in use.
 */
#include "app/handheld/workspace/IconPictures.h"

#include "base/files/FolderUtil.h"
#include "base/workspace/IconMgr.h"

namespace handheld {

void IconPictures_C::SetImageList(IconPictureList_V* list) {
    names_.SetList(list);
    defaultTried_ = false;
}

void IconPictures_C::Clear() {
    names_.Clear();
    defaultTried_ = false;
}

void IconPictures_C::OpenPrj() {
    names_.Reset(pool_(), names_.List());
    defaultTried_ = false;
    LoadDefaultIcon();
}

int IconPictures_C::LoadDefaultIcon() {
    // defaultTried_ limits this to one attempt per reset, even when AddPicture fails. Without a
    // list or a program folder nothing is tried, and the flag stays false for a later call.
    if (!defaultTried_ && names_.List() && !programFolder_.IsEmpty()) {
        defaultTried_ = true;
        names_.SetDefaultIndex(names_.List()->AddPicture(JoinPath(programFolder_, defaultIconRelPath, false)));
    }
    return names_.GetDefaultIndex();
}

int IconPictures_C::GetIconIndex(std::u16string_view name) { return names_.GetIndex(name); }

int IconPictures_C::GetIconBitmap(std::u16string_view name) { return names_.GetOwnIndex(name); }

IconPictures_C& ProjectIconPictures() {
    static IconPictures_C pictures([]() -> IconMgr& { return ProjectIconMgr::GetInstance(); });
    return pictures;
}

IconPictures_C& SystemIconPictures() {
    static IconPictures_C pictures([]() -> IconMgr& { return SystemPoolIconMgr::GetInstance(); });
    return pictures;
}

}  // namespace handheld
