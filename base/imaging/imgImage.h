// The picture type of the imaging layer: 8-bit RGB, three bytes a pixel in the order R, G, B,
// rows from the top, no padding between rows. Every decoder delivers this form (alpha is laid
// over white, palettes and grey are expanded) and every encoder takes it, so crop, shrink and
// the tile code deal with one layout only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// Limits that every size from outside is checked against before memory is reserved for it.
// The side limit is the largest JPEG can store; the pixel limit keeps one picture under
// about 800 MB of RGB.
inline constexpr int imgMaxSide = 65500;
inline constexpr int64_t imgMaxPixels = int64_t(1) << 28;

// True when a picture of width x height may be held: both sides 1..imgMaxSide and the pixel
// count at most maxPixels (never above imgMaxPixels), computed in 64 bits.
bool imgSizeAllowed(int64_t width, int64_t height, int64_t maxPixels = imgMaxPixels);

struct imgRgb_S {
    uint8_t r = 0;  // 0..255
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const imgRgb_S&, const imgRgb_S&) = default;
};

// A rectangle of pixels inside some picture, not owned: crop without copying. Row y starts at
// pixels + y * stride.
struct imgImageView_S {
    const uint8_t* pixels = nullptr;  // top-left pixel; null for an empty view
    int width = 0;                    // pixels, >= 0
    int height = 0;                   // pixels, >= 0
    size_t stride = 0;                // bytes from one row to the next, >= width * 3
    const uint8_t* Row(int y) const { return pixels + size_t(y) * stride; }
};

class imgImage_C {
public:
    imgImage_C() = default;
    imgImage_C(imgImage_C&&) noexcept = default;
    imgImage_C& operator=(imgImage_C&&) noexcept = default;
    imgImage_C(const imgImage_C&) = delete;             // pictures are big: copies are explicit
    imgImage_C& operator=(const imgImage_C&) = delete;

    // Replaces the content by an uninitialised width x height picture. False (and an empty
    // picture) when the size is not allowed or the memory cannot be had.
    bool Create(int width, int height);
    // Forgets the pixels; the picture becomes empty (0 x 0).
    void Clear();
    imgImage_C Clone() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0; }
    size_t Stride() const { return size_t(width_) * 3; }
    size_t SizeBytes() const { return Stride() * size_t(height_); }

    uint8_t* Row(int y) { return pixels_.get() + size_t(y) * Stride(); }
    const uint8_t* Row(int y) const { return pixels_.get() + size_t(y) * Stride(); }
    uint8_t* Pixels() { return pixels_.get(); }
    const uint8_t* Pixels() const { return pixels_.get(); }

    // Callers keep 0 <= x < Width() and 0 <= y < Height().
    imgRgb_S GetPixel(int x, int y) const;
    void SetPixel(int x, int y, imgRgb_S colour);
    void Fill(imgRgb_S colour);

    // The whole picture, or the part from (x0, y0) to (x1, y1), right and bottom edges
    // excluded, clamped to the picture.
    imgImageView_S View() const { return View(0, 0, width_, height_); }
    imgImageView_S View(int x0, int y0, int x1, int y1) const;

private:
    struct freePixels {
        void operator()(uint8_t* p) const noexcept { std::free(p); }
    };
    std::unique_ptr<uint8_t[], freePixels> pixels_;  // Stride() * height_ bytes; null when empty
    int width_ = 0;                      // pixels; 0 when empty
    int height_ = 0;                     // pixels; 0 when empty
};

// Copies a view into a picture of its own (the crop of the imaging layer). False when the
// view is empty or memory runs out.
bool imgCrop(const imgImageView_S& view, imgImage_C& out);
// Copies the pixels of a view into dest at (x, y); parts falling outside dest are dropped.
void imgPaste(const imgImageView_S& view, imgImage_C& dest, int x, int y);
