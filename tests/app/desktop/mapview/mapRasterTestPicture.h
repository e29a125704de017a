// A raster of a small picture for the tests of the map's levels and display tiles.
#pragma once

#include <memory>

#include "app/desktop/mapview/mapRaster.h"

// A w x h picture whose red is x and green is y (both modulo 256), as a raster.
inline std::shared_ptr<mapRaster_C> gradient(int w, int h) {
    imgImage_C img;
    if (!img.Create(w, h)) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixel(x, y, {uint8_t(x), uint8_t(y), 7});
    return mapRaster_C::FromImage(std::move(img));
}
