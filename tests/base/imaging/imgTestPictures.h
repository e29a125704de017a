// Small pictures and comparisons shared by the imaging tests.
#pragma once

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

// A fresh folder, removed with everything in it at the end of the test.
class testFolder_C {
public:
    testFolder_C() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("ravlet-imaging-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~testFolder_C() { std::filesystem::remove_all(path_); }
    // The folder with a final "/", as the store writes folders.
    std::u16string Path() const {
        const std::string s = path_.string() + "/";
        return std::u16string(s.begin(), s.end());
    }
    std::u16string File(const std::string& name) const {
        const std::string s = path_.string() + "/" + name;
        return std::u16string(s.begin(), s.end());
    }
    std::string Native(const std::string& name) const { return path_.string() + "/" + name; }

private:
    std::filesystem::path path_;
};
