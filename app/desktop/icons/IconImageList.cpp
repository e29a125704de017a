#include "app/desktop/icons/IconImageList.h"

#include <cstddef>

#include <wx/image.h>
#include <wx/mstream.h>

namespace iconPictures {
struct embedded_S {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
const embedded_S* Find(const char* name);
}  // namespace iconPictures

namespace {
constexpr int kEdgePx = 16;
}

IconImageList_C::IconImageList_C(IconMgr& pool) : pool_(pool), pictures_(kEdgePx, *wxWHITE) {}

wxBitmap IconImageList_C::DefaultIcon() {
    const iconPictures::embedded_S* e = iconPictures::Find("Generic_Type.png");
    if (!e) return wxBitmap();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(e->data, e->size);
    wxImage image(in, wxBITMAP_TYPE_PNG);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

void IconImageList_C::Rebuild() {
    names_.Rebuild(pool_, pictures_, [this](IconPictureList_V&) { return pictures_.AddBitmap(DefaultIcon()); });
}
