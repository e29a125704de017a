/*
 * Checks the imaging basics. File extensions map to numeric type identifiers, folding only ASCII
 * letters and giving 0 for anything unknown. Image sizes are accepted only within bounds. Crop and
 * paste clip rectangles at the image edges. A view's rectangle is given as left, top, right,
 * bottom, with right and bottom excluded.
 */
#include "base/imaging/imgImage.h"

#include <gtest/gtest.h>

#include "base/imaging/imgFormat.h"

namespace {

TEST(ImagingImage, ExtensionsMapToTheStoredIdentifiers) {
    const struct {
        const char16_t* ext;
        int id;
    } cases[] = {
        {u"bmp", 1}, {u"GIF", 2}, {u"jpg", 3}, {u"JPEG", 3}, {u"Png", 4}, {u"ico", 5}, {u"tif", 6},
        {u"TIFF", 6}, {u"tga", 7}, {u"pcx", 8}, {u"wbmp", 9}, {u"emf", 10}, {u"jp2", 11}, {u"J2K", 11},
        {u"jpc", 12}, {u"j2c", 12}, {u"pgx", 13}, {u"ppm", 14}, {u"ras", 15},
        {u"txt", 0}, {u"", 0}, {u".jpg", 0}, {u"jpgx", 0}, {u"jp", 0},
        {u"\u00c9PG", 0},  // only A-Z fold: no accented letters
    };
    for (const auto& c : cases) {
        // The extension is narrowed unit by unit into a std::string so that a failing case names
        // itself.
        EXPECT_EQ(c.id, ImageTypeFromExt(c.ext)) << std::string(c.ext, c.ext + std::char_traits<char16_t>::length(c.ext));
    }
}

TEST(ImagingImage, SizesFromOutsideAreBoundedIn64Bits) {
    EXPECT_TRUE(imgSizeAllowed(1, 1));
    EXPECT_TRUE(imgSizeAllowed(65500, 1));
    // That is 268,435,456 pixels accepted, while 65500 x 65500 (about 4.29e9) is refused, so the
    // pixel limit lies between them.
    EXPECT_TRUE(imgSizeAllowed(16384, 16384));
    EXPECT_FALSE(imgSizeAllowed(0, 5));
    EXPECT_FALSE(imgSizeAllowed(-1, 5));
    EXPECT_FALSE(imgSizeAllowed(65501, 1));
    EXPECT_FALSE(imgSizeAllowed(65500, 65500));   // 4.3e9 pixels: over the limit
    EXPECT_FALSE(imgSizeAllowed(int64_t(1) << 32, int64_t(1) << 32));  // overflows 64-bit products if unbounded
    imgImage_C image;
    // A refused Create leaves the image empty.
    EXPECT_FALSE(image.Create(0, 10));
    EXPECT_TRUE(image.IsEmpty());
}

TEST(ImagingImage, CropTakesTheRectangleWithRightAndBottomEdgesExcluded) {
    // 4 x 3, pixel (x, y) = (10x, 10y, 7).
    imgImage_C image;
    ASSERT_TRUE(image.Create(4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) image.SetPixel(x, y, imgRgb_S{uint8_t(10 * x), uint8_t(10 * y), 7});
    imgImage_C part;
    // View(1, 1, 3, 3) covers columns 1..2 and rows 1..2, so part (0, 0) is source (1, 1), which
    // is {10, 10, 7}.
    ASSERT_TRUE(imgCrop(image.View(1, 1, 3, 3), part));
    ASSERT_EQ(2, part.Width());
    ASSERT_EQ(2, part.Height());
    EXPECT_EQ((imgRgb_S{10, 10, 7}), part.GetPixel(0, 0));
    EXPECT_EQ((imgRgb_S{20, 20, 7}), part.GetPixel(1, 1));
    // A rectangle reaching past the edge is cut off there (the last tile of a row).
    ASSERT_TRUE(imgCrop(image.View(2, 0, 240, 240), part));
    EXPECT_EQ(2, part.Width());
    EXPECT_EQ(3, part.Height());
    EXPECT_EQ((imgRgb_S{30, 20, 7}), part.GetPixel(1, 2));
    // The left edge 4 equals the width, so no pixel remains and the crop fails.
    EXPECT_FALSE(imgCrop(image.View(4, 0, 8, 3), part));

    // Pasting drops what falls outside the destination.
    imgImage_C dest;
    ASSERT_TRUE(dest.Create(3, 2));
    dest.Fill(imgRgb_S{255, 255, 255});
    // Source (0, 0) lands on dest (1, 1); dest column 0 keeps its white.
    imgPaste(image.View(), dest, 1, 1);
    EXPECT_EQ((imgRgb_S{255, 255, 255}), dest.GetPixel(0, 1));
    EXPECT_EQ((imgRgb_S{0, 0, 7}), dest.GetPixel(1, 1));
    EXPECT_EQ((imgRgb_S{10, 0, 7}), dest.GetPixel(2, 1));
}

}  // namespace
