// A picture of the imaging layer (8-bit RGB) as a wx bitmap, copied once: the map views' tiles,
// thumbnails and shrunk pictures all come this way.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

class imgImage_C;

// The pixels copied into a wx image; an empty image for an empty picture.
wxImage wxImageOf(const imgImage_C& picture);
// The same as a bitmap; an invalid bitmap for an empty picture.
wxBitmap wxBitmapOf(const imgImage_C& picture);
// The pixels copied into a 24-bit bitmap of the picture's size that the caller alone holds, in
// place (no new memory); false, the bitmap unchanged, when the sizes or the format differ.
bool wxCopyIntoBitmap(const imgImage_C& picture, wxBitmap& bitmap);
