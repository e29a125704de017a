/*
 * Implements the wx loader and canvas. Load decodes a file into a tile backed by a wxBitmap and
 * counts each attempt. The canvas fills, copies and draws lines on the paint's DC, and remembers
 * which tile its memory DC last selected.
 */
#include "app/handheld/tileview/wxTileDraw.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <vector>

#include "app/common/wxgui/wxImageBitmap.h"
#include "base/imaging/imgCodec.h"

std::unique_ptr<TileBitmap_V> wxTileLoader_C::Load(std::u16string_view path) {
    imgImage_C picture;
    std::u16string error;
    // The count rises before decoding, so a refused or unreadable file counts as a decode too;
    // Load then returns null.
    ++decodes_;
    if (!imgLoadFile(path, picture, error, {}, maxPixels)) return nullptr;
    return std::make_unique<wxTileBitmap_C>(wxBitmapOf(picture));
}

void wxTileCanvas_C::FillRect(int x, int y, int width, int height, tileRgb_S colour) {
    // A transparent pen leaves the outline undrawn, so only the brush fills the rectangle.
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(wxColourOf(colour)));
    dc_.DrawRectangle(x, y, width, height);
}

void wxTileCanvas_C::StretchBitmap(const TileBitmap_V& bitmap, int sx, int sy, int sw, int sh, int dx, int dy,
                                   int dw, int dh) {
    // Tiles are compared by address, so consecutive copies from one tile reuse the selection
    // instead of reselecting it.
    if (selected_ != &bitmap) {
        source_.SelectObjectAsSource(static_cast<const wxTileBitmap_C&>(bitmap).Bitmap());
        selected_ = &bitmap;
    }
    // Equal sizes take the plain Blit; otherwise StretchBlit scales, e.g. a 256-pixel tile part
    // into 128 window pixels.
    if (sw == dw && sh == dh) dc_.Blit(dx, dy, dw, dh, &source_, sx, sy);
    else dc_.StretchBlit(dx, dy, dw, dh, &source_, sx, sy, sw, sh);
}

wxTileCanvas_C::~wxTileCanvas_C() {
    // Deselects the last tile so the window's memory DC holds no tile bitmap after the paint.
    if (selected_) source_.SelectObjectAsSource(wxNullBitmap);
}

void wxTileCanvas_C::DrawLines(const pxPoint_S* points, int count, tileRgb_S colour) {
    std::vector<wxPoint> line;
    line.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) line.emplace_back(points[i].x, points[i].y);
    dc_.SetPen(wxPen(wxColourOf(colour), 1));
    dc_.DrawLines(count, line.data());
}
