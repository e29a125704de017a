// Reading and writing pictures. The decoder is always chosen by the file's content, never by
// its name, so a file without an extension (or with a wrong one) still opens. Errors come back
// as false plus one text that names the file and what was wrong with it.
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/imaging/imgFormat.h"
#include "base/imaging/imgImage.h"

class vuWorkPool_C;

// JPEG files written by this layer: baseline, 4:2:0 chroma, quality 90.
inline constexpr int imgJpegQuality = 90;

// Told, while a picture is decoded, that rows [0, rowsDone) are final; lets a caller start on
// the top of a big picture while the rest is still being decoded. Returning false stops the
// decoder, which then fails with the text "cancelled". Decoders that cannot tell call it once
// with the full height.
using imgRowsReady_F = std::function<bool(int rowsDone)>;

// Where a streaming decode puts a picture's rows, from the top down. Begin comes first, then
// Row for each row in order (a sink may block there until the buffer is free), and Done
// after every few rows. The decoder calls it on the thread that started it.
class imgRowSink_I {
public:
    virtual ~imgRowSink_I() = default;
    // The picture's size, before any row. False refuses the picture ("out of memory").
    virtual bool Begin(int width, int height) = 0;
    // Where row y goes (width x 3 bytes); null stops the decoder ("cancelled").
    virtual uint8_t* Row(int y) = 0;
    // Rows [0, rowsDone) are written. False stops the decoder ("cancelled").
    virtual bool Done(int rowsDone) = 0;
    // Asked whenever a decoder that reads a file as it goes reads more of it, also before the
    // first row (a progressive JPEG reads all its scans first); true stops it ("cancelled").
    // Called on the decoding thread.
    virtual bool Cancelled() { return false; }
};

// Reads a file and decodes it into sink. JPEG goes row by row and is never held whole; other
// formats are decoded whole, then handed on row by row. The error text names the file.
bool imgStreamFile(std::u16string_view path, imgRowSink_I& sink, std::u16string& error,
                   int64_t maxPixels = imgMaxPixels);

// Decodes a JPEG file into sink, read as decoding goes (no copy of the file is held), each
// side reduced to ceil(side / scale) for scale 2, 4 or 8 (1: whole). The reduction happens
// inside the decoder's transform, so a reduced picture costs far less than decoding whole and
// shrinking. A progressive picture's rows can only be made once all its scans are read, so
// all its coefficients are held first (the picture's RGB size for 4:2:0 chroma, twice it for
// 4:4:4, two thirds of it for grey); decoded whole, they are rewritten losslessly as a
// sequential stream in memory (about the file's size) and freed before the first row is
// asked for, so that they are never held beside the picture. A file whose rewrite would not
// give the same pixels (coefficients its scans leave unknown or unrefined, which libjpeg
// smooths; a table defined again after a component's first scan; coefficients beyond the
// 8-bit range) is read again and decoded with every coefficient held, so the rows are always
// those of libjpeg's own one-step decode. The error text names the file.
bool imgStreamJpegFile(std::u16string_view path, imgRowSink_I& sink, std::u16string& error, int scale = 1,
                       int64_t maxPixels = imgMaxPixels);
// As imgStreamJpegFile whole, and for a progressive file first its picture reduced to 1/8 of
// each side into preview, on the way: the preview is made as soon as the scans that complete
// every component's DC are read (all a 1/8 picture is made of), and the file is read once
// for both (twice when it cannot be rewritten, see above). The preview stands in until the
// whole picture replaces it and may differ from a 1/8 decode of the whole file: the DC's finer
// bits may still be missing and no smoothing is done, up to 49 levels with 4:2:0 chroma. A
// preview that stops or fails ends only the preview. A sequential file gives no preview.
bool imgStreamJpegFileWithPreview(std::u16string_view path, imgRowSink_I& preview, imgRowSink_I& sink,
                                  std::u16string& error, int64_t maxPixels = imgMaxPixels);
// True when a JPEG file's frame is progressive (its headers read only); false when it is not,
// or is not a JPEG, or cannot be read.
bool imgJpegFileIsProgressive(std::u16string_view path);
// The size a JPEG file's header gives, read without decoding the picture (the headers only).
// False when the file is not a JPEG, cannot be read, or its size is not allowed.
bool imgJpegFileSize(std::u16string_view path, int& width, int& height);
// The size a picture file's header gives, in any decodable format, without decoding its pixels
// (a TIFF or JPEG 2000 file is read, its header parsed). False when the file cannot be read, is
// not a decodable picture, or a side is outside 1..imgMaxSide. The pixel count is not limited
// (except for JPEG 2000, refused above imgMaxPixels): a caller learns how large a picture is
// before it decides to decode it, and checks its own limit.
bool imgFileSize(std::u16string_view path, int& width, int& height);

// Decodes a picture held in memory. On failure out is empty and error holds the reason
// (hostile sizes are refused before memory is reserved for them). maxPixels lowers the size
// limit for callers that know how big the picture can be (a tile of a pyramid).
bool imgDecodeMemory(const uint8_t* data, size_t size, imgImage_C& out, std::u16string& error,
                     const imgRowsReady_F& rowsReady = {}, int64_t maxPixels = imgMaxPixels);
// Reads and decodes a file; the error text names the file.
bool imgLoadFile(std::u16string_view path, imgImage_C& out, std::u16string& error,
                 const imgRowsReady_F& rowsReady = {}, int64_t maxPixels = imgMaxPixels);
// The format the file's first bytes show, Unknown when unreadable or not decodable here.
imgFormat_E imgSniffFile(std::u16string_view path);

// Encodes a picture in a format that imgCanEncode accepts.
bool imgEncodeMemory(const imgImageView_S& view, imgFormat_E format, std::vector<uint8_t>& out,
                     std::u16string& error);
// Encodes and writes a file through the durable writer (vuDurableFile.h): a file of that name
// is replaced only by a whole new one, flushed to the disk; a failure leaves nothing beside it.
bool imgSaveFile(std::u16string_view path, const imgImageView_S& view, imgFormat_E format,
                 std::u16string& error);

// Encodes a picture as JPEG into the bytes imgEncodeMemory gives, with bands of rows encoded on
// pool's workers and joined on the calling thread (imgJpegBands.cpp says why the bytes are the
// same). fill, when given, runs on a worker for rows [y0, y1) right before they are encoded,
// once for every row of the picture; the picture view must show what fill writes. progress,
// when given, is called on the calling thread with the bands joined and the band count; false
// cancels (error "cancelled"). A pool of one worker or a small picture is encoded at once.
// write gets the file's bytes in order, in pieces (false stops the call: error set); a call with
// null data means that what it got so far is to be dropped and the file starts over.
using imgBandFill_F = std::function<void(int y0, int y1)>;
using imgBandProgress_F = std::function<bool(int done, int total)>;
using imgBytesOut_F = std::function<bool(const uint8_t* data, size_t size)>;
bool imgEncodeJpegInBands(const imgImageView_S& view, vuWorkPool_C& pool, const imgBytesOut_F& write,
                          std::u16string& error, const imgBandFill_F& fill = {}, const imgBandProgress_F& progress = {});
bool imgEncodeJpegInBands(const imgImageView_S& view, vuWorkPool_C& pool, std::vector<uint8_t>& out,
                          std::u16string& error, const imgBandFill_F& fill = {}, const imgBandProgress_F& progress = {});

// Whole-file helpers of the layer, with the file-fault seam on the write side. Safe to call
// from several threads at once. imgWriteFileBytes writes in place without flushing: it is for
// new files in a folder that is removed whole on failure (tiles); a file that replaces another
// goes through vuWriteFileDurably.
bool imgReadFileBytes(std::u16string_view path, std::vector<uint8_t>& out, std::u16string& error);
bool imgWriteFileBytes(std::u16string_view path, const uint8_t* data, size_t size, std::u16string& error);

// A JPEG encoder kept across many small pictures (the tiles of a pyramid): it reuses its
// compressor and output buffer. One per thread; not copyable.
class imgJpegEncoder_C {
public:
    imgJpegEncoder_C();
    ~imgJpegEncoder_C();
    imgJpegEncoder_C(const imgJpegEncoder_C&) = delete;
    imgJpegEncoder_C& operator=(const imgJpegEncoder_C&) = delete;

    // Encodes at imgJpegQuality; the bytes stay valid until the next call.
    bool Encode(const imgImageView_S& view, std::u16string& error);
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    void* handle_ = nullptr;         // TurboJPEG compressor; null when it could not be made
    unsigned char* data_ = nullptr;  // tjAlloc'ed output buffer of capacity_ bytes
    size_t capacity_ = 0;
    size_t size_ = 0;                // bytes of the last encoded picture
};
