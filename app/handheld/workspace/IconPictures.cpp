#include "app/handheld/workspace/IconPictures.h"

#include "base/files/FileNameList.h"
#include "base/files/FolderUtil.h"
#include "base/workspace/IconMgr.h"

namespace handheld {

namespace {
constexpr size_t kBuckets = 256;
}

IconPictures_C::IconPictures_C(IconMgr& (*pool)()) : pool_(pool), byName_(std::make_unique<StrHashMap_C>(kBuckets)) {}

IconPictures_C::~IconPictures_C() = default;

void IconPictures_C::SetImageList(IconPictureList_V* list) {
    Clear();
    list_ = list;
}

void IconPictures_C::Clear() {
    byName_ = std::make_unique<StrHashMap_C>(kBuckets);
    entries_.clear();
    if (list_) list_->RemoveAll();
    defaultTried_ = false;
    defaultIndex_ = -1;
}

void IconPictures_C::OpenPrj() {
    Clear();
    FileNameList icons;
    pool_().ListIcons(icons);
    for (int i = 0; i < icons.GetCount(); ++i) {
        const vuWString_C name = icons.GetName(i);
        auto entry = std::make_unique<entry_S>();
        entry->path = pool_().GetIconPath(name);
        byName_->Set(name, entry.get());  // a later entry of the same name wins
        entries_.push_back(std::move(entry));
    }
    LoadDefaultIcon();
}

int IconPictures_C::LoadDefaultIcon() {
    if (!defaultTried_ && list_ && !programFolder_.IsEmpty()) {
        defaultTried_ = true;
        defaultIndex_ = list_->AddPicture(JoinPath(programFolder_, defaultIconRelPath, false));
    }
    return defaultIndex_;
}

IconPictures_C::entry_S* IconPictures_C::load(std::u16string_view name) {
    auto* entry = static_cast<entry_S*>(byName_->Lookup(name));
    if (!entry || entry->loaded) return entry;
    entry->loaded = true;
    entry->index = (list_ && !entry->path.IsEmpty()) ? list_->AddPicture(entry->path) : -1;
    return entry;
}

int IconPictures_C::GetIconIndex(std::u16string_view name) {
    const entry_S* entry = load(name);
    return entry && entry->index >= 0 ? entry->index : defaultIndex_;
}

int IconPictures_C::GetIconBitmap(std::u16string_view name) {
    const entry_S* entry = load(name);
    return entry ? entry->index : -1;
}

IconPictures_C& ProjectIconPictures() {
    static IconPictures_C pictures([]() -> IconMgr& { return ProjectIconMgr::GetInstance(); });
    return pictures;
}

IconPictures_C& SystemIconPictures() {
    static IconPictures_C pictures([]() -> IconMgr& { return SystemPoolIconMgr::GetInstance(); });
    return pictures;
}

}  // namespace handheld
