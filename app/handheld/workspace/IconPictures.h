// The handheld's icon pictures: for each icon of a pool (IconMgr.h), the picture the map view,
// the type tree and the POI page draw, loaded on first use and kept in an image list. The
// shared IconPictureIndex_C keeps the names.
//
// Rules:
//   1. A picture is loaded once: a name asked for again, loaded or failed, is not loaded again.
//   2. An icon whose picture cannot be loaded, and a name the pool does not have, draw the
//      default picture {program}Res/Generic_Type.png (by index; by picture: none).
//   3. Opening a project empties the cache and the image list first, so no picture of one
//      project ever shows for another project's icon of the same name.
//   4. The system pool's pictures are never drawn: its cache stays empty.
#pragma once

#include <string_view>

#include "app/common/logic/IconPictureIndex.h"
#include "app/common/logic/IconPictureList.h"
#include "base/vusys/vuWString.h"

class IconMgr;

namespace handheld {

inline constexpr char16_t defaultIconRelPath[] = u"Res/Generic_Type.png";

class IconPictures_C {
public:
    // pool: the pool's instance, asked for at each use (a pool may be made again, as tests do).
    explicit IconPictures_C(IconMgr& (*pool)()) : pool_(pool) {}
    IconPictures_C(const IconPictures_C&) = delete;
    IconPictures_C& operator=(const IconPictures_C&) = delete;

    // The list pictures are added to (16 x 16 or 32 x 32, black as the mask colour); none:
    // every load fails. Not owned.
    void SetImageList(IconPictureList_V* list);
    IconPictureList_V* GetImageList() const { return names_.List(); }
    // The folder that holds "Res/Generic_Type.png" (ending with "/").
    void SetProgramFolder(std::u16string_view programFolder) { programFolder_ = programFolder; }

    // A project was opened (rule 3): empties cache and image list, makes one entry per icon
    // the pool lists, then loads the default picture.
    void OpenPrj();
    // Forgets every entry and picture (a project closed or a new image list).
    void Clear();

    // The index of the icon's picture, loading it on first use; the default picture's index
    // for a name without entry or a failed load (-1 when the default is missing too).
    int GetIconIndex(std::u16string_view name);
    // The index of the icon's own picture, or -1 for a name without entry or a failed load.
    int GetIconBitmap(std::u16string_view name);
    // Loads the default picture when not loaded yet; its index or -1.
    int LoadDefaultIcon();
    int GetDefaultIndex() const { return names_.GetDefaultIndex(); }
    size_t GetEntryCount() const { return names_.GetEntryCount(); }

private:
    IconMgr& (*pool_)();
    IconPictureIndex_C names_;
    vuWString_C programFolder_;
    bool defaultTried_ = false;
};

// The pictures of the project pool (ProjectIconMgr) and of the system pool.
IconPictures_C& ProjectIconPictures();
IconPictures_C& SystemIconPictures();

}  // namespace handheld
