// Icon pictures in a wx image list: each file checked by its header (IconPictureSizeAllowed),
// then loaded with wxImage (PNG, JPEG, GIF, BMP, TIFF, ICO), scaled to the list's edge when it has another size, and added with a mask colour (the
// handheld's pictures take black, the desktop's white).
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/imaglist.h>

#include "app/common/logic/IconPictureList.h"

class wxIconPictureList_C : public IconPictureList_V {
public:
    wxIconPictureList_C(int edgePx, const wxColour& mask);

    int AddPicture(std::u16string_view path) override;
    void RemoveAll() override { list_.RemoveAll(); }
    // A picture the program has in memory (a default icon), scaled and masked as the files are;
    // its index, or -1 for an empty bitmap.
    int AddBitmap(const wxBitmap& bitmap);

    wxImageList& List() { return list_; }

private:
    int addImage(wxImage image);

    int edge_;
    wxColour mask_;
    wxImageList list_;
};
