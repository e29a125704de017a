// PNG through libpng's simplified API, which reports errors without longjmp reaching us.
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/imaging/imgCodecs.h"

namespace {

// Whether a gAMA, sRGB or iCCP chunk comes before the image data. Without one, libpng takes
// 16-bit samples as linear light, while writers mean the same coding as 8-bit samples.
bool hasColourSpace(const uint8_t* data, size_t size) {
    for (size_t at = 8; size - at >= 12;) {  // past the signature; length, type, ..., CRC
        const uint32_t length = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
                                uint32_t(data[at + 2]) << 8 | data[at + 3];
        const char* type = reinterpret_cast<const char*>(data + at + 4);
        if (std::memcmp(type, "IDAT", 4) == 0) return false;
        if (std::memcmp(type, "gAMA", 4) == 0 || std::memcmp(type, "sRGB", 4) == 0 ||
            std::memcmp(type, "iCCP", 4) == 0)
            return true;
        if (length > size - at - 12) return false;  // libpng reports the broken file
        at += 12 + size_t(length);
    }
    return false;
}

// Reads the samples untouched (libpng premultiplies them by alpha) and lays them over the
// backdrop in their own coding, as the other decoders do, keeping each result's high byte.
bool finishRead16(png_image& image, imgImage_C& out, std::string& detail) {
    image.format = (image.format & (PNG_FORMAT_FLAG_COLOR | PNG_FORMAT_FLAG_ALPHA)) | PNG_FORMAT_FLAG_LINEAR;
    const unsigned channels = PNG_IMAGE_SAMPLE_CHANNELS(image.format);
    const size_t rowSamples = size_t(image.width) * channels;
    std::unique_ptr<uint16_t, decltype(&std::free)> samples(
        static_cast<uint16_t*>(std::malloc(rowSamples * image.height * sizeof(uint16_t))), &std::free);
    if (!samples) {
        detail = "out of memory";
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, samples.get(), static_cast<png_int_32>(rowSamples), nullptr)) {
        detail = image.message;
        return false;
    }
    const bool colour = image.format & PNG_FORMAT_FLAG_COLOR;
    const bool alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
    constexpr unsigned backdrop = imgBackdrop * 257u;
    for (int y = 0; y < out.Height(); ++y) {
        const uint16_t* in = samples.get() + size_t(y) * rowSamples;
        uint8_t* row = out.Row(y);
        for (int x = 0; x < out.Width(); ++x, in += channels, row += 3) {
            const unsigned under = alpha ? backdrop * (65535u - in[channels - 1]) / 65535u : 0;
            for (int c = 0; c < 3; ++c)
                row[c] = uint8_t(std::min(65535u, in[colour ? c : 0] + under) >> 8);
        }
    }
    return true;
}

}  // namespace

bool imgDecodePng(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail, int64_t maxPixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        detail = image.message;
        png_image_free(&image);
        return false;
    }
    if (!imgSizeAllowed(image.width, image.height, maxPixels)) {
        detail = "picture size out of range";
        png_image_free(&image);
        return false;
    }
    if (!out.Create(int(image.width), int(image.height))) {
        detail = "out of memory";
        png_image_free(&image);
        return false;
    }
    if ((image.format & PNG_FORMAT_FLAG_LINEAR) && !hasColourSpace(data, size)) {
        if (!finishRead16(image, out, detail)) {
            png_image_free(&image);
            out.Clear();
            return false;
        }
        return true;
    }
    image.format = PNG_FORMAT_RGB;  // alpha is composed over the background below
    png_color white{imgBackdrop, imgBackdrop, imgBackdrop};
    if (!png_image_finish_read(&image, &white, out.Pixels(), static_cast<png_int_32>(out.Stride()), nullptr)) {
        detail = image.message;
        png_image_free(&image);
        out.Clear();
        return false;
    }
    return true;
}

bool imgEncodePng(const imgImageView_S& view, std::vector<uint8_t>& out, std::string& detail) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(view.width);
    image.height = png_uint_32(view.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    const auto stride = static_cast<png_int_32>(view.stride);
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, view.pixels, stride, nullptr)) {
        detail = image.message;
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, view.pixels, stride, nullptr)) {
        detail = image.message;
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}
