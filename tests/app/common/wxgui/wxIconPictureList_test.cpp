#include <gtest/gtest.h>

#include <fstream>

#include "app/common/wxgui/wxIconPictureList.h"
#include "base/imaging/imgCodec.h"
#include "base/vusys/vuText.h"
#include "tests/support/hugePicture.h"
#include "tests/support/testFolder.h"

namespace {

// An icon picture is checked by its header before it is decoded: one far too large for an icon
// (a 20000 x 20000 PNG of 50 kB, 1.2 GB decoded) is refused without the memory it would take.
TEST(IconPictureListTest, HugePicturesAreRefusedBeforeTheyAreDecoded) {
    testFolder_C dir("icons");
    ASSERT_TRUE(hugepic::writeHugePng(dir.Native("huge.png"), 20000, 20000));
    imgImage_C small;
    ASSERT_TRUE(small.Create(32, 32));
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(dir.File("small.png"), small.View(), imgFormat_E::Png, error));
    std::ofstream(dir.Native("text.png")) << "not a picture";
    wxIconPictureList_C list(16, *wxBLACK);
    const int64_t before = hugepic::residentBytes();
    EXPECT_EQ(-1, list.AddPicture(dir.File("huge.png")));
    EXPECT_LT(hugepic::residentBytes() - before, int64_t(300) << 20);
    EXPECT_EQ(-1, list.AddPicture(dir.File("text.png")));
    EXPECT_EQ(0, list.AddPicture(dir.File("small.png")));
    EXPECT_EQ(1, list.List().GetImageCount());
}

}  // namespace
