/*
 * Checks a raster built from one image: the sizes of its halved levels and the level each zoom
 * picks, which level and which level pixels a part of a zoomed box reads, how smooth and how exact
 * mapScaleBilinear is, and that levels built with one thread or with five are the same bytes. Most
 * pictures come from gradient, where red is the column and green the row (modulo 256), so a
 * pixel's value shows where it was read from. The scaling test uses seeded noise instead, so a
 * wrong row or column shows.
 */
#include "app/desktop/mapview/mapRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "tests/app/desktop/mapview/mapRasterTestPicture.h"

namespace {

TEST(MapRaster, LevelsHalveUntilTheSmallSide) {
    auto r = gradient(1000, 300);
    ASSERT_TRUE(r);
    // Three levels: 1000 x 300, 500 x 150 and 250 x 75. The test expects no fourth level at 125 x
    // 37.
    ASSERT_EQ(3, r->LevelCount());
    EXPECT_EQ(500, r->Level(1).Width());
    EXPECT_EQ(150, r->Level(1).Height());
    EXPECT_EQ(250, r->Level(2).Width());
    EXPECT_EQ(75, r->Level(2).Height());
    // Area average: the 2x2 block (0,0)-(1,1) holds x 0,1 and y 0,1: mean 0.5 rounds half up.
    EXPECT_EQ((imgRgb_S{1, 1, 7}), r->Level(1).GetPixel(0, 0));
    // 1 % is below every level's scale, so it takes the last level.
    EXPECT_EQ(r->LevelCount() - 1, r->LevelForZoom(1));
    // The cases match picking the smallest level whose scale still reaches the zoom. 37 % needs at
    // least 0.37, so it takes level 1 (0.5) and not level 2 (0.25). 99 % takes level 0, since
    // level 1 gives only 0.5.
    struct { int zoom, level; } cases[] = {{400, 0}, {100, 0}, {99, 0}, {50, 1}, {37, 1}, {25, 2}, {10, 2}};
    for (auto c : cases) EXPECT_EQ(c.level, r->LevelForZoom(c.zoom)) << c.zoom;
}

// The source of a part of the global map's picture of a map: the level that is not smaller
// than the whole box, and the level pixels under the part (one at least).
TEST(MapRaster, APieceTakesTheLevelOfItsBoxAndThePixelsUnderItsPart) {
    auto r = gradient(1000, 800);  // levels 1000 x 800, 500 x 400, 250 x 200
    ASSERT_EQ(3, r->LevelCount());
    // box is the whole zoomed image and part is the piece of it to draw, both in the same client
    // coordinates; want is the level plus the rectangle of its pixels under part. In 'enlarged
    // from the image' the 2000 x 1600 box is larger than level 0. Part (0,0)-(400,300) then lies
    // (500,400)-(900,700) into the box, which halves to (250,200)-(450,350).
    struct {
        mvRect_S box, part;
        mapPieceSource_S want;
        const char* why;
    } cases[] = {
        {{0, 0, 250, 200}, {0, 0, 250, 200}, {2, {0, 0, 250, 200}}, "the smallest level, whole"},
        {{10, 20, 260, 220}, {10, 20, 260, 220}, {2, {0, 0, 250, 200}}, "the box's place does not matter"},
        {{-100, -50, 400, 350}, {0, 0, 300, 200}, {1, {100, 50, 400, 250}}, "clipped at the top-left"},
        {{-220, -170, 280, 230}, {0, 0, 280, 230}, {1, {220, 170, 500, 400}}, "after a pan: the part at the box's end"},
        {{10, 10, 310, 250}, {10, 10, 310, 250}, {1, {0, 0, 500, 400}}, "shrunk from the next larger level"},
        {{-500, -400, 1500, 1200}, {0, 0, 400, 300}, {0, {250, 200, 450, 350}}, "enlarged from the image"},
        {{0, 0, 4000, 3200}, {0, 0, 1, 1}, {0, {0, 0, 1, 1}}, "one pixel at least"},
        {{0, 0, 1000, 800}, {999, 799, 1000, 800}, {0, {999, 799, 1000, 800}}, "the last pixel"},
    };
    // In 'one pixel at least' the 1 x 1 part covers a quarter of a level-0 pixel and still gets
    // one whole pixel.
    for (const auto& c : cases) EXPECT_EQ(c.want, mapPieceSourceFor(*r, c.box, c.part)) << c.why;

    // A part's pixels are its own size, and the same wherever its box lies.
    imgImage_C a, b;
    // Both parts lie (100,50) into a 500 x 400 box, so both read the same level-1 pixels and must
    // give the same 300 x 200 picture.
    ASSERT_TRUE(mapRenderPiece(*r, {-100, -50, 400, 350}, {0, 0, 300, 200}, a));
    ASSERT_TRUE(mapRenderPiece(*r, {0, 0, 500, 400}, {100, 50, 400, 250}, b));
    EXPECT_EQ(300, a.Width());
    EXPECT_EQ(200, a.Height());
    // The box is the size of level 1, so nothing is scaled and the first pixel is the level's
    // pixel under the part's corner.
    EXPECT_EQ(r->Level(1).GetPixel(100, 50), a.GetPixel(0, 0));
    EXPECT_EQ(b.GetPixel(299, 199), a.GetPixel(299, 199));
}

TEST(MapRaster, EnlargingIsSmooth) {
    imgImage_C img;
    ASSERT_TRUE(img.Create(2, 1));
    img.SetPixel(0, 0, {0, 0, 0});
    img.SetPixel(1, 0, {255, 255, 255});
    imgImage_C out;
    // Enlarging two pixels to eight: the ends keep the source colours, and blending has to put
    // grey steps between them.
    ASSERT_TRUE(mapScaleBilinear(img.View(), 8, 1, out));
    EXPECT_EQ(0, out.GetPixel(0, 0).r);
    EXPECT_EQ(255, out.GetPixel(7, 0).r);
    int between = 0;
    for (int x = 0; x < 8; ++x) between += out.GetPixel(x, 0).r > 0 && out.GetPixel(x, 0).r < 255;
    EXPECT_GE(between, 3) << "nearest-neighbour would give only black and white";
}

// Every target pixel is the blend of its four source neighbours (pixel centres aligned),
// whichever way each side is scaled; a noisy source shows any row or column taken wrongly.
TEST(MapRaster, ScalingBlendsTheFourNeighboursOfEveryPixel) {
    struct { int sw, sh, w, h; } cases[] = {
        {32, 32, 256, 256}, {7, 5, 50, 3}, {1, 1, 4, 4}, {3, 1, 9, 7}, {300, 2, 10, 20}, {5, 9, 5, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.w << "x" << c.h);
        imgImage_C src;
        ASSERT_TRUE(src.Create(c.sw, c.sh));
        // A fixed seed gives the same noise on every run, and each channel takes other bits of a
        // linear congruential step.
        uint32_t seed = 5;
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x) {
                seed = seed * 1664525u + 1013904223u;
                src.SetPixel(x, y, {uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8)});
            }
        imgImage_C out;
        ASSERT_TRUE(mapScaleBilinear(src.View(), c.w, c.h, out));
        // Maps target index i to a source coordinate with pixel centres aligned, clamped to the
        // edge pixels. For 2 pixels to 8, i = 0 gives 0.5 * 2 / 8 - 0.5 = -0.375, held at 0, and i
        // = 7 gives 1.375, held at 1.
        const auto at = [](int i, int from, int to) {
            return std::clamp((i + 0.5) * from / to - 0.5, 0.0, double(from - 1));
        };
        int worst = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const double sx = at(x, c.sw, c.w), sy = at(y, c.sh, c.h);
                // i1 and j1 stop at the last column and row, so a one-pixel side blends a pixel
                // with itself.
                const int i = int(sx), j = int(sy), i1 = std::min(i + 1, c.sw - 1), j1 = std::min(j + 1, c.sh - 1);
                const double fx = sx - i, fy = sy - j;
                // Interpolates the channel picked by the member pointer along x in rows j and j1,
                // then between the two rows along y.
                const auto blend = [&](uint8_t imgRgb_S::*ch) {
                    const double top = src.GetPixel(i, j).*ch * (1 - fx) + src.GetPixel(i1, j).*ch * fx;
                    const double bottom = src.GetPixel(i, j1).*ch * (1 - fx) + src.GetPixel(i1, j1).*ch * fx;
                    return top * (1 - fy) + bottom * fy;
                };
                const imgRgb_S got = out.GetPixel(x, y);
                for (auto ch : {&imgRgb_S::r, &imgRgb_S::g, &imgRgb_S::b})
                    worst = std::max(worst, int(std::lround(std::abs(got.*ch - blend(ch)))));
            }
        // A difference of one step leaves room for rounding the blend to a byte.
        EXPECT_LE(worst, 1);
    }
}

TEST(MapRaster, LevelsAreTheSameBytesWhateverTheThreads) {
    imgImage_C a, b;
    // The sizes are odd, so halving 1003 x 517 leaves a column and a row over.
    ASSERT_TRUE(a.Create(1003, 517));
    for (int y = 0; y < 517; ++y)
        for (int x = 0; x < 1003; ++x) a.SetPixel(x, y, {uint8_t(x * 7 + y), uint8_t(x ^ y), uint8_t(y * 3)});
    // a is moved into the first raster, so b needs its own copy of the pixels.
    b = a.Clone();
    auto one = mapRaster_C::FromImage(std::move(a), 1);
    auto many = mapRaster_C::FromImage(std::move(b), 5);
    ASSERT_TRUE(one && many);
    ASSERT_EQ(one->LevelCount(), many->LevelCount());
    // Level 0 is skipped; each level from 1 on is compared by size and then byte for byte.
    for (int k = 1; k < one->LevelCount(); ++k) {
        const imgImage_C& l1 = one->Level(k);
        const imgImage_C& l2 = many->Level(k);
        ASSERT_EQ(l1.SizeBytes(), l2.SizeBytes());
        EXPECT_EQ(0, std::memcmp(l1.Pixels(), l2.Pixels(), l1.SizeBytes())) << "level " << k;
    }
}

}  // namespace
