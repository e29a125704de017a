// The pixel arithmetic of the map view's composed picture, without a display: the pictures of
// labels and plain markers drawn once and copied at every paint, and what a pan leaves to draw.
//
// Pictures here are premultiplied RGBA, 4 bytes a pixel, rows without padding; the drawing
// library's RGB pictures are 3 bytes a pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/desktop/mapview/mapGeometry.h"

// The eight one-pixel offsets of a label's white halo, in the order they are drawn.
inline constexpr int mapHaloAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

// A label's picture from how much its text covers each pixel (0..255, read from the first byte
// of each RGB pixel of a white-on-black drawing; rowBytes apart): the eight white copies of
// the halo, then the text in ink (red, green, blue), one over another as drawing them straight
// onto the map does. w x h pixels; out is resized.
void mapLabelSpritePixels(const uint8_t* coverage, size_t rowBytes, int w, int h, const int ink[3],
                          std::vector<uint8_t>& out);
// A picture drawn once on black and once on white (RGB, count pixels each): what it leaves on
// black is its colour, how much of the white stays its transparency.
void mapPixelsFromBlackAndWhite(const uint8_t* onBlack, const uint8_t* onWhite, size_t count,
                                std::vector<uint8_t>& out);
// Premultiplied RGBA into straight RGB and alpha (count pixels); a transparent pixel is black.
void mapUnpremultiply(const uint8_t* rgba, size_t count, uint8_t* rgb, uint8_t* alpha);

// After a pan of (dx, dy) client pixels over a w x h picture (what lay at x lies at x + dx now):
// the part the old picture still fills, and what came into view: a band across the whole
// height and one along the kept part. Together they cover the picture once; empty bands where
// the pan has no such part.
struct mapPanParts_S {
    mvRect_S kept;
    mvRect_S bands[2];
};
mapPanParts_S mapPanParts(int dx, int dy, int w, int h);
