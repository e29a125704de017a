// One decoder and one encoder per format, behind imgCodec.h. Not for use outside the layer.
// Each decoder gets the whole file in memory, checks every size against imgSizeAllowed (with
// maxPixels) before reserving memory, and on failure leaves out empty and puts a short reason
// into detail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/imaging/imgCodec.h"

bool imgDecodeJpeg(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail,
                   const imgRowsReady_F& rowsReady, int64_t maxPixels);
// Row by row into a sink, without a picture of its own, reduced by scale (imgStreamJpeg).
bool imgDecodeJpegRows(const uint8_t* data, size_t size, imgRowSink_I& sink, std::string& detail,
                       int64_t maxPixels, int scale);

// A sink that fills a whole picture and tells rowsReady as rows arrive.
class imgImageSink_C : public imgRowSink_I {
public:
    imgImageSink_C(imgImage_C& out, const imgRowsReady_F& rowsReady) : out_(out), rowsReady_(rowsReady) {}
    bool Begin(int width, int height) override { return out_.Create(width, height); }
    uint8_t* Row(int y) override { return out_.Row(y); }
    bool Done(int rowsDone) override { return !rowsReady_ || rowsReady_(rowsDone); }

private:
    imgImage_C& out_;
    const imgRowsReady_F& rowsReady_;
};
bool imgDecodePng(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail, int64_t maxPixels);
bool imgDecodeTiff(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail, int64_t maxPixels);
bool imgDecodeGif(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail, int64_t maxPixels);
bool imgDecodeBmp(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail, int64_t maxPixels);
bool imgDecodeJp2(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail, int64_t maxPixels);
// The sizes the headers declare, without decoding (imgFileSize): each side 1..imgMaxSide.
inline bool imgSidesAllowed(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= imgMaxSide && height <= imgMaxSide;
}
bool imgJpegHeaderSize(std::u16string_view path, int& width, int& height);
bool imgTiffSize(const uint8_t* data, size_t size, int& width, int& height);
bool imgJp2Size(const uint8_t* data, size_t size, int& width, int& height);

bool imgEncodeJpeg(const imgImageView_S& view, std::vector<uint8_t>& out, std::string& detail);
bool imgEncodePng(const imgImageView_S& view, std::vector<uint8_t>& out, std::string& detail);
bool imgEncodeTiff(const imgImageView_S& view, std::vector<uint8_t>& out, std::string& detail);
bool imgEncodeBmp(const imgImageView_S& view, std::vector<uint8_t>& out, std::string& detail);
// codeStream: a bare JPEG 2000 code stream (.j2c) rather than a JP2 file.
bool imgEncodeJp2(const imgImageView_S& view, bool codeStream, std::vector<uint8_t>& out, std::string& detail);

// The colour laid under transparent pixels.
inline constexpr uint8_t imgBackdrop = 255;
// v (0..255) laid over white with alpha a (0..255), rounded.
inline uint8_t imgOverWhite(unsigned v, unsigned a) {
    return uint8_t((v * a + imgBackdrop * (255 - a) + 127) / 255);
}
