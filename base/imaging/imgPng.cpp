// PNG through libpng's simplified API, which reports errors without longjmp reaching us.
#include <png.h>

#include "base/imaging/imgCodecs.h"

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
