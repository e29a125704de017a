// Progressive JPEG files read from disk: the whole picture without its coefficients held beside
// its rows, and on the way the 1/8 picture from the first scans.
#include "base/imaging/imgCodec.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "base/vusys/vuText.h"
#include "tests/base/imaging/imgTestPictures.h"
#include "tests/support/testFolder.h"

namespace {

// What the heap holds for the process, mapped blocks included.
size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Smooth colour with a fine grain (0 .. grain - 1), as a scanned map has.
imgImage_C grainyPicture(int width, int height, uint32_t grain = 8) {
    imgImage_C image;
    EXPECT_TRUE(image.Create(width, height));
    uint32_t seed = 11;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int g = int((seed >> 16) % grain);
            image.SetPixel(x, y, imgRgb_S{uint8_t(x / 9 + g), uint8_t(y / 9 + g), uint8_t((x + y) / 17 + g)});
        }
    return image;
}

std::string encode(const imgImage_C& picture, int subsampling, bool progressive) {
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int rc = tjCompress2(tj, picture.Pixels(), picture.Width(), int(picture.Stride()), picture.Height(), TJPF_RGB,
                               &out, &size, subsampling, 90, progressive ? TJFLAG_PROGRESSIVE : 0);
    tjDestroy(tj);
    EXPECT_EQ(0, rc);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    tjFree(out);
    return bytes;
}

// Fills a picture and notes what the heap held beyond `before` when the picture was asked for.
class heapSink_C : public imgRowSink_I {
public:
    explicit heapSink_C(size_t before) : before_(before) {}
    bool Begin(int width, int height) override {
        heldAtBegin = heapInUse() - before_;
        return picture.Create(width, height);
    }
    uint8_t* Row(int y) override { return picture.Row(y); }
    bool Done(int) override { return true; }
    imgImage_C picture;
    size_t heldAtBegin = 0;

private:
    size_t before_;
};

struct sampling_S {
    const char* name;
    int subsampling;
    double coefficientsPerRgbByte;  // a picture's coefficients beside its RGB rows
};
// The listing names each case by this, and ctest names the case after the listing: the bytes
// of the struct would give the case another name in every build.
void PrintTo(const sampling_S& s, std::ostream* os) { *os << s.name; }

class ProgressiveJpeg : public ::testing::TestWithParam<sampling_S> {};

// The whole picture comes out exactly as the same picture stored sequentially does, and when
// its rows are asked for the decoder holds far less than the picture's coefficients: they were
// freed. (libjpeg keeps every coefficient of a progressive picture until its last scan, so they
// used to be held beside the whole picture: its size again for 4:2:0, twice it for 4:4:4.)
TEST_P(ProgressiveJpeg, DecodesWholeWithoutItsCoefficientsBesideItsRows) {
    const sampling_S c = GetParam();
    const int side = 2048;
    const imgImage_C source = grainyPicture(side, side);
    testFolder_C folder{"progressive"};
    const std::u16string progressive = folder.WriteBytes("p.jpg", encode(source, c.subsampling, true));
    const std::u16string sequential = folder.WriteBytes("s.jpg", encode(source, c.subsampling, false));
    ASSERT_TRUE(imgJpegFileIsProgressive(progressive));
    ASSERT_FALSE(imgJpegFileIsProgressive(sequential));

    heapSink_C fromSequential(heapInUse());
    std::u16string error;
    ASSERT_TRUE(imgStreamJpegFile(sequential, fromSequential, error)) << vuUtf16ToUtf8(error);
    const double rgbBytes = double(side) * side * 3;
    const double coefficientBytes = rgbBytes * c.coefficientsPerRgbByte;
    for (const bool withPreview : {false, true}) {
        SCOPED_TRACE(withPreview ? "with a preview" : "whole only");
        heapSink_C preview(0);
        heapSink_C fromProgressive(heapInUse());
        ASSERT_TRUE(withPreview ? imgStreamJpegFileWithPreview(progressive, preview, fromProgressive, error)
                                : imgStreamJpegFile(progressive, fromProgressive, error))
            << vuUtf16ToUtf8(error);
        EXPECT_TRUE(samePixels(fromSequential.picture, fromProgressive.picture));
        EXPECT_LT(double(fromProgressive.heldAtBegin), coefficientBytes / 2)
            << "held when the rows were asked for: " << fromProgressive.heldAtBegin << " bytes";
    }
}

// The first picture of a progressive file comes from the scans that complete every
// component's DC, before the rest is read: a file cut short after them still gives it (and
// then fails), within a few levels of the whole file's 1/8 decode. The whole picture that
// follows is the sequential file's; a sequential file gives no preview.
TEST_P(ProgressiveJpeg, FirstPictureComesFromTheFirstScans) {
    const sampling_S c = GetParam();
    const imgImage_C source = grainyPicture(1000, 600);
    testFolder_C folder{"progressive"};
    const std::string bytes = encode(source, c.subsampling, true);
    const std::u16string whole = folder.WriteBytes("p.jpg", bytes);
    // The first scan holds every DC (all components in one scan); cut inside the second.
    const size_t firstScan = bytes.find("\xFF\xDA");
    const size_t secondScan = bytes.find("\xFF\xDA", firstScan + 2);
    ASSERT_NE(std::string::npos, secondScan);
    const std::u16string cut = folder.WriteBytes("cut.jpg", bytes.substr(0, secondScan + 64));
    const std::u16string sequential = folder.WriteBytes("s.jpg", encode(source, c.subsampling, false));

    heapSink_C reduced(0), sequentialWhole(0);
    std::u16string error;
    ASSERT_TRUE(imgStreamJpegFile(whole, reduced, error, 8)) << vuUtf16ToUtf8(error);
    ASSERT_TRUE(imgStreamJpegFile(sequential, sequentialWhole, error)) << vuUtf16ToUtf8(error);
    struct case_S {
        std::u16string path;
        bool decodes, previews;
    };
    for (const case_S& k : {case_S{whole, true, true}, case_S{cut, false, true}, case_S{sequential, true, false}}) {
        SCOPED_TRACE(vuUtf16ToUtf8(k.path));
        heapSink_C preview(0), picture(0);
        EXPECT_EQ(k.decodes, imgStreamJpegFileWithPreview(k.path, preview, picture, error)) << vuUtf16ToUtf8(error);
        if (k.decodes) {
            EXPECT_TRUE(samePixels(sequentialWhole.picture, picture.picture));
        }
        if (!k.previews) {
            EXPECT_TRUE(preview.picture.IsEmpty());
            continue;
        }
        ASSERT_EQ(125, preview.picture.Width());
        ASSERT_EQ(75, preview.picture.Height());
        int worst = 0;
        for (size_t i = 0; i < preview.picture.SizeBytes(); ++i)
            worst = std::max(worst, std::abs(int(preview.picture.Pixels()[i]) - int(reduced.picture.Pixels()[i])));
        EXPECT_LE(worst, 6);
        EXPECT_GE(psnr(preview.picture, reduced.picture), 45.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Samplings, ProgressiveJpeg,
                         ::testing::Values(sampling_S{"420", TJSAMP_420, 1.0}, sampling_S{"444", TJSAMP_444, 2.0},
                                           sampling_S{"gray", TJSAMP_GRAY, 2.0 / 3.0}));

// A cancel is seen while the coefficients are rewritten and while the rewrite is decoded, not
// only while the file is read: the decode stops at the next block it writes or reads.
TEST(ProgressiveJpegCancel, StopsInEveryStageOfTheWholeDecode) {
    const imgImage_C source = grainyPicture(1024, 1024, 64);
    testFolder_C folder{"progressive"};
    const std::string bytes = encode(source, TJSAMP_444, true);
    const std::u16string path = folder.WriteBytes("p.jpg", bytes);
    const int reads = int(bytes.size() >> 18) + 1;  // the file is read in blocks of 256 KB
    // How many times the decode asks in all, then a cancel at each of those asks.
    class countingSink_C : public imgRowSink_I {
    public:
        bool Begin(int width, int height) override { return picture.Create(width, height); }
        uint8_t* Row(int y) override { return picture.Row(y); }
        bool Done(int) override { return true; }
        bool Cancelled() override { return ++asked == stopAt; }
        imgImage_C picture;
        int asked = 0;
        int stopAt = -1;
    } count;
    std::u16string error;
    ASSERT_TRUE(imgStreamJpegFile(path, count, error)) << vuUtf16ToUtf8(error);
    ASSERT_GT(count.asked, reads + 2) << "asked while the file is read, and after: " << bytes.size() << " bytes";
    for (int stopAt = 1; stopAt <= count.asked; ++stopAt) {
        SCOPED_TRACE(stopAt);
        countingSink_C sink;
        sink.stopAt = stopAt;
        EXPECT_FALSE(imgStreamJpegFile(path, sink, error));
        EXPECT_NE(std::u16string::npos, error.find(u"cancelled")) << vuUtf16ToUtf8(error);
        EXPECT_EQ(stopAt, sink.asked) << "nothing more asked after the cancel";
    }
}

// --- files whose sequential rewrite would not give the one-step decode's pixels ---------------

[[noreturn]] void fixtureFailed(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    std::fprintf(stderr, "the test's JPEG writer: %s\n", text);
    std::abort();  // the fixture is the test's own: it must always be writable
}

// One scan of a progressive script: the components (0 Y, 1 Cb, 2 Cr), the coefficients
// Ss..Se, and the successive approximation bits Ah, Al.
struct scan_S {
    std::vector<int> components;
    int ss, se, ah, al;
};

void setScript(jpeg_compress_struct& c, const std::vector<scan_S>& scans, std::vector<jpeg_scan_info>& info) {
    for (const scan_S& s : scans) {
        jpeg_scan_info i{};
        i.comps_in_scan = int(s.components.size());
        for (size_t k = 0; k < s.components.size(); ++k) i.component_index[k] = s.components[k];
        i.Ss = s.ss;
        i.Se = s.se;
        i.Ah = s.ah;
        i.Al = s.al;
        info.push_back(i);
    }
    c.scan_info = info.data();
    c.num_scans = int(info.size());
}

std::string takeBytes(unsigned char* out, unsigned long size) {
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

// picture as YCbCr 4:2:0 at quality 90, progressive with the scans given.
std::string progressiveWithScans(const imgImage_C& picture, const std::vector<scan_S>& scans) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    err.error_exit = fixtureFailed;
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(picture.Width());
    c.image_height = JDIMENSION(picture.Height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    std::vector<jpeg_scan_info> info;
    setScript(c, scans, info);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.Row(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return takeBytes(out, size);
}

// The coefficients of a sequential file, changed by change, written progressive with scans.
std::string progressiveFromCoefficients(const std::string& sequential, const std::vector<scan_S>& scans,
                                        const std::function<void(j_decompress_ptr, jvirt_barray_ptr*)>& change) {
    jpeg_decompress_struct d{};
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    d.err = c.err = jpeg_std_error(&err);
    err.error_exit = fixtureFailed;
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(sequential.data()), static_cast<unsigned long>(sequential.size()));
    jpeg_read_header(&d, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&d);
    change(&d, coefficients);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    jpeg_copy_critical_parameters(&d, &c);
    std::vector<jpeg_scan_info> info;
    setScript(c, scans, info);
    jpeg_write_coefficients(&c, coefficients);
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return takeBytes(out, size);
}

// The marker segments of a JPEG file, each with the entropy-coded data that follows it.
std::vector<std::string> segmentsOf(const std::string& bytes) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at + 1 < bytes.size()) {
        const uint8_t marker = uint8_t(bytes[at + 1]);
        size_t end = at + 2;
        if (marker != 0xD8 && marker != 0xD9) end += (uint8_t(bytes[at + 2]) << 8 | uint8_t(bytes[at + 3]));
        if (marker == 0xDA) {  // the scan's data runs to the next marker that is no stuffing or restart
            while (end + 1 < bytes.size() &&
                   !(uint8_t(bytes[end]) == 0xFF && bytes[end + 1] != 0 && (uint8_t(bytes[end + 1]) & 0xF8) != 0xD0))
                ++end;
        }
        out.push_back(bytes.substr(at, end - at));
        at = end;
    }
    return out;
}

bool isMarker(const std::string& segment, uint8_t marker) { return uint8_t(segment[1]) == marker; }

std::string joined(const std::vector<std::string>& segments) {
    std::string bytes;
    for (const std::string& s : segments) bytes += s;
    return bytes;
}

const std::vector<scan_S> dcThenAc = {{{0, 1, 2}, 0, 0, 0, 0}, {{0}, 1, 63, 0, 0}, {{1}, 1, 63, 0, 0}, {{2}, 1, 63, 0, 0}};

struct oneStepCase_S {
    const char* name;
    std::function<std::string()> bytes;
    const char* why;  // what the rewrite did with it
};
void PrintTo(const oneStepCase_S& c, std::ostream* os) { *os << c.name; }

class ProgressiveJpegOneStep : public ::testing::TestWithParam<oneStepCase_S> {};

// Whatever cannot be rewritten as a sequential stream exactly is decoded the one-step way: the
// picture shown is libjpeg's own one-step decode, pixel for pixel, with and without the 1/8
// first picture on the way.
TEST_P(ProgressiveJpegOneStep, ThePictureIsTheOneStepDecodesPixelForPixel) {
    const std::string bytes = GetParam().bytes();
    imgImage_C oneStep;
    std::u16string error;
    ASSERT_TRUE(imgDecodeMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), oneStep, error))
        << vuUtf16ToUtf8(error);
    testFolder_C folder{"progressive"};
    const std::u16string path = folder.WriteBytes("p.jpg", bytes);
    ASSERT_TRUE(imgJpegFileIsProgressive(path));
    heapSink_C whole(0), preview(0), withPreview(0);
    EXPECT_TRUE(imgStreamJpegFile(path, whole, error)) << vuUtf16ToUtf8(error) << "; " << GetParam().why;
    EXPECT_TRUE(samePixels(oneStep, whole.picture)) << GetParam().why << "; psnr " << psnr(oneStep, whole.picture);
    EXPECT_TRUE(imgStreamJpegFileWithPreview(path, preview, withPreview, error)) << vuUtf16ToUtf8(error);
    EXPECT_TRUE(samePixels(oneStep, withPreview.picture)) << GetParam().why;
}

const imgImage_C& smallPicture() {
    static const imgImage_C picture = grainyPicture(40, 24, 64);
    return picture;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgressiveJpegOneStep,
    ::testing::Values(
        oneStepCase_S{"TableDefinedAgain",
                      [] {
                          // Table 0 given again, all ones, before the second scan: the Y
                          // component keeps the table of its first scan.
                          std::vector<std::string> s = segmentsOf(progressiveWithScans(smallPicture(), dcThenAc));
                          const auto second = std::find_if(std::find_if(s.begin(), s.end(), [](const std::string& x) {
                                                               return isMarker(x, 0xDA);
                                                           }) + 1,
                                                           s.end(), [](const std::string& x) { return isMarker(x, 0xDA); });
                          s.insert(second, std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01'));
                          return joined(s);
                      },
                      "refused: multiple use of quantization table 0"},
        oneStepCase_S{"ChromaNeverScannedAndItsTableNeverDefined",
                      [] {
                          // Each component's DC and AC in scans of their own; Cb's and Cr's scans
                          // and their table (1) taken out.
                          std::vector<std::string> s = segmentsOf(progressiveWithScans(
                              smallPicture(), {{{0}, 0, 0, 0, 0}, {{1}, 0, 0, 0, 0}, {{2}, 0, 0, 0, 0},
                                               {{0}, 1, 63, 0, 0}, {{1}, 1, 63, 0, 0}, {{2}, 1, 63, 0, 0}}));
                          std::erase_if(s, [](const std::string& x) {
                              return (isMarker(x, 0xDA) && x[5] != 1) || (isMarker(x, 0xDB) && x[4] == 1);
                          });
                          return joined(s);
                      },
                      "refused: quantization table 1 was not defined"},
        oneStepCase_S{"DcOnly", [] { return progressiveWithScans(smallPicture(), {{{0, 1, 2}, 0, 0, 0, 0}}); },
                      "no smoothing of the missing AC"},
        oneStepCase_S{"ChromaWithoutAcScans",
                      [] { return progressiveWithScans(smallPicture(), {{{0, 1, 2}, 0, 0, 0, 0}, {{0}, 1, 63, 0, 0}}); },
                      "no smoothing of the chroma's missing AC"},
        oneStepCase_S{"PointTransformNeverRefined",
                      [] {
                          return progressiveWithScans(smallPicture(), {{{0, 1, 2}, 0, 0, 0, 0},
                                                                       {{0}, 1, 63, 0, 1},
                                                                       {{1}, 1, 63, 0, 1},
                                                                       {{2}, 1, 63, 0, 1}});
                      },
                      "no smoothing of the AC's missing low bit"},
        oneStepCase_S{"CoefficientsBeyondTheEightBitRange",
                      [] {
                          // A DC of 3000 and an AC of 2000 in the first block: only with a point
                          // transform does a progressive file hold them.
                          return progressiveFromCoefficients(
                              encode(smallPicture(), TJSAMP_420, false),
                              {{{0, 1, 2}, 0, 0, 0, 2}, {{0, 1, 2}, 0, 0, 2, 1}, {{0, 1, 2}, 0, 0, 1, 0},
                               {{0}, 1, 63, 0, 1}, {{0}, 1, 63, 1, 0}, {{1}, 1, 63, 0, 0}, {{2}, 1, 63, 0, 0}},
                              [](j_decompress_ptr d, jvirt_barray_ptr* coefficients) {
                                  JBLOCKARRAY rows = (*d->mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(d),
                                                                                    coefficients[0], 0, 1, TRUE);
                                  rows[0][0][0] = 3000;
                                  rows[0][1][1] = 2000;
                              });
                      },
                      "refused or other pixels: the sequential coding takes 8-bit coefficients only"}));

}  // namespace
