// Small pictures and comparisons shared by the imaging tests.
#pragma once

#include "tests/support/testFolder.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "base/imaging/imgImage.h"

// A picture with detail in every channel: smooth gradients plus a few hard edges.
inline imgImage_C testPicture(int width, int height) {
    imgImage_C image;
    image.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, imgRgb_S{uint8_t(x * 255 / std::max(1, width - 1)),
                                          uint8_t(y * 255 / std::max(1, height - 1)),
                                          uint8_t(((x / 7 + y / 5) % 2) ? 200 : 40)});
    return image;
}

// Peak signal-to-noise ratio in dB over all samples; 99 for identical pictures.
inline double psnr(const imgImage_C& a, const imgImage_C& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 0;
    double sum = 0;
    const size_t n = a.SizeBytes();
    for (size_t i = 0; i < n; ++i) {
        const double d = double(a.Pixels()[i]) - double(b.Pixels()[i]);
        sum += d * d;
    }
    if (sum == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

inline bool samePixels(const imgImage_C& a, const imgImage_C& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + a.SizeBytes(), b.Pixels());
}

