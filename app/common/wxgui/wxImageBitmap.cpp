/*
 * Copies imaging-layer pictures into wx images and bitmaps. It either builds a new image from the
 * pixel buffer or writes into the native pixels of an existing 24-bit bitmap. The in-place copy
 * checks emptiness, depth and size first, and returns false before touching anything.
 */
#include "app/common/wxgui/wxImageBitmap.h"

#include <wx/rawbmp.h>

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

bool wxCopyIntoBitmap(const imgImage_C& picture, wxBitmap& bitmap) {
    if (picture.IsEmpty() || !bitmap.IsOk() || bitmap.GetDepth() != 24 || bitmap.GetWidth() != picture.Width() ||
        bitmap.GetHeight() != picture.Height())
        return false;
    wxNativePixelData data(bitmap);
    if (!data) return false;
    unsigned char* row = reinterpret_cast<unsigned char*>(data.GetPixels().m_ptr);
    // Copies row by row because the bitmap's row stride can differ from the picture's; each row
    // copies picture.Stride() bytes.
    for (int y = 0; y < picture.Height(); ++y, row += data.GetRowStride()) std::memcpy(row, picture.Row(y), picture.Stride());
    return true;
}
