#include "app/common/wxgui/wxImageBitmap.h"

#include <cstring>

#include "base/imaging/imgImage.h"

wxImage wxImageOf(const imgImage_C& picture) {
    if (picture.IsEmpty()) return wxImage();
    // Both keep rows of R, G, B bytes without padding.
    wxImage image(picture.Width(), picture.Height(), false);
    std::memcpy(image.GetData(), picture.Pixels(), picture.SizeBytes());
    return image;
}

wxBitmap wxBitmapOf(const imgImage_C& picture) {
    if (picture.IsEmpty()) return wxBitmap();
    return wxBitmap(wxImageOf(picture));
}
