#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include "base/imaging/imgCodec.h"
#include "base/vusys/vuWorkPool.h"
#include "tests/base/imaging/imgTestPictures.h"

namespace {

// Pictures that stress the join: smooth gradients, noise (long codes, many 0xFF bytes to
// stuff), flat areas (all DC differences 0), and hard steps where bands meet (large DC
// differences to recode at a band's start).
imgImage_C picture(const std::string& kind, int w, int h) {
    if (kind == "gradient") return testPicture(w, h);
    imgImage_C image;
    image.Create(w, h);
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.Row(y) + size_t(x) * 3;
            if (kind == "noise") {
                for (int c = 0; c < 3; ++c) p[c] = uint8_t(random());
            } else if (kind == "white") {
                std::memset(p, 255, 3);
            } else {  // "steps": dark and bright bands of 64 rows, colours swapping
                const bool bright = (y / 64) % 2;
                p[0] = bright ? 250 : 3;
                p[1] = bright ? 10 : 240;
                p[2] = uint8_t(x * 255 / std::max(1, w - 1));
            }
        }
    return image;
}

std::vector<uint8_t> wholeEncode(const imgImage_C& image) {
    std::vector<uint8_t> bytes;
    std::u16string error;
    EXPECT_TRUE(imgEncodeMemory(image.View(), imgFormat_E::Jpeg, bytes, error));
    return bytes;
}

TEST(JpegBands, SameBytesAsOneEncodeOfTheWholePicture) {
    struct case_S {
        const char* kind;
        int w, h;
    };
    // Heights: whole MCU rows, a last band cut inside an MCU row, a band of one MCU row only;
    // widths: odd, narrower than one MCU, not a multiple of 16.
    const case_S cases[] = {
        {"gradient", 640, 1024}, {"gradient", 1001, 999}, {"noise", 333, 1290}, {"noise", 9, 700},
        {"white", 500, 1100},    {"steps", 720, 1027},    {"steps", 17, 272},   {"noise", 250, 1024 + 16},
    };
    for (int threads : {2, 5}) {
        vuWorkPool_C pool(threads);
        for (const case_S& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.kind << " " << c.w << "x" << c.h << ", " << threads << " threads");
            const imgImage_C image = picture(c.kind, c.w, c.h);
            std::vector<uint8_t> bands;
            std::u16string error;
            ASSERT_TRUE(imgEncodeJpegInBands(image.View(), pool, bands, error));
            const std::vector<uint8_t> whole = wholeEncode(image);
            EXPECT_EQ(whole.size(), bands.size());
            EXPECT_TRUE(whole == bands) << "bytes differ";  // no dump of megabytes
        }
    }
}

TEST(JpegBands, FillRunsOnceForEveryRowBeforeItsRowsAreEncoded) {
    // The picture is grey; fill paints a white square over part of it: the file must show the
    // painted picture, every row filled exactly once, whatever the thread count.
    for (int threads : {1, 4}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        imgImage_C image = testPicture(600, 900);
        imgImage_C painted = image.Clone();
        for (int y = 100; y < 700; ++y) std::memset(painted.Row(y) + 50 * 3, 255, 400 * 3);
        std::vector<int> filled(900, 0);
        std::mutex lock;
        vuWorkPool_C pool(threads);
        std::vector<uint8_t> bytes;
        std::u16string error;
        ASSERT_TRUE(imgEncodeJpegInBands(image.View(), pool, bytes, error, [&](int y0, int y1) {
            for (int y = std::max(y0, 100); y < std::min(y1, 700); ++y) std::memset(image.Row(y) + 50 * 3, 255, 400 * 3);
            std::lock_guard<std::mutex> g(lock);
            for (int y = y0; y < y1; ++y) ++filled[size_t(y)];
        }));
        EXPECT_EQ(std::vector<int>(900, 1), filled);
        EXPECT_TRUE(wholeEncode(painted) == bytes);
    }
}

TEST(JpegBands, CancelStopsWithAnError) {
    const imgImage_C image = testPicture(300, 2000);
    vuWorkPool_C pool(3);
    std::vector<uint8_t> bytes;
    std::u16string error;
    int calls = 0;
    EXPECT_FALSE(imgEncodeJpegInBands(image.View(), pool, bytes, error, {}, [&](int done, int total) {
        EXPECT_LE(done, total);
        return ++calls < 2;
    }));
    EXPECT_NE(std::u16string::npos, error.find(u"cancelled"));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
