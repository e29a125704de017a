/*
 * Pixel arithmetic for the map view's sprites. Label sprites are built by layering halo and ink
 * coverage with the drawing library's rounding. Two renderings on black and on white become
 * premultiplied RGBA, premultiplied RGBA is turned back into straight colour and alpha, and a pan
 * is split into the kept area and the bands that came into view.
 */
#include "app/desktop/mapview/mapSpritePixels.h"

#include <algorithm>

namespace {

// 255-based product with rounding, as the drawing library composes.
inline int mul255(int a, int b) {
    // This approximates a*b/255, rounded: for 255*255, t = 65153, t>>8 = 254, and (65153+254)>>8 =
    // 255.
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

void mapLabelSpritePixels(const uint8_t* coverage, size_t rowBytes, int w, int h, const int ink[3],
                          std::vector<uint8_t>& out) {
    auto cover = [&](int sx, int sy) -> int {
        // Pixels outside the drawing count as uncovered, so halo copies shifted past an edge add
        // nothing.
        if (sx < 0 || sy < 0 || sx >= w || sy >= h) return 0;
        return coverage[size_t(sy) * rowBytes + size_t(sx) * 3];
    };
    out.assign(size_t(w) * size_t(h) * 4, 0);
    static const int white[3] = {255, 255, 255};
    for (int sy = 0; sy < h; ++sy) {
        for (int sx = 0; sx < w; ++sx) {
            uint8_t* d = &out[(size_t(sy) * size_t(w) + size_t(sx)) * 4];
            // Lays a colour at coverage m over the premultiplied pixel d, keeping (255-m)/255 of
            // what was there; zero coverage leaves d unchanged.
            auto over = [d](const int src[3], int m) {
                if (m == 0) return;
                const int keep = 255 - m;
                for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(mul255(src[k], m) + mul255(d[k], keep));
                d[3] = static_cast<uint8_t>(m + mul255(d[3], keep));
            };
            for (const auto& o : mapHaloAround) over(white, cover(sx - o[0], sy - o[1]));
            over(ink, cover(sx, sy));
        }
    }
}

void mapPixelsFromBlackAndWhite(const uint8_t* black, const uint8_t* white, size_t count, std::vector<uint8_t>& out) {
    out.assign(count * 4, 0);
    for (size_t i = 0; i < count; ++i) {
        int through = 0;
        for (size_t c = 0; c < 3; ++c) through += white[i * 3 + c] - black[i * 3 + c];
        // An opaque pixel leaves black and white equal, so through is 0 and alpha is 255; a clear
        // one gives through 765, which makes alpha 0.
        out[i * 4 + 3] = static_cast<uint8_t>(255 - std::clamp((through + 1) / 3, 0, 255));
        // Capping each channel at alpha keeps the premultiplied rule colour <= alpha despite
        // rounding.
        for (size_t c = 0; c < 3; ++c) out[i * 4 + c] = std::min(black[i * 3 + c], out[i * 4 + 3]);
    }
}

void mapUnpremultiply(const uint8_t* rgba, size_t count, uint8_t* rgb, uint8_t* alpha) {
    for (size_t i = 0; i < count; ++i) {
        const int a = rgba[i * 4 + 3];
        alpha[i] = static_cast<uint8_t>(a);
        for (size_t c = 0; c < 3; ++c) {
            const int v = rgba[i * 4 + c];
            rgb[i * 3 + c] = static_cast<uint8_t>(a ? std::min(255, (v * 255 + a / 2) / a) : 0);
        }
    }
}

mapPanParts_S mapPanParts(int dx, int dy, int w, int h) {
    mapPanParts_S p;
    // With dx = -10 and w = 100, kept spans x 0..90 and the vertical band spans 90..100; dx = 0
    // gives an empty band.
    p.kept = {std::max(0, dx), std::max(0, dy), std::min(w, w + dx), std::min(h, h + dy)};
    p.bands[0] = dx > 0 ? mvRect_S{0, 0, dx, h} : mvRect_S{w + dx, 0, w, h};
    p.bands[1] = dy > 0 ? mvRect_S{p.kept.left, 0, p.kept.right, dy} : mvRect_S{p.kept.left, h + dy, p.kept.right, h};
    return p;
}
