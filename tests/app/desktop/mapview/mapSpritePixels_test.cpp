#include "app/desktop/mapview/mapSpritePixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A premultiplied pixel by letter, for pictures written as text.
struct rgba_S {
    int r, g, b, a;
};
rgba_S legend(char c) {
    switch (c) {
        case 'W': return {255, 255, 255, 255};  // the halo, opaque white
        case 'R': return {255, 0, 0, 255};      // the ink, opaque red
        case 'h': return {255, 127, 127, 255};  // half-covered ink over the halo
        case 'g': return {128, 128, 128, 128};  // the halo of a half-covered pixel
        default: return {0, 0, 0, 0};          // nothing
    }
}

std::string describe(const std::vector<uint8_t>& px, size_t i) {
    return std::to_string(px[i * 4]) + "," + std::to_string(px[i * 4 + 1]) + "," + std::to_string(px[i * 4 + 2]) +
           "," + std::to_string(px[i * 4 + 3]);
}

// A text's coverage drawn white on black: '#' full, '+' half (128), anything else none. The
// label's cell is the first `cell` columns of a wider scratch picture, whose other columns
// hold another label's text.
TEST(MapSpritePixels, ALabelIsItsHaloThenItsInkAsDrawnStraight) {
    const std::vector<std::string> scratch = {
        ".......##",
        ".#+....##",
        ".......##",
    };
    const std::vector<std::string> expected = {
        "WWWg...",
        "WRhg...",
        "WWWg...",
    };
    const int cell = 7, width = 9, height = 3;
    std::vector<uint8_t> rgb(size_t(width) * height * 3, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const char c = scratch[size_t(y)][size_t(x)];
            const uint8_t v = c == '#' ? 255 : c == '+' ? 128 : 0;
            for (int k = 0; k < 3; ++k) rgb[(size_t(y) * width + size_t(x)) * 3 + size_t(k)] = v;
        }
    const int red[3] = {255, 0, 0};
    std::vector<uint8_t> out;
    mapLabelSpritePixels(rgb.data(), size_t(width) * 3, cell, height, red, out);
    ASSERT_EQ(size_t(cell) * height * 4, out.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < cell; ++x) {
            const rgba_S e = legend(expected[size_t(y)][size_t(x)]);
            const size_t i = size_t(y) * cell + size_t(x);
            EXPECT_EQ(std::to_string(e.r) + "," + std::to_string(e.g) + "," + std::to_string(e.b) + "," +
                          std::to_string(e.a),
                      describe(out, i))
                << "pixel " << x << "," << y << " ('" << expected[size_t(y)][size_t(x)] << "')";
        }
}

TEST(MapSpritePixels, AMarkerDrawnOnBlackAndOnWhiteGivesItsColourAndTransparency) {
    struct row_S {
        uint8_t black[3], white[3];
        rgba_S want;
        const char* why;
    };
    const row_S rows[] = {
        {{255, 140, 0}, {255, 140, 0}, {255, 140, 0, 255}, "opaque: the same on both"},
        {{0, 0, 0}, {255, 255, 255}, {0, 0, 0, 0}, "outside the marker: all of the white shows"},
        {{64, 0, 0}, {191, 127, 127}, {64, 0, 0, 128}, "an edge pixel half covered"},
        {{10, 10, 10}, {9, 9, 9}, {10, 10, 10, 255}, "rounding that darkens the white side stays opaque"},
    };
    for (const row_S& r : rows) {
        SCOPED_TRACE(r.why);
        std::vector<uint8_t> out;
        mapPixelsFromBlackAndWhite(r.black, r.white, 1, out);
        ASSERT_EQ(4u, out.size());
        EXPECT_EQ(r.want.r, out[0]);
        EXPECT_EQ(r.want.g, out[1]);
        EXPECT_EQ(r.want.b, out[2]);
        EXPECT_EQ(r.want.a, out[3]);
    }
}

// Straight colour multiplied by its alpha again gives the premultiplied value back (within the
// rounding of one step), for every alpha and every value it allows.
TEST(MapSpritePixels, UnpremultipliedColourPremultipliesBack) {
    for (int a = 0; a < 256; ++a) {
        for (int v = 0; v <= a; ++v) {
            const uint8_t px[4] = {uint8_t(v), uint8_t(v / 2), 0, uint8_t(a)};
            uint8_t rgb[3] = {1, 1, 1}, alpha = 0;
            mapUnpremultiply(px, 1, rgb, &alpha);
            ASSERT_EQ(a, alpha);
            if (a == 0) {
                ASSERT_EQ(0, rgb[0]) << "a transparent pixel is black";
                continue;
            }
            ASSERT_LE(std::abs((rgb[0] * a + 127) / 255 - v), 1) << "alpha " << a << " value " << v;
            ASSERT_LE(std::abs((rgb[1] * a + 127) / 255 - v / 2), 1) << "alpha " << a << " value " << v / 2;
        }
    }
}

// After a pan the moved old picture and the bands that came into view cover the picture once,
// and the kept part is the old picture moved by the pan.
TEST(MapSpritePixels, APanKeepsTheMovedPictureAndDrawsOnlyWhatCameIntoView) {
    const int w = 12, h = 8;
    const int pans[][2] = {{0, 0}, {3, 0}, {-3, 0}, {0, 2}, {0, -2}, {5, 3}, {-5, -3}, {4, -7}, {-11, 7}, {11, -1}};
    for (const auto& pan : pans) {
        const int dx = pan[0], dy = pan[1];
        SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
        const mapPanParts_S p = mapPanParts(dx, dy, w, h);
        EXPECT_EQ(w - std::abs(dx), p.kept.Width());
        EXPECT_EQ(h - std::abs(dy), p.kept.Height());
        // Every kept pixel came from inside the old picture.
        EXPECT_GE(p.kept.left - dx, 0);
        EXPECT_GE(p.kept.top - dy, 0);
        EXPECT_LE(p.kept.right - dx, w);
        EXPECT_LE(p.kept.bottom - dy, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int times = p.kept.Contains(x, y) ? 1 : 0;
                for (const mvRect_S& band : p.bands) times += band.IsEmpty() || !band.Contains(x, y) ? 0 : 1;
                ASSERT_EQ(1, times) << "pixel " << x << "," << y;
            }
    }
}

}  // namespace
