// Progressive JPEG files read from disk: the whole picture without its coefficients held beside
// its rows, and on the way the 1/8 picture from the first scans.
#include "base/imaging/imgCodec.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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

}  // namespace
