// The image list that icon pictures go into, as the icon-name lookups of both programs see it:
// a picture file is loaded and added, or refused. The programs' list is a wx image list
// (wxIconPictureList.h); tests count the loads with a plain one.
#pragma once

#include <string_view>

class IconPictureList_V {
public:
    virtual ~IconPictureList_V() = default;
    // Loads the picture file and adds it; its index, or -1 when it cannot be read.
    virtual int AddPicture(std::u16string_view path) = 0;
    virtual void RemoveAll() = 0;
};
