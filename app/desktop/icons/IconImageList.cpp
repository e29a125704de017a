/*
 * Fills one pool's 16 x 16 picture list through IconNameMap_C and supplies the embedded default
 * picture.
 */
#include "app/desktop/icons/IconImageList.h"

#include <cstddef>

#include "app/common/logic/EmbeddedFile.h"
#include "app/common/wxgui/wxPngBitmap.h"

namespace iconPictures {
const ravletEmbedded_S* Find(const char* name);
}  // namespace iconPictures

namespace {
constexpr int kEdgePx = 16;
}

IconImageList_C::IconImageList_C(IconMgr& pool) : pool_(pool), pictures_(kEdgePx, *wxWHITE) {}

wxBitmap IconImageList_C::DefaultIcon() {
    const ravletEmbedded_S* e = iconPictures::Find("Generic_Type.png");
    // Gives an empty bitmap when the embedded picture is not found.
    return e ? PngBitmap(e->data, e->size) : wxBitmap();
}

void IconImageList_C::Rebuild() {
    // The callback adds the default picture and returns its index for names without a picture.
    names_.Rebuild(pool_, pictures_, [this](IconPictureList_V&) { return pictures_.AddBitmap(DefaultIcon()); });
}
