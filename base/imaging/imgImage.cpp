/*
 * Implements the RGB picture: its size check, a malloc-owned pixel buffer that Create and Clear
 * replace, and copies, fills, views, crops and pastes that all address row y at y times width
 * times three bytes.
 */
#include "base/imaging/imgImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>

#include "base/vusys/vuChunk.h"

// maxPixels can only lower the limit: 20000 x 20000 is 400 million pixels, above 2^28
// (268,435,456), and is refused whatever maxPixels says.
bool imgSizeAllowed(int64_t width, int64_t height, int64_t maxPixels) {
    return width >= 1 && height >= 1 && width <= imgMaxSide && height <= imgMaxSide &&
           width * height <= std::min(maxPixels, imgMaxPixels);
}

bool imgImage_C::Create(int width, int height) {
    // Clearing first means a refused size or failed allocation leaves an empty picture; width_ and
    // height_ are set only once the buffer exists.
    Clear();
    if (!imgSizeAllowed(width, height)) return false;
    // Not value-initialised: every caller writes all pixels, and zeroing 200 MB costs time.
    pixels_.reset(static_cast<uint8_t*>(std::malloc(size_t(width) * 3 * size_t(height))));
    if (!pixels_) return false;
    // A map image of 200 MB is otherwise touched in 50,000 page faults, which the threads
    // filling it contend for.
    vuAdviseLargePages(pixels_.get(), size_t(width) * 3 * size_t(height));
    width_ = width;
    height_ = height;
    return true;
}

void imgImage_C::Clear() {
    pixels_.reset();
    width_ = height_ = 0;
}

imgImage_C imgImage_C::Clone() const {
    imgImage_C copy;
    if (!IsEmpty() && copy.Create(width_, height_)) std::memcpy(copy.Pixels(), Pixels(), SizeBytes());
    return copy;
}

imgRgb_S imgImage_C::GetPixel(int x, int y) const {
    const uint8_t* p = Row(y) + size_t(x) * 3;
    return imgRgb_S{p[0], p[1], p[2]};
}

void imgImage_C::SetPixel(int x, int y, imgRgb_S colour) {
    uint8_t* p = Row(y) + size_t(x) * 3;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

void imgImage_C::Fill(imgRgb_S colour) {
    if (IsEmpty()) return;
    // A grey colour has three equal bytes, so one memset fills it; any other is written into row
    // 0, which is then copied to the rest.
    if (colour.r == colour.g && colour.g == colour.b) {
        std::memset(Pixels(), colour.r, SizeBytes());
        return;
    }
    uint8_t* row = Row(0);
    for (int x = 0; x < width_; ++x) {
        row[3 * x] = colour.r;
        row[3 * x + 1] = colour.g;
        row[3 * x + 2] = colour.b;
    }
    for (int y = 1; y < height_; ++y) std::memcpy(Row(y), row, Stride());
}

imgImageView_S imgImage_C::View(int x0, int y0, int x1, int y1) const {
    x0 = std::clamp(x0, 0, width_);
    // Each upper bound is clamped to at least its lower one, so an inverted rectangle becomes
    // empty, giving a view with null pixels. On an 8 x 4 picture, View(-5, 0, 10, 3) covers
    // columns 0..8.
    x1 = std::clamp(x1, x0, width_);
    y0 = std::clamp(y0, 0, height_);
    y1 = std::clamp(y1, y0, height_);
    imgImageView_S v;
    if (x1 == x0 || y1 == y0) return v;
    v.pixels = Row(y0) + size_t(x0) * 3;
    v.width = x1 - x0;
    v.height = y1 - y0;
    v.stride = Stride();
    return v;
}

bool imgCrop(const imgImageView_S& view, imgImage_C& out) {
    if (!view.pixels || view.width <= 0 || view.height <= 0 || !out.Create(view.width, view.height)) {
        out.Clear();
        return false;
    }
    for (int y = 0; y < view.height; ++y) std::memcpy(out.Row(y), view.Row(y), out.Stride());
    return true;
}

void imgPaste(const imgImageView_S& view, imgImage_C& dest, int x, int y) {
    if (!view.pixels) return;
    // Clips the source to dest: with x = -3, a 10-wide view and a 5-wide dest, sx0 is 3 and sx1 is
    // 8, so source columns 3..8 land at dest columns 0..5.
    const int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    const int sx1 = std::min(view.width, dest.Width() - x);
    const int sy1 = std::min(view.height, dest.Height() - y);
    if (sx1 <= sx0) return;
    for (int sy = sy0; sy < sy1; ++sy)
        std::memcpy(dest.Row(y + sy) + size_t(x + sx0) * 3, view.Row(sy) + size_t(sx0) * 3, size_t(sx1 - sx0) * 3);
}
