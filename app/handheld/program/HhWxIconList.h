// The icon pictures' image list on wx: pictures loaded with wxImage (PNG, JPEG, GIF, BMP, ...)
// at the icon edge of the screen, black as the mask colour.
#pragma once

#include <wx/imaglist.h>

#include "app/handheld/workspace/IconPictures.h"

class HhWxIconList_C : public handheld::IconImageList_V {
public:
    explicit HhWxIconList_C(int edgePx);
    int AddPicture(std::u16string_view path) override;
    void RemoveAll() override { list_.RemoveAll(); }
    wxImageList& List() { return list_; }

private:
    int edge_;
    wxImageList list_;
};
