// The tile viewer's loader and canvas for wx: tiles are decoded once by the imaging layer into
// wxBitmaps, and drawn with the device context's stretching copy.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "app/handheld/tileview/TileImage.h"

class wxTileBitmap_C : public TileBitmap_V {
public:
    explicit wxTileBitmap_C(const wxBitmap& bitmap) : bitmap_(bitmap) {}
    int Width() const override { return bitmap_.GetWidth(); }
    int Height() const override { return bitmap_.GetHeight(); }
    const wxBitmap& Bitmap() const { return bitmap_; }

private:
    wxBitmap bitmap_;
};

// Decodes JPEG tiles and thumbnails (any format the imaging layer reads, chosen by content).
class wxTileLoader_C : public TileLoader_V {
public:
    // Tiles and thumbnails are small; a file that claims more pixels is refused before decoding.
    static constexpr int64_t maxPixels = int64_t(4096) * 4096;
    std::unique_ptr<TileBitmap_V> Load(std::u16string_view path) override;
    // Decodes made so far (the benchmark checks that panning makes none).
    long long Decodes() const { return decodes_; }

private:
    long long decodes_ = 0;
};

// Draws into dc for one paint. Tiles are copied from source, a memory DC the window keeps, which
// selects a tile's bitmap only when it differs from the last one and lets go of it at the end.
class wxTileCanvas_C : public TileCanvas_V {
public:
    wxTileCanvas_C(wxDC& dc, wxMemoryDC& source) : dc_(dc), source_(source) {}
    ~wxTileCanvas_C() override;
    wxTileCanvas_C(const wxTileCanvas_C&) = delete;
    wxTileCanvas_C& operator=(const wxTileCanvas_C&) = delete;
    void FillRect(int x, int y, int width, int height, tileRgb_S colour) override;
    void StretchBitmap(const TileBitmap_V& bitmap, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                       int dh) override;
    void DrawLines(const pxPoint_S* points, int count, tileRgb_S colour) override;

private:
    wxDC& dc_;
    wxMemoryDC& source_;
    const TileBitmap_V* selected_ = nullptr;
};

inline wxColour wxColourOf(tileRgb_S c) { return wxColour(c.r, c.g, c.b); }
