#include <gtest/gtest.h>

#include <fstream>

#include "app/common/logic/poipage/POIPictureWidth.h"
#include "base/imaging/imgCodec.h"
#include "base/vusys/vuText.h"
#include "tests/support/testFolder.h"

namespace {

void writePng(const std::string& path, int width) {
    imgImage_C image;
    ASSERT_TRUE(image.Create(width, 4));
    image.Fill({200, 10, 10});
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(vuUtf8ToUtf16(path), image.View(), imgFormat_E::Png, error));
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

}  // namespace
