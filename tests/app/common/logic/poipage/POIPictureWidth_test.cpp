#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "app/common/logic/poipage/POIPictureWidth.h"
#include "base/imaging/imgCodec.h"
#include "base/vusys/vuText.h"
#include "tests/support/hugePicture.h"
#include "tests/support/testFolder.h"

namespace {

void writePicture(const std::string& path, int width, imgFormat_E format = imgFormat_E::Png) {
    imgImage_C image;
    ASSERT_TRUE(image.Create(width, 4));
    image.Fill({200, 10, 10});
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(vuUtf8ToUtf16(path), image.View(), format, error));
}
void writePng(const std::string& path, int width) { writePicture(path, width); }

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(POIPictureWidthTest, WidthFollowsTheFileAndBadFilesHaveNone) {
    testFolder_C dir("widths");
    POIPictureWidths_C widths;
    writePng(dir.Native("p.png"), 320);
    const std::u16string path = vuUtf8ToUtf16(dir.Native("p.png"));
    EXPECT_EQ(320, widths.WidthPx(path));
    EXPECT_EQ(320, widths.WidthPx(path));
    writePng(dir.Native("p.png"), 50);  // replaced: another size and change time
    EXPECT_EQ(50, widths.WidthPx(path));
    std::ofstream(dir.Native("bad.png")) << "not a picture";
    EXPECT_EQ(-1, widths.WidthPx(vuUtf8ToUtf16(dir.Native("bad.png"))));
    EXPECT_EQ(-1, widths.WidthPx(vuUtf8ToUtf16(dir.Native("missing.png"))));
    EXPECT_EQ(-1, widths.WidthPx(dir.Path()));  // a folder
}

// Headers read without decoding must agree with the decoder, and a cut header has no width.
TEST(POIPictureWidthTest, EveryFormatGivesItsWidthAndCutHeadersNone) {
    testFolder_C dir("formats");
    POIPictureWidths_C widths;
    const struct { const char* name; imgFormat_E format; int width; } rows[] = {
        {"a.png", imgFormat_E::Png, 301}, {"b.jpg", imgFormat_E::Jpeg, 299},
        {"c.bmp", imgFormat_E::Bmp, 77},  {"d.tif", imgFormat_E::Tiff, 123},
        {"f.jp2", imgFormat_E::Jp2, 45},
    };
    for (const auto& r : rows) {
        writePicture(dir.Native(r.name), r.width, r.format);
        EXPECT_EQ(r.width, widths.WidthPx(vuUtf8ToUtf16(dir.Native(r.name)))) << r.name;
        const std::string bytes = readBytes(dir.Native(r.name));
        std::ofstream(dir.Native(std::string("cut-") + r.name), std::ios::binary) << bytes.substr(0, 16);
        EXPECT_EQ(-1, widths.WidthPx(vuUtf8ToUtf16(dir.Native(std::string("cut-") + r.name)))) << r.name;
    }
    // A GIF header: "GIF89a", width 300 and height 2 little-endian.
    std::ofstream(dir.Native("e.gif"), std::ios::binary) << std::string("GIF89a\x2c\x01\x02\x00\x00\x00\x00", 13);
    EXPECT_EQ(300, widths.WidthPx(vuUtf8ToUtf16(dir.Native("e.gif"))));
}

// Pictures small on disk and huge decoded: their size comes from the header, so none is decoded
// and the process stays far below what one decoded picture would take.
TEST(POIPictureWidthTest, HugePicturesAreMeasuredNotDecoded) {
    testFolder_C dir("huge");
    ASSERT_TRUE(hugepic::writeHugePng(dir.Native("huge.png"), 20000, 20000));
    hugepic::writeTiffHeader(dir.Native("huge.tif"), 16000, 16000);
    hugepic::writeTiffHeader(dir.Native("small.tif"), 300, 200);
    writePng(dir.Native("icon.png"), 32);
    std::ofstream(dir.Native("icon.ico"), std::ios::binary) << std::string("\0\0\1\0\1\0\x20\x20", 8);
    std::ofstream(dir.Native("text.txt")) << "not a picture";
    // A type's icon that is a named pipe: every page and icon list showing the type waited on it.
    ASSERT_EQ(0, ::mkfifo(dir.Native("pipe.ico").c_str(), 0600));
    const int64_t before = hugepic::residentBytes();
    POIPictureWidths_C widths;
    struct row { const char* name; int width; bool icon; };
    const row rows[] = {
        {"huge.png", POIPictureTooLarge, false}, {"huge.tif", POIPictureTooLarge, false},
        {"small.tif", 300, true},                {"icon.png", 32, true},
        {"icon.ico", -1, true},                  {"text.txt", -1, false},
        {"pipe.ico", -1, false},
    };
    for (const row& r : rows) {
        const std::u16string path = vuUtf8ToUtf16(dir.Native(r.name));
        EXPECT_EQ(r.width, widths.WidthPx(path)) << r.name;
        EXPECT_EQ(r.icon, IconPictureSizeAllowed(path)) << r.name;
    }
    EXPECT_LT(hugepic::residentBytes() - before, int64_t(300) << 20);
}

}  // namespace
