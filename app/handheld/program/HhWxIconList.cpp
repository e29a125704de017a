/*
 * Loads icon pictures from files at the icon edge, with black as the mask colour.
 */
#include "app/handheld/program/HhWxIconList.h"

#include <wx/image.h>
#include <wx/log.h>

#include "base/settings/vuWxText.h"

HhWxIconList_C::HhWxIconList_C(int edgePx) : edge_(edgePx), list_(edgePx, edgePx, true, 64) {}

int HhWxIconList_C::AddPicture(std::u16string_view path) {
    wxLogNull quiet;  // an unreadable picture is the default picture, not a message
    wxImage image;
    // -1 tells the caller there is no picture.
    if (!image.LoadFile(vuToWxString(path))) return -1;
    // Only pictures of another size are rescaled.
    if (image.GetWidth() != edge_ || image.GetHeight() != edge_) image.Rescale(edge_, edge_, wxIMAGE_QUALITY_HIGH);
    return list_.Add(wxBitmap(image), *wxBLACK);
}
