#include "base/imaging/imgCodec.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>
#include <turbojpeg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/imaging/imgCodecs.h"
#include "base/imaging/imgShrink.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuText.h"
#include "tests/base/imaging/imgTestPictures.h"
#include "tests/support/testFolder.h"

namespace {

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct roundTrip_S {
    imgFormat_E format;
    const char* name;
    double minPsnr;  // 99: must come back exactly
    const char* why;
};
// The listing names each case by this, and ctest names the case after the listing: the bytes
// of the struct would give the case another name in every build.
void PrintTo(const roundTrip_S& r, std::ostream* os) { *os << r.name; }

class ImagingRoundTrip : public ::testing::TestWithParam<roundTrip_S> {};

TEST_P(ImagingRoundTrip, EncodedPictureDecodesToTheSamePixels) {
    // Odd sizes catch row padding (BMP rows are padded to 4 bytes) and edge handling.
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{33, 17}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        const imgImage_C original = testPicture(w, h);
        std::vector<uint8_t> bytes;
        std::u16string error;
        ASSERT_TRUE(imgEncodeMemory(original.View(), GetParam().format, bytes, error)) << GetParam().why;
        EXPECT_EQ(GetParam().format, imgSniffFormat(bytes.data(), bytes.size()));
        imgImage_C decoded;
        ASSERT_TRUE(imgDecodeMemory(bytes.data(), bytes.size(), decoded, error)) << std::string(error.begin(), error.end());
        ASSERT_EQ(w, decoded.Width());
        ASSERT_EQ(h, decoded.Height());
        EXPECT_GE(psnr(original, decoded), GetParam().minPsnr) << GetParam().why;
        // A caller's lower size limit is kept by every decoder before it reserves memory.
        EXPECT_TRUE(imgDecodeMemory(bytes.data(), bytes.size(), decoded, error, {}, int64_t(w) * h));
        EXPECT_FALSE(imgDecodeMemory(bytes.data(), bytes.size(), decoded, error, {}, int64_t(w) * h - 1));
        EXPECT_TRUE(decoded.IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ImagingRoundTrip, ::testing::Values(
    roundTrip_S{imgFormat_E::Bmp, "BMP", 99, "BMP is lossless; rows bottom-up and padded"},
    roundTrip_S{imgFormat_E::Png, "PNG", 99, "PNG is lossless"},
    roundTrip_S{imgFormat_E::Tiff, "TIFF", 99, "TIFF LZW with predictor is lossless"},
    roundTrip_S{imgFormat_E::Jp2, "JP2", 99, "JPEG 2000 written lossless"},
    roundTrip_S{imgFormat_E::J2k, "J2K", 99, "bare code stream, lossless"},
    roundTrip_S{imgFormat_E::Jpeg, "JPEG", 15, "JPEG 4:2:0 on tiny pictures with hard colour edges; swapped channels give under 10"}));

TEST(ImagingCodec, JpegKeepsASmoothPictureClose) {
    imgImage_C smooth;
    ASSERT_TRUE(smooth.Create(96, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) smooth.SetPixel(x, y, imgRgb_S{uint8_t(2 * x), uint8_t(3 * y), uint8_t(x + y)});
    std::vector<uint8_t> bytes;
    std::u16string error;
    ASSERT_TRUE(imgEncodeMemory(smooth.View(), imgFormat_E::Jpeg, bytes, error));
    imgImage_C decoded;
    ASSERT_TRUE(imgDecodeMemory(bytes.data(), bytes.size(), decoded, error));
    EXPECT_GT(psnr(smooth, decoded), 40);
}

// A JPEG decoded reduced: each side ceil(side / scale), the picture close to the whole decode
// shrunk to that size; whole (scale 1), the very pixels of the whole decode. The header gives
// the size without a decode; what is not a JPEG is refused.
TEST(ImagingCodec, JpegFilesDecodeReducedAndTellTheirSize) {
    imgImage_C smooth;
    ASSERT_TRUE(smooth.Create(203, 157));
    for (int y = 0; y < 157; ++y)
        for (int x = 0; x < 203; ++x) smooth.SetPixel(x, y, imgRgb_S{uint8_t(x), uint8_t(y), uint8_t((x + 2 * y) / 3)});
    testFolder_C folder;
    const std::u16string path = folder.File("map.jpg");
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(path, smooth.View(), imgFormat_E::Jpeg, error));
    imgImage_C whole;
    ASSERT_TRUE(imgLoadFile(path, whole, error));
    int w = 0, h = 0;
    ASSERT_TRUE(imgJpegFileSize(path, w, h));
    EXPECT_EQ(203, w);
    EXPECT_EQ(157, h);

    struct { int scale, width, height; } cases[] = {{1, 203, 157}, {2, 102, 79}, {4, 51, 40}, {8, 26, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        imgImage_C reduced;
        const imgRowsReady_F noReport;
        imgImageSink_C sink(reduced, noReport);
        ASSERT_TRUE(imgStreamJpegFile(path, sink, error, c.scale)) << vuUtf16ToUtf8(error);
        ASSERT_EQ(c.width, reduced.Width());
        ASSERT_EQ(c.height, reduced.Height());
        imgImage_C shrunk;
        ASSERT_TRUE(imgShrink(whole.View(), c.width, c.height, shrunk));
        if (c.scale == 1) EXPECT_TRUE(samePixels(whole, reduced));
        else EXPECT_GT(psnr(shrunk, reduced), 30);
    }

    imgImage_C none;
    const imgRowsReady_F noReport;
    imgImageSink_C sink(none, noReport);
    error.clear();
    EXPECT_FALSE(imgStreamJpegFile(path, sink, error, 3)) << "no such reduction";
    const std::u16string png = folder.File("map.png");
    ASSERT_TRUE(imgSaveFile(png, smooth.View(), imgFormat_E::Png, error));
    EXPECT_FALSE(imgJpegFileSize(png, w, h));
    error.clear();
    EXPECT_FALSE(imgStreamJpegFile(png, sink, error));
    EXPECT_NE(std::u16string::npos, error.find(png)) << vuUtf16ToUtf8(error);
    EXPECT_FALSE(imgJpegFileSize(folder.File("missing.jpg"), w, h));
}

// A file is read in blocks as it decodes: one larger than several blocks, whose header
// segments (skipped unread) reach past the first block, decodes as the same bytes in memory
// do, whole and reduced; cut at any point it is refused.
TEST(ImagingCodec, LargeJpegFilesDecodeAsTheirBytesInMemory) {
    imgImage_C grainy;
    ASSERT_TRUE(grainy.Create(1200, 900));
    uint32_t seed = 99;
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1200; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 26);
            grainy.SetPixel(x, y, imgRgb_S{uint8_t(x / 5 + grain), uint8_t(y / 4 + grain), uint8_t((x ^ y) + grain)});
        }
    std::vector<uint8_t> jpeg;
    std::u16string error;
    ASSERT_TRUE(imgEncodeMemory(grainy.View(), imgFormat_E::Jpeg, jpeg, error));
    // Comment segments of 60000 bytes right after the start marker, full of end markers: a
    // reader that does not skip them whole stops early.
    std::vector<uint8_t> comments;
    for (int i = 0; i < 6; ++i) {
        const size_t length = 60000;
        comments.insert(comments.end(), {0xFF, 0xFE, uint8_t(length >> 8), uint8_t(length & 0xFF)});
        for (size_t k = 2; k < length; k += 2) comments.insert(comments.end(), {0xFF, 0xD9});
    }
    jpeg.insert(jpeg.begin() + 2, comments.begin(), comments.end());
    ASSERT_GT(jpeg.size(), size_t(768) << 10) << "several read blocks";

    testFolder_C folder;
    writeBytes(folder.Native("big.jpg"), jpeg);
    for (const int scale : {1, 8}) {
        SCOPED_TRACE(scale);
        imgImage_C fromMemory, fromFile;
        const imgRowsReady_F noReport;
        imgImageSink_C memorySink(fromMemory, noReport), fileSink(fromFile, noReport);
        std::string detail;
        ASSERT_TRUE(imgDecodeJpegRows(jpeg.data(), jpeg.size(), memorySink, detail, imgMaxPixels, scale)) << detail;
        ASSERT_TRUE(imgStreamJpegFile(folder.File("big.jpg"), fileSink, error, scale)) << vuUtf16ToUtf8(error);
        EXPECT_TRUE(samePixels(fromMemory, fromFile));
    }

    for (const double part : {0.2, 0.5, 0.9}) {
        SCOPED_TRACE(part);
        std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(double(jpeg.size()) * part));
        writeBytes(folder.Native("cut.jpg"), cut);
        imgImage_C picture;
        const imgRowsReady_F noReport;
        imgImageSink_C sink(picture, noReport);
        error.clear();
        EXPECT_FALSE(imgStreamJpegFile(folder.File("cut.jpg"), sink, error));
        EXPECT_NE(std::u16string::npos, error.find(u"cut.jpg")) << vuUtf16ToUtf8(error);
    }
}

TEST(ImagingCodec, ViewOfALargerPictureEncodesOnlyTheView) {
    const imgImage_C big = testPicture(50, 40);
    imgImage_C expected;
    ASSERT_TRUE(imgCrop(big.View(10, 5, 23, 30), expected));
    for (imgFormat_E f : {imgFormat_E::Png, imgFormat_E::Bmp, imgFormat_E::Tiff}) {
        std::vector<uint8_t> bytes;
        std::u16string error;
        ASSERT_TRUE(imgEncodeMemory(big.View(10, 5, 23, 30), f, bytes, error));
        imgImage_C decoded;
        ASSERT_TRUE(imgDecodeMemory(bytes.data(), bytes.size(), decoded, error));
        EXPECT_TRUE(samePixels(expected, decoded)) << int(f);
    }
}

TEST(ImagingCodec, JpegTilesAreBaselineFourTwoZeroQuality90) {
    const imgImage_C picture = testPicture(240, 240);
    imgJpegEncoder_C encoder;
    std::u16string error;
    ASSERT_TRUE(encoder.Encode(picture.View(), error));
    tjhandle d = tjInitDecompress();
    int w = 0, h = 0, subsamp = -1, colourspace = -1;
    ASSERT_EQ(0, tjDecompressHeader3(d, encoder.Data(), encoder.Size(), &w, &h, &subsamp, &colourspace));
    tjDestroy(d);
    EXPECT_EQ(TJSAMP_420, subsamp);
    // Baseline frames start with SOF0 (FF C0); a progressive one would carry FF C2.
    const std::string bytes(reinterpret_cast<const char*>(encoder.Data()), encoder.Size());
    EXPECT_NE(std::string::npos, bytes.find("\xFF\xC0"));
    EXPECT_EQ(std::string::npos, bytes.find("\xFF\xC2"));
    // Quality 90 gives luminance quantiser entries of 3 at the top left (the standard table
    // scaled by 20%: 16 -> 3); quality 75 would give 8.
    const size_t dqt = bytes.find("\xFF\xDB");
    ASSERT_NE(std::string::npos, dqt);
    EXPECT_EQ(3, uint8_t(bytes[dqt + 5]));
    // The same encoder serves the next tile with the same bytes.
    const std::string first = bytes;
    ASSERT_TRUE(encoder.Encode(testPicture(17, 5).View(), error));
    ASSERT_TRUE(encoder.Encode(picture.View(), error));
    EXPECT_EQ(first, std::string(reinterpret_cast<const char*>(encoder.Data()), encoder.Size()));
}

TEST(ImagingCodec, FormatIsChosenByContentNotByName) {
    testFolder_C folder;
    const imgImage_C picture = testPicture(9, 6);
    std::u16string error;
    // No extension (how a map is first copied in), and a PNG that calls itself .jpg.
    ASSERT_TRUE(imgSaveFile(folder.File("Harbour"), picture.View(), imgFormat_E::Bmp, error));
    ASSERT_TRUE(imgSaveFile(folder.File("liar.jpg"), picture.View(), imgFormat_E::Png, error));
    for (const char* name : {"Harbour", "liar.jpg"}) {
        imgImage_C loaded;
        ASSERT_TRUE(imgLoadFile(folder.File(name), loaded, error)) << name;
        EXPECT_TRUE(samePixels(picture, loaded)) << name;
    }
    EXPECT_EQ(imgFormat_E::Bmp, imgSniffFile(folder.File("Harbour")));
}

TEST(ImagingCodec, FailuresNameTheFileAndLeaveNothing) {
    testFolder_C folder;
    std::ofstream(folder.Native("notes.txt")) << "not a picture";
    imgImage_C loaded = testPicture(2, 2);
    std::u16string error;
    EXPECT_FALSE(imgLoadFile(folder.File("notes.txt"), loaded, error));
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_NE(std::u16string::npos, error.find(u"notes.txt"));
    EXPECT_FALSE(imgLoadFile(folder.File("missing.png"), loaded, error));
    EXPECT_NE(std::u16string::npos, error.find(u"missing.png"));

    // GIF and the formats without a coder here cannot be written.
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(imgEncodeMemory(testPicture(2, 2).View(), imgFormat_E::Gif, bytes, error));
    EXPECT_FALSE(imgEncodeMemory(testPicture(2, 2).View(), imgFormat_E::Tga, bytes, error));
}

// A named pipe where a picture should be (a tile, an icon, a map picture of a hostile project):
// every reader says "no picture" at once. They used to open it first, and the open of a pipe
// waits for a writer for good. A link to a picture is read as the picture.
TEST(ImagingCodec, EveryFileReaderRefusesANamedPipeAtOnceAndFollowsALink) {
    testFolder_C folder("pipe");
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(folder.File("map.jpg"), testPicture(20, 10).View(), imgFormat_E::Jpeg, error));
    ASSERT_EQ(0, ::symlink("map.jpg", folder.Native("link.jpg").c_str()));
    ASSERT_EQ(0, ::mkfifo(folder.Native("pipe.jpg").c_str(), 0600));
    class rows_C : public imgRowSink_I {
    public:
        bool Begin(int width, int height) override { return picture.Create(width, height); }
        uint8_t* Row(int y) override { return picture.Row(y); }
        bool Done(int) override { return true; }
        imgImage_C picture;
    };
    for (const char* name : {"pipe.jpg", "link.jpg"}) {
        SCOPED_TRACE(name);
        const std::u16string path = folder.File(name);
        const bool isPicture = std::string(name) == "link.jpg";
        int w = 0, h = 0;
        EXPECT_EQ(isPicture, imgFileSize(path, w, h));
        EXPECT_EQ(isPicture, imgJpegFileSize(path, w, h));
        EXPECT_EQ(isPicture ? imgFormat_E::Jpeg : imgFormat_E::Unknown, imgSniffFile(path));
        EXPECT_FALSE(imgJpegFileIsProgressive(path));
        imgImage_C whole;
        EXPECT_EQ(isPicture, imgLoadFile(path, whole, error));
        if (!isPicture) {
            EXPECT_NE(std::u16string::npos, error.find(u"not a regular file")) << vuUtf16ToUtf8(error);
        }
        rows_C streamed, jpegRows, preview;
        EXPECT_EQ(isPicture, imgStreamFile(path, streamed, error));
        EXPECT_EQ(isPicture, imgStreamJpegFile(path, jpegRows, error));
        EXPECT_EQ(isPicture, imgStreamJpegFileWithPreview(path, preview, jpegRows, error));
        std::vector<uint8_t> bytes;
        EXPECT_EQ(isPicture, imgReadFileBytes(path, bytes, error));
    }
}

TEST(ImagingCodec, FailedSaveKeepsTheOldFileAndLeavesNoPart) {
    testFolder_C folder;
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(folder.File("map.png"), testPicture(3, 3).View(), imgFormat_E::Png, error));
    const auto before = std::filesystem::file_size(folder.Native("map.png"));
    for (vuFileOp_E failing : {vuFileOp_E::Open, vuFileOp_E::Write, vuFileOp_E::Rename}) {
        SCOPED_TRACE(int(failing));
        error.clear();
        {
            vuScopedFileFault_C fault([failing](vuFileOp_E op, std::u16string_view) { return op == failing; });
            EXPECT_FALSE(imgSaveFile(folder.File("map.png"), testPicture(40, 40).View(), imgFormat_E::Png, error));
        }
        EXPECT_NE(std::u16string::npos, error.find(u"map.png"));
        EXPECT_EQ(before, std::filesystem::file_size(folder.Native("map.png")));
        EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder.Dir()), {})) << "a sibling was left";
    }
}

// Hand-made headers that claim sizes or structures a decoder must refuse without reserving
// memory for them or looping.
std::vector<uint8_t> bmpHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression) {
    std::vector<uint8_t> b(54 + 16, 0);
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i)); };
    b[0] = 'B';
    b[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    b[26] = 1;
    b[28] = uint8_t(bits);
    put32(30, compression);
    return b;
}

TEST(ImagingCodec, HostileHeadersAreRefusedBeforeAnyRowIsDecoded) {
    // Each is refused by the check of its header (the text says which), so nothing is reserved
    // for it and not one row is decoded.
    struct hostile_S {
        std::vector<uint8_t> bytes;
        const char* why;
        const char* detail;
    };
    std::vector<hostile_S> cases = {
        {bmpHeader(0, 10, 24, 0), "BMP width 0", "picture size out of range"},
        {bmpHeader(100000, 100000, 24, 0), "BMP beyond the side limit", "picture size out of range"},
        {bmpHeader(60000, 60000, 24, 0), "BMP pixel count over the limit", "picture size out of range"},
        {bmpHeader(40000, 2, 24, 0), "BMP pixel data cut short", "pixel data cut short"},
        {bmpHeader(4, 4, 8, 1), "BMP RLE compression", "unsupported pixel format"},
        {bmpHeader(4, 4, 7, 0), "BMP odd bit depth", "unsupported pixel format"},
    };
    // A JPEG header claiming 65500 x 65500 with no data behind it.
    {
        const imgImage_C small = testPicture(16, 16);
        std::vector<uint8_t> jpeg;
        std::u16string error;
        ASSERT_TRUE(imgEncodeMemory(small.View(), imgFormat_E::Jpeg, jpeg, error));
        for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
                jpeg[i + 5] = jpeg[i + 7] = 0xFF;
                jpeg[i + 6] = jpeg[i + 8] = 0xDC;
                break;
            }
        }
        cases.push_back({jpeg, "JPEG header of 65500 x 65500 (over the pixel limit)", "picture size out of range"});
        std::vector<uint8_t> png;
        ASSERT_TRUE(imgEncodeMemory(small.View(), imgFormat_E::Png, png, error));
        png.resize(png.size() / 2);
        cases.push_back({png, "PNG cut in half", "read beyond end of data"});
        std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 0xFF, 0xFF};
        cases.push_back({tiff, "TIFF with a directory of 65535 entries and no bytes", "directory count"});
        std::vector<uint8_t> j2k = {0xFF, 0x4F, 0xFF, 0x51, 0, 0x29, 0, 0};
        cases.push_back({j2k, "JPEG 2000 code stream cut after its first marker", "without its size marker"});
    }
    for (const hostile_S& c : cases) {
        SCOPED_TRACE(c.why);
        imgImage_C out;
        std::u16string error;
        int rows = 0;
        EXPECT_FALSE(imgDecodeMemory(c.bytes.data(), c.bytes.size(), out, error, [&rows](int done) {
            rows = done;
            return true;
        }));
        EXPECT_TRUE(out.IsEmpty());
        EXPECT_EQ(0, rows);
        EXPECT_NE(std::string::npos, vuUtf16ToUtf8(error).find(c.detail)) << vuUtf16ToUtf8(error);
    }
}

// JPEG 2000 headers that declare tiles, components or sizes far beyond any map picture are
// refused from their own bytes, before the decoder library reserves memory for each tile and
// component: each by the check its text names, before a row is decoded. The pictures they were
// made from still decode.
TEST(ImagingCodec, Jpeg2000HeadersBeyondSaneBoundsAreRefusedBeforeDecoding) {
    struct hostile_S {
        std::vector<uint8_t> bytes;
        std::string why;
        const char* detail;
    };
    std::vector<hostile_S> cases;
    for (const char* name : {"j2k-65535-tiles.j2k", "j2k-65535-tiles-12-components.j2k"}) {
        std::ifstream in(std::string(RAVLET_TEST_DATA_DIR) + "/imaging/" + name, std::ios::binary);
        cases.push_back({std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), name, "picture size"});
        ASSERT_GT(cases.back().bytes.size(), 100u) << name;
    }
    // Headers of real pictures, one field changed; in a JP2 file the code stream's and the
    // image header box's fields.
    const imgImage_C picture = testPicture(64, 48);
    for (imgFormat_E format : {imgFormat_E::J2k, imgFormat_E::Jp2}) {
        std::vector<uint8_t> bytes;
        std::u16string error;
        ASSERT_TRUE(imgEncodeMemory(picture.View(), format, bytes, error));
        imgImage_C decoded;
        ASSERT_TRUE(imgDecodeMemory(bytes.data(), bytes.size(), decoded, error));
        size_t siz = 0;
        while (siz + 4 < bytes.size() && !(bytes[siz] == 0xFF && bytes[siz + 1] == 0x4F && bytes[siz + 2] == 0xFF))
            ++siz;
        ASSERT_LT(siz + 42, bytes.size());
        auto patched = [&](size_t at, std::vector<uint8_t> value) {
            std::vector<uint8_t> b = bytes;
            std::copy(value.begin(), value.end(), b.begin() + long(at));
            return b;
        };
        const std::string kind = format == imgFormat_E::Jp2 ? "JP2: " : "J2K: ";
        cases.push_back({patched(siz + 40, {0, 17}), kind + "17 components", "component count out of range"});
        cases.push_back({patched(siz + 24, {0, 0, 0, 1, 0, 0, 0, 1}), kind + "one-pixel tiles", "too many tiles"});
        cases.push_back({patched(siz + 24, {0, 0, 0, 0}), kind + "tiles 0 pixels wide", "tiling out of range"});
        cases.push_back({patched(siz + 8, {0, 1, 0, 0, 0, 1, 0, 0}), kind + "65536 x 65536 pixels", "picture size"});
        if (format == imgFormat_E::Jp2) {
            size_t ihdr = 0;
            while (ihdr + 4 < bytes.size() && std::memcmp(&bytes[ihdr], "ihdr", 4) != 0) ++ihdr;
            ASSERT_LT(ihdr + 14, bytes.size());
            cases.push_back({patched(ihdr + 12, {0x40, 0}), kind + "image header box: 16384 components",
                             "component count out of range"});
        }
    }
    for (const hostile_S& c : cases) {
        SCOPED_TRACE(c.why);
        imgImage_C out;
        std::u16string error;
        int rows = 0;
        EXPECT_FALSE(imgDecodeMemory(c.bytes.data(), c.bytes.size(), out, error, [&rows](int done) {
            rows = done;
            return true;
        }));
        EXPECT_EQ(0, rows);
        EXPECT_TRUE(out.IsEmpty());
        const std::string text(error.begin(), error.end());
        EXPECT_NE(std::string::npos, text.find(c.detail)) << text;
    }
}

// A JP2 file with a small sane code stream box inside its header box and a hostile one at the
// top level, which the decoder library decodes (1.9 s and 500 MB). Map pictures, imported tiles
// and the handheld's tiles all decode through the one check: from a file or from memory, with
// or without a tile's pixel bound, it is refused by that check, before a row is decoded.
TEST(ImagingCodec, Jpeg2000CodeStreamInsideTheHeaderBoxIsRefused) {
    const std::string path = std::string(RAVLET_TEST_DATA_DIR) + "/imaging/jp2-decoy-codestream-in-jp2h.jp2";
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(365u, bytes.size());
    // A tile's bound refuses the header box's declared size before its boxes are looked into.
    const struct {
        bool fromFile;
        int64_t maxPixels;
        const char* route;
        const char* detail;
    } routes[] = {
        {true, imgMaxPixels, "a map picture", "code stream box inside the header box"},
        {false, imgMaxPixels, "a picture in memory", "code stream box inside the header box"},
        {false, int64_t(240) * 240, "a tile of an imported archive", "picture size out of range"},
        {true, int64_t(240) * 240, "a tile on the handheld", "picture size out of range"},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        imgImage_C out;
        std::u16string error;
        int rows = 0;
        const imgRowsReady_F count = [&rows](int done) {
            rows = done;
            return true;
        };
        const bool decoded = r.fromFile ? imgLoadFile(vuUtf8ToUtf16(path), out, error, count, r.maxPixels)
                                        : imgDecodeMemory(bytes.data(), bytes.size(), out, error, count, r.maxPixels);
        EXPECT_FALSE(decoded);
        EXPECT_EQ(0, rows);
        const std::string text(error.begin(), error.end());
        EXPECT_NE(std::string::npos, text.find(r.detail)) << text;
    }
}

TEST(ImagingCodec, BmpPaletteAndTopDownRowsAreRead) {
    // 2 x 2, 8-bit palette, negative height (rows stored from the top).
    std::vector<uint8_t> b = bmpHeader(2, -2, 8, 0);
    b[46] = 2;  // two palette entries
    b.resize(54 + 8 + 8);
    const uint8_t palette[] = {0, 0, 255, 0, /* red */ 255, 0, 0, 0 /* blue */};
    std::memcpy(b.data() + 54, palette, 8);
    b[10] = 62;
    const uint8_t rows[] = {0, 1, 0, 0, /* red blue */ 1, 1, 0, 0 /* blue blue */};
    std::memcpy(b.data() + 62, rows, 8);
    imgImage_C out;
    std::u16string error;
    ASSERT_TRUE(imgDecodeMemory(b.data(), b.size(), out, error));
    EXPECT_EQ((imgRgb_S{255, 0, 0}), out.GetPixel(0, 0));
    EXPECT_EQ((imgRgb_S{0, 0, 255}), out.GetPixel(1, 0));
    EXPECT_EQ((imgRgb_S{0, 0, 255}), out.GetPixel(0, 1));
}

// giflib writing into memory, to make the fixture.
int gifWrite(GifFileType* gif, const GifByteType* data, int n) {
    auto* sink = static_cast<std::vector<uint8_t>*>(gif->UserData);
    sink->insert(sink->end(), data, data + n);
    return n;
}

TEST(ImagingCodec, GifFirstFrameWithTransparencyAndInterlace) {
    // A 4 x 9 screen, one interlaced 3 x 9 frame at x = 1; colour 2 is transparent.
    std::vector<uint8_t> bytes;
    int err = 0;
    GifFileType* gif = EGifOpen(&bytes, gifWrite, &err);
    ASSERT_NE(nullptr, gif);
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    ASSERT_EQ(GIF_OK, EGifPutScreenDesc(gif, 4, 9, 2, 0, map));
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = 2;
    GifByteType ext[4];
    const size_t extLen = EGifGCBToExtension(&gcb, ext);
    ASSERT_EQ(GIF_OK, EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extLen), ext));
    ASSERT_EQ(GIF_OK, EGifPutImageDesc(gif, 1, 0, 3, 9, true, nullptr));
    // Interlaced rows come in the order 0, 8, 4, 2, 6, 1, 3, 5, 7; row r is filled with r % 4.
    for (int r : {0, 8, 4, 2, 6, 1, 3, 5, 7}) {
        GifPixelType line[3] = {GifPixelType(r % 4), GifPixelType(r % 4), GifPixelType(r % 4)};
        ASSERT_EQ(GIF_OK, EGifPutLine(gif, line, 3));
    }
    ASSERT_EQ(GIF_OK, EGifCloseFile(gif, &err));
    GifFreeMapObject(map);

    imgImage_C out;
    std::u16string error;
    ASSERT_TRUE(imgDecodeMemory(bytes.data(), bytes.size(), out, error)) << std::string(error.begin(), error.end());
    ASSERT_EQ(4, out.Width());
    ASSERT_EQ(9, out.Height());
    const imgRgb_S white{255, 255, 255};
    const imgRgb_S expected[4] = {{255, 0, 0}, {0, 255, 0}, white, {0, 0, 255}};
    for (int y = 0; y < 9; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(white, out.GetPixel(0, y)) << "outside the frame";
        EXPECT_EQ(expected[y % 4], out.GetPixel(2, y));
    }
}

TEST(ImagingCodec, HalfTransparentTiffIsLaidOverWhiteOnce) {
    // libtiff hands out premultiplied colour for both kinds of alpha; laying that over white
    // must not multiply by alpha a second time. Half-transparent red over white keeps full red.
    const struct {
        uint16_t extra;
        uint8_t red;  // stored red for full red at alpha 128
        const char* why;
    } cases[] = {{EXTRASAMPLE_UNASSALPHA, 255, "unassociated alpha"},
                 {EXTRASAMPLE_ASSOCALPHA, 128, "associated (premultiplied) alpha"}};
    testFolder_C folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TIFF* t = TIFFOpen(folder.Native("a.tif").c_str(), "w");
        ASSERT_NE(nullptr, t);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &c.extra);
        uint8_t row[8] = {c.red, 0, 0, 128, 0, 0, 200, 0};  // half-transparent red, fully transparent blue
        ASSERT_EQ(1, TIFFWriteScanline(t, row, 0, 0));
        TIFFClose(t);
        imgImage_C out;
        std::u16string error;
        ASSERT_TRUE(imgLoadFile(folder.File("a.tif"), out, error)) << std::string(error.begin(), error.end());
        const imgRgb_S half = out.GetPixel(0, 0);
        EXPECT_EQ(255, half.r);
        EXPECT_NEAR(127, half.g, 1);
        EXPECT_NEAR(127, half.b, 1);
        EXPECT_EQ((imgRgb_S{255, 255, 255}), out.GetPixel(1, 0));
    }
}

// libpng writing one row into memory, with exactly the given samples and, when gamma is not 0,
// a gAMA chunk; the simplified writer would always add colour-space chunks.
void pngSink(png_structp png, png_bytep data, size_t n) {
    auto* sink = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    sink->insert(sink->end(), data, data + n);
}

bool pngRow16(int colourType, const std::vector<uint16_t>& samples, int width, png_fixed_point gamma,
              std::vector<uint8_t>& out) {
    std::vector<uint8_t> row;
    for (uint16_t v : samples) row.insert(row.end(), {uint8_t(v >> 8), uint8_t(v)});
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, pngSink, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), 1, 16, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (gamma != 0) png_set_gAMA_fixed(png, info, gamma);
    png_write_info(png, info);
    png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

TEST(ImagingCodec, SixteenBitPngWithoutColourSpaceTakesTheHighByte) {
    // Untagged 16-bit samples are the same sRGB-coded values as 8-bit ones, only finer; they must
    // not be taken as linear light. 0xFF00 and 0x00FF tell the high byte from rounding.
    const imgRgb_S white{255, 255, 255};
    const struct {
        int colourType;
        std::vector<uint16_t> samples;
        std::vector<imgRgb_S> expected;
        const char* why;
    } cases[] = {
        {PNG_COLOR_TYPE_GRAY, {0x8080, 0xFF00, 0x00FF, 0x7FFF, 0xFFFF},
         {{128, 128, 128}, {255, 255, 255}, {0, 0, 0}, {127, 127, 127}, white}, "grey"},
        {PNG_COLOR_TYPE_RGB, {0x8080, 0xFF00, 0x00FF}, {{128, 255, 0}}, "RGB"},
        {PNG_COLOR_TYPE_RGB_ALPHA,
         {0x8080, 0xFF00, 0x00FF, 0xFFFF,  // opaque
          0x1234, 0x5678, 0x9ABC, 0x0000,  // fully transparent
          0xFFFF, 0x0000, 0x0000, 0x8000},  // half-transparent red, laid over white once
         {{128, 255, 0}, white, {255, 127, 127}}, "RGBA"},
        {PNG_COLOR_TYPE_GRAY_ALPHA, {0x8080, 0xFFFF, 0x0000, 0x8000}, {{128, 128, 128}, {127, 127, 127}}, "grey and alpha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const int width = int(c.expected.size());
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(pngRow16(c.colourType, c.samples, width, 0, bytes));
        imgImage_C out;
        std::u16string error;
        ASSERT_TRUE(imgDecodeMemory(bytes.data(), bytes.size(), out, error)) << std::string(error.begin(), error.end());
        ASSERT_EQ(width, out.Width());
        ASSERT_EQ(1, out.Height());
        for (int x = 0; x < width; ++x) EXPECT_EQ(c.expected[size_t(x)], out.GetPixel(x, 0)) << "pixel " << x;
        // The size limit still holds on this path.
        EXPECT_FALSE(imgDecodeMemory(bytes.data(), bytes.size(), out, error, {}, width - 1));
        EXPECT_TRUE(out.IsEmpty());
        bytes.resize(bytes.size() - 20);  // cut inside the image data
        EXPECT_FALSE(imgDecodeMemory(bytes.data(), bytes.size(), out, error));
        EXPECT_TRUE(out.IsEmpty());
        EXPECT_FALSE(error.empty());
    }
    // A file that says its samples are linear is still converted to sRGB.
    std::vector<uint8_t> linear;
    ASSERT_TRUE(pngRow16(PNG_COLOR_TYPE_GRAY, {0x8080}, 1, PNG_GAMMA_LINEAR, linear));
    imgImage_C out;
    std::u16string error;
    ASSERT_TRUE(imgDecodeMemory(linear.data(), linear.size(), out, error));
    EXPECT_EQ((imgRgb_S{186, 186, 186}), out.GetPixel(0, 0));
}

TEST(ImagingCodec, CmykJpegBecomesRgb) {
    // TurboJPEG writes an Adobe marker, and Adobe stores ink inverted (0 = full ink): full
    // cyan and nothing else must show as (0, 255, 255), not as black.
    std::vector<uint8_t> cmyk(8 * 8 * 4, 255);
    for (size_t i = 0; i < cmyk.size(); i += 4) cmyk[i] = 0;
    tjhandle c = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(0, tjCompress2(c, cmyk.data(), 8, 0, 8, TJPF_CMYK, &jpeg, &size, TJSAMP_444, 95, 0));
    std::vector<uint8_t> bytes(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(c);
    imgImage_C out;
    std::u16string error;
    ASSERT_TRUE(imgDecodeMemory(bytes.data(), bytes.size(), out, error));
    const imgRgb_S p = out.GetPixel(3, 3);
    EXPECT_LE(p.r, 5);
    EXPECT_GE(p.g, 250);
    EXPECT_GE(p.b, 250);
}

TEST(ImagingCodec, RowsAreReportedAsTheyArriveAndCanStopTheDecoder) {
    const imgImage_C picture = testPicture(64, 100);
    std::vector<uint8_t> jpeg;
    std::u16string error;
    ASSERT_TRUE(imgEncodeMemory(picture.View(), imgFormat_E::Jpeg, jpeg, error));
    std::vector<int> seen;
    imgImage_C out;
    ASSERT_TRUE(imgDecodeMemory(jpeg.data(), jpeg.size(), out, error, [&](int rows) {
        seen.push_back(rows);
        return true;
    }));
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(100, seen.back());
    EXPECT_FALSE(imgDecodeMemory(jpeg.data(), jpeg.size(), out, error, [](int rows) { return rows < 32; }));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_NE(std::u16string::npos, error.find(u"cancelled"));
}

// A picture whose data ends early or is damaged is refused with a text naming the file, by
// every path that reads files (whole and row by row), instead of loading with its lower part
// grey. A warning the decoder recovers from without losing pixels still loads.
TEST(ImagingCodec, DamagedPicturesAreRefusedNamingTheFile) {
    const imgImage_C picture = testPicture(96, 96);
    struct damaged_S {
        imgFormat_E format;
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const auto cutTo = [](double part) {
        return [part](std::vector<uint8_t>& b) { b.resize(size_t(double(b.size()) * part)); };
    };
    const auto flipIn = [](double at) {
        return [at](std::vector<uint8_t>& b) { b[size_t(double(b.size()) * at)] ^= 0x5A; };
    };
    const std::vector<damaged_S> cases = {
        {imgFormat_E::Jpeg, "cut.jpg", cutTo(0.6)},
        {imgFormat_E::Jpeg, "nearly.jpg", [](std::vector<uint8_t>& b) { b.resize(b.size() - 2); }},  // no end marker
        {imgFormat_E::Png, "cut.png", cutTo(0.6)},
        {imgFormat_E::Png, "checksum.png", flipIn(0.5)},
        {imgFormat_E::Tiff, "cut.tif", cutTo(0.6)},
        {imgFormat_E::Bmp, "cut.bmp", cutTo(0.6)},
    };
    testFolder_C folder;
    for (const damaged_S& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        std::u16string error;
        ASSERT_TRUE(imgEncodeMemory(picture.View(), c.format, bytes, error));
        c.damage(bytes);
        writeBytes(folder.Native(c.name), bytes);
        const std::u16string name = vuUtf8ToUtf16(c.name);
        imgImage_C loaded;
        error.clear();
        EXPECT_FALSE(imgLoadFile(folder.File(c.name), loaded, error)) << vuUtf16ToUtf8(error);
        EXPECT_TRUE(loaded.IsEmpty());
        EXPECT_NE(std::u16string::npos, error.find(name)) << vuUtf16ToUtf8(error);
        imgImage_C streamed;
        const imgRowsReady_F noReport;
        imgImageSink_C sink(streamed, noReport);
        error.clear();
        EXPECT_FALSE(imgStreamFile(folder.File(c.name), sink, error));
        EXPECT_NE(std::u16string::npos, error.find(name)) << vuUtf16ToUtf8(error);
        if (c.format == imgFormat_E::Jpeg) {
            error.clear();
            EXPECT_FALSE(imgStreamJpegFile(folder.File(c.name), sink, error, 8));
            EXPECT_NE(std::u16string::npos, error.find(name)) << vuUtf16ToUtf8(error);
        }
    }

    // Stray bytes between two header segments: the decoder skips them with a warning and every
    // pixel is there.
    std::vector<uint8_t> jpeg;
    std::u16string error;
    ASSERT_TRUE(imgEncodeMemory(picture.View(), imgFormat_E::Jpeg, jpeg, error));
    imgImage_C clean;
    ASSERT_TRUE(imgDecodeMemory(jpeg.data(), jpeg.size(), clean, error));
    const size_t segment = 2 + 2 + (size_t(jpeg[4]) << 8 | jpeg[5]);  // after SOI and the first segment
    ASSERT_EQ(0xFF, jpeg[segment]);
    jpeg.insert(jpeg.begin() + std::ptrdiff_t(segment), {0x00, 0x11, 0x22});
    writeBytes(folder.Native("stray.jpg"), jpeg);
    imgImage_C loaded;
    ASSERT_TRUE(imgLoadFile(folder.File("stray.jpg"), loaded, error)) << vuUtf16ToUtf8(error);
    EXPECT_TRUE(samePixels(clean, loaded));
}

}  // namespace

// A decode read from a file stops when its sink says so, whenever it reads more of the file:
// a progressive picture reads all its scans before its first row, and a cancel there used to
// wait for the whole file. Baseline and progressive alike stop at the next read, and no row
// is asked for.
TEST(ImagingCodec, AJpegDecodeStopsAtTheNextReadOnceCancelled) {
    imgImage_C grainy;
    ASSERT_TRUE(grainy.Create(1600, 1200));
    uint32_t seed = 7;
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint8_t grain = uint8_t(seed >> 24);
            grainy.SetPixel(x, y, imgRgb_S{uint8_t(x / 7 + grain), grain, uint8_t(y / 5 ^ grain)});
        }
    testFolder_C folder;
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        tjhandle tj = tjInitCompress();
        ASSERT_TRUE(tj);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        const int rc = tjCompress2(tj, grainy.Pixels(), 1600, int(grainy.Stride()), 1200, TJPF_RGB, &out, &size, TJSAMP_444,
                                   95, progressive ? TJFLAG_PROGRESSIVE : 0);
        tjDestroy(tj);
        ASSERT_EQ(0, rc);
        const std::vector<uint8_t> bytes(out, out + size);
        tjFree(out);
        ASSERT_GT(bytes.size(), size_t(3) << 18) << "several read blocks";
        const std::string name = progressive ? "progressive.jpg" : "baseline.jpg";
        writeBytes(folder.Native(name), bytes);

        class cancellingSink_C : public imgRowSink_I {
        public:
            bool Begin(int, int) override { return picture.Create(1600, 1200); }
            uint8_t* Row(int y) override {
                ++rows;
                return picture.Row(y);
            }
            bool Done(int) override { return true; }
            bool Cancelled() override { return ++asked > 1; }  // the second read stops it
            imgImage_C picture;
            int asked = 0;
            int rows = 0;
        } sink;
        std::u16string error;
        EXPECT_FALSE(imgStreamJpegFile(folder.File(name), sink, error));
        EXPECT_NE(std::u16string::npos, error.find(u"cancelled")) << vuUtf16ToUtf8(error);
        EXPECT_EQ(2, sink.asked) << "no read after the cancel";
        if (progressive) {
            EXPECT_EQ(0, sink.rows) << "stopped among the scans, before the first row";
        }
    }
}
