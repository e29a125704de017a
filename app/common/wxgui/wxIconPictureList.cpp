#include "app/common/wxgui/wxIconPictureList.h"

#include <wx/image.h>
#include <wx/log.h>

#include "app/common/logic/poipage/POIPictureWidth.h"
#include "base/settings/vuWxText.h"

wxIconPictureList_C::wxIconPictureList_C(int edgePx, const wxColour& mask)
    : edge_(edgePx), mask_(mask), list_(edgePx, edgePx, true, 1) {}

int wxIconPictureList_C::AddPicture(std::u16string_view path) {
    wxLogNull quiet;  // an unreadable picture is the default picture, not a message
    // Every format wx reads; once (a second call would only add duplicates).
    static const bool handlers = (wxInitAllImageHandlers(), true);
    (void)handlers;
    wxImage image;
    // Checked by its header first: a picture too large for an icon is never decoded.
    if (path.empty() || !IconPictureSizeAllowed(path) || !image.LoadFile(vuToWxString(path))) return -1;
    return addImage(std::move(image));
}

int wxIconPictureList_C::AddBitmap(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return -1;
    return addImage(bitmap.ConvertToImage());
}

int wxIconPictureList_C::addImage(wxImage image) {
    if (!image.IsOk()) return -1;
    if (image.GetWidth() != edge_ || image.GetHeight() != edge_) image.Rescale(edge_, edge_, wxIMAGE_QUALITY_HIGH);
    return list_.Add(wxBitmap(image), mask_);
}
