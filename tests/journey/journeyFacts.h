// What the journey makes in one program and checks in the other: the project's name, the map's
// picture (four coloured quarters of an 800 x 600 JPEG) and its calibration.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/common/logic/PixelGeometry.h"
#include "base/imaging/imgCodec.h"
#include "base/imaging/imgImage.h"
#include "base/vusys/vuText.h"

namespace journeyfacts {

inline constexpr char projectName[] = "Harbour Walk";
inline constexpr int mapWidth = 800, mapHeight = 600;

struct quadrant_S {
    pxPoint_S centre;
    imgRgb_S colour;
};
inline constexpr quadrant_S quadrants[] = {
    {{200, 150}, {200, 40, 40}},   // red, top left
    {{600, 150}, {40, 160, 40}},   // green, top right
    {{200, 450}, {40, 60, 200}},   // blue, bottom left
    {{600, 450}, {230, 210, 40}},  // yellow, bottom right
};

// The picture's colour at a pixel of it.
inline imgRgb_S colourAt(pxPoint_S p) { return quadrants[(p.y >= mapHeight / 2) * 2 + (p.x >= mapWidth / 2)].colour; }
// Whether a pixel lies clear of the quarters' edges (JPEG blurs them).
inline bool clearOfEdges(pxPoint_S p) {
    return p.x >= 0 && p.y >= 0 && p.x < mapWidth && p.y < mapHeight && std::abs(p.x - mapWidth / 2) > 12 &&
           std::abs(p.y - mapHeight / 2) > 12;
}

// The map's picture, written as a JPEG at path.
inline void writeMapPicture(const std::string& path) {
    imgImage_C picture;
    ASSERT_TRUE(picture.Create(mapWidth, mapHeight));
    for (int y = 0; y < mapHeight; ++y)
        for (int x = 0; x < mapWidth; ++x) picture.SetPixel(x, y, colourAt({x, y}));
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(vuUtf8ToUtf16(path), picture.View(), imgFormat_E::Jpeg, error)) << vuUtf16ToUtf8(error);
}

// Three points as typed into the Calibration Point dialog: 0.001 degrees a pixel each way.
struct calibPoint_S {
    const char* name;
    pxPoint_S pixel;
    const char* longitude;
    const char* latitude;
};
inline constexpr calibPoint_S calibPoints[] = {
    {"Quay", {100, 100}, "E10.1", "N49.9"},
    {"Mill", {700, 500}, "E10.7", "N49.5"},
    {"Tower", {700, 100}, "E10.7", "N49.9"},
};

// The POIs added on the desktop, at pixels of the map; the handheld searches the second by a part
// of its name and drags it by dragStep screen pixels (one image pixel each at the handheld's
// first zoom).
struct poi_S {
    const char* name;
    pxPoint_S pixel;
};
inline constexpr poi_S pois[] = {
    {"Fish & Chips <Harbour>", {250, 200}},
    {"Lighthouse", {560, 180}},
    {"Old Pier", {420, 430}},
};
inline constexpr const char* searchedPart = "ighth";
// On the handheld, the searched POI's page: a field edited, a note added.
inline constexpr const char* editedField = "Owner";
inline constexpr const char* editedValue = "Harbour Trust & Sons";
inline constexpr const char* noteText = "Fresh fish <daily>";
inline constexpr pxPoint_S dragStep = {40, 30};

}  // namespace journeyfacts
