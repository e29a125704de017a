/*
 * Checks imgShrink, which shrinks an RGB image by area averaging, and the row-range imgShrinker_C
 * it is built on. Small hand-made images pin exact rounded means and fractional edge weights, and
 * one-pixel checkerboards check that no ratio falls back to picking single pixels. Noise images
 * are compared byte for byte with areaMeanReference, a plain 64-bit integer restatement of the
 * definition. Further tests check that shrinking a target in bands of rows in any order matches
 * one call, and which target sizes are refused.
 */
#include "base/imaging/imgShrink.h"

#include <gtest/gtest.h>

#include "tests/base/imaging/imgTestPictures.h"

namespace {

// Pixel (0,0) and every pixel with even x + y gets grey level a; the others get b. Horizontal and
// vertical neighbours therefore always differ.
imgImage_C checkerboard(int width, int height, uint8_t a, uint8_t b) {
    imgImage_C image;
    image.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t v = (x + y) % 2 ? b : a;
            image.SetPixel(x, y, imgRgb_S{v, v, v});
        }
    return image;
}

TEST(ImagingShrink, HalvingTakesExactMeansOfTwoByTwoBlocks) {
    // 4 x 2 -> 2 x 1; block means 2.5 and 250.25 round to 3 and 250.
    imgImage_C image;
    ASSERT_TRUE(image.Create(4, 2));
    const uint8_t v[2][4] = {{1, 2, 250, 251}, {3, 4, 250, 250}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) image.SetPixel(x, y, imgRgb_S{v[y][x], uint8_t(255 - v[y][x]), 0});
    imgImage_C out;
    ASSERT_TRUE(imgShrink(image.View(), 2, 1, out));
    EXPECT_EQ((imgRgb_S{3, 253, 0}), out.GetPixel(0, 0));
    EXPECT_EQ((imgRgb_S{250, 5, 0}), out.GetPixel(1, 0));
}

TEST(ImagingShrink, EdgePixelsCountWithTheFractionCovered) {
    // 3 -> 2 across: the middle pixel is split half and half.
    // Left: (0 * 1 + 90 * 0.5) / 1.5 = 30; right: (90 * 0.5 + 180 * 1) / 1.5 = 150.
    imgImage_C image;
    ASSERT_TRUE(image.Create(3, 1));
    image.SetPixel(0, 0, imgRgb_S{0, 0, 0});
    image.SetPixel(1, 0, imgRgb_S{90, 90, 90});
    image.SetPixel(2, 0, imgRgb_S{180, 180, 180});
    imgImage_C out;
    ASSERT_TRUE(imgShrink(image.View(), 2, 1, out));
    EXPECT_EQ(30, out.GetPixel(0, 0).r);
    EXPECT_EQ(150, out.GetPixel(1, 0).r);
}

TEST(ImagingShrink, OnePixelCheckerboardAveragesToTheMiddle) {
    // Nearest-pixel shrinking would give 0 or 200; area averaging gives about 100 at any ratio.
    const struct {
        int sw, sh, tw, th;
    } cases[] = {{8, 8, 4, 4}, {481, 481, 240, 240}, {2000, 1500, 240, 180}, {101, 7, 33, 2}};
    // The tolerance of 12 allows for ratios where a target pixel covers unequal fractions of the
    // two grey levels, as in 101x7 -> 33x2.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sw << "x" << c.sh << " -> " << c.tw << "x" << c.th);
        const imgImage_C board = checkerboard(c.sw, c.sh, 0, 200);
        imgImage_C out;
        ASSERT_TRUE(imgShrink(board.View(), c.tw, c.th, out));
        for (int y = 0; y < c.th; ++y)
            for (int x = 0; x < c.tw; ++x) ASSERT_NEAR(100, out.GetPixel(x, y).r, 12) << x << "," << y;
    }
}

// The definition, spelt out: every source pixel weighs with the area it shares with the
// target pixel, in units of 1 / (tw * th) of a source pixel; the mean is rounded half up.
imgImage_C areaMeanReference(const imgImage_C& source, int tw, int th) {
    const int sw = source.Width(), sh = source.Height();
    // Source pixel s spans [s * to, (s + 1) * to) and target pixel t spans [t * from, (t + 1) *
    // from), both on a scale where the whole side is from * to long; the result is their shared
    // length. For 3 -> 2, source 1 spans [2, 4) and target 0 spans [0, 3), which share 1.
    const auto overlap = [](int64_t s, int64_t t, int64_t from, int64_t to) {
        return std::max<int64_t>(0, std::min((s + 1) * to, (t + 1) * from) - std::max(s * to, t * from));
    };
    imgImage_C out;
    out.Create(tw, th);
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            int64_t sum[3] = {0, 0, 0};
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x) {
                    const int64_t w = overlap(x, tx, sw, tw) * overlap(y, ty, sh, th);
                    const imgRgb_S p = source.GetPixel(x, y);
                    sum[0] += w * p.r;
                    sum[1] += w * p.g;
                    sum[2] += w * p.b;
                }
            // The weights for one target pixel add up to sw * sh. In the 3 -> 2 case they are 2, 1
            // and 0, which add up to 3, so (0 * 2 + 90 * 1) / 3 = 30. Adding area / 2 before the
            // integer division rounds halves up.
            const int64_t area = int64_t(sw) * sh;
            out.SetPixel(tx, ty, imgRgb_S{uint8_t((sum[0] + area / 2) / area), uint8_t((sum[1] + area / 2) / area),
                                          uint8_t((sum[2] + area / 2) / area)});
        }
    return out;
}

TEST(ImagingShrink, EveryRatioGivesTheExactRoundedAreaMean) {
    // Noise, so that means fall close to the rounding point somewhere: any rounding of
    // intermediate sums shows as a difference of one.
    imgImage_C noise;
    ASSERT_TRUE(noise.Create(61, 47));
    uint32_t seed = 12345;
    for (size_t i = 0; i < noise.SizeBytes(); ++i) {
        // A fixed seed and a linear congruential step give the same noise on every run, so a
        // failing case reproduces.
        seed = seed * 1103515245u + 12345u;
        noise.Pixels()[i] = uint8_t(seed >> 23);
    }
    const struct {
        int sw, sh, tw, th;
        const char* why;
    } cases[] = {
        {61, 47, 30, 23, "halving odd sides, as the pyramid does"},
        {60, 46, 30, 23, "halving even sides: exact 2x2 means"},
        {60, 47, 30, 23, "even width, odd height"},
        {61, 47, 17, 13, "arbitrary ratio, as the thumbnail"},
        {61, 47, 60, 46, "barely smaller"},
        {61, 47, 1, 1, "the mean of everything"},
        {61, 47, 61, 47, "same size: a copy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sw << "x" << c.sh << " -> " << c.tw << "x" << c.th << ": " << c.why);
        imgImage_C source;
        // Each case crops its source from the top-left corner of the same noise, so sizes differ
        // while the pixels stay shared.
        ASSERT_TRUE(imgCrop(noise.View(0, 0, c.sw, c.sh), source));
        imgImage_C out;
        ASSERT_TRUE(imgShrink(source.View(), c.tw, c.th, out));
        const imgImage_C expected = areaMeanReference(source, c.tw, c.th);
        int differ = 0;
        for (size_t i = 0; i < out.SizeBytes(); ++i) differ += out.Pixels()[i] != expected.Pixels()[i];
        EXPECT_EQ(0, differ);
    }
}

TEST(ImagingShrink, RowsComputedApartEqualOneCall) {
    const imgImage_C source = testPicture(501, 333);
    for (const auto& [tw, th] : {std::pair{250, 166}, std::pair{240, 160}, std::pair{1, 1}}) {
        imgImage_C whole, pieces;
        ASSERT_TRUE(imgShrink(source.View(), tw, th, whole));
        ASSERT_TRUE(pieces.Create(tw, th));
        const imgShrinker_C shrinker(501, 333, tw, th);
        // The bands are shrunk bottom first, each at most 7 rows as [max(0, y - 7), y). For th =
        // 166 the last band is [0, 5). Calling Rows on a const shrinker in this order shows that
        // each band depends only on the source.
        for (int y = th; y > 0; y -= 7) shrinker.Rows(source.View(), pieces, std::max(0, y - 7), y);
        EXPECT_TRUE(samePixels(whole, pieces)) << tw << "x" << th;
    }
}

TEST(ImagingShrink, RefusesGrowingAndEmptyTargets) {
    const imgImage_C source = testPicture(10, 10);
    imgImage_C out;
    // A target wider than the source is refused even when its height is smaller, and so is a
    // target of zero width. An equal size is accepted and gives an exact copy.
    EXPECT_FALSE(imgShrink(source.View(), 11, 5, out));
    EXPECT_FALSE(imgShrink(source.View(), 0, 5, out));
    EXPECT_TRUE(imgShrink(source.View(), 10, 10, out));
    EXPECT_TRUE(samePixels(source, out));
}

}  // namespace
