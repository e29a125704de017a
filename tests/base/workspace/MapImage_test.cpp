/*
 * Tests prjStoreMapImage, which turns a picture file of any decodable format into a JPEG at the
 * target path. A source that cannot be decoded, or a write that fails, gives a false result, an
 * error text and no output file. The two failures are told apart by their texts.
 */
#include "base/workspace/MapImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/imaging/imgCodec.h"
#include "base/vusys/vuFileFault.h"
#include "tests/base/imaging/imgTestPictures.h"

namespace {

TEST(MapImage, EveryDecodableFormatIsStoredAsJpeg) {
    testFolder_C folder;
    const imgImage_C picture = testPicture(64, 48);
    for (imgFormat_E format : {imgFormat_E::Png, imgFormat_E::Bmp, imgFormat_E::Tiff, imgFormat_E::Jp2}) {
        SCOPED_TRACE(int(format));
        std::u16string error;
        // The source name has no extension, so only its bytes show which format it is.
        ASSERT_TRUE(imgSaveFile(folder.File("Harbour"), picture.View(), format, error));
        ASSERT_TRUE(prjStoreMapImage(folder.File("Harbour"), folder.File("Harbour.jpg"), error));
        // The stored file must be a JPEG whatever the source format was.
        EXPECT_EQ(imgFormat_E::Jpeg, imgSniffFile(folder.File("Harbour.jpg")));
        imgImage_C stored;
        ASSERT_TRUE(imgLoadFile(folder.File("Harbour.jpg"), stored, error));
        EXPECT_EQ(64, stored.Width());
        EXPECT_EQ(48, stored.Height());
    }
}

TEST(MapImage, UndecodableFileGivesTheUsersMessageAndNoFile) {
    testFolder_C folder;
    std::ofstream(folder.Native("notes.png")) << "not a picture";
    std::u16string error;
    EXPECT_FALSE(prjStoreMapImage(folder.File("notes.png"), folder.File("notes.jpg"), error));
    // The message names the source path, exactly as the user sees it.
    EXPECT_EQ(u"Can not open image file " + folder.File("notes.png"), error);
    EXPECT_FALSE(std::filesystem::exists(folder.Native("notes.jpg")));

    // A failed write is reported as such, not as an unreadable picture.
    ASSERT_TRUE(imgSaveFile(folder.File("a.png"), testPicture(8, 8).View(), imgFormat_E::Png, error));
    // Every write fails, so the decode succeeds and only the output step breaks.
    vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Write; });
    EXPECT_FALSE(prjStoreMapImage(folder.File("a.png"), folder.File("a.jpg"), error));
    EXPECT_NE(std::u16string::npos, error.find(u"Cannot write"));
    EXPECT_FALSE(std::filesystem::exists(folder.Native("a.jpg")));
}

}  // namespace
