/*
 * Checks the two rating picture lists built from the program's share folder. Each must hold six 60
 * x 12 pictures, ordered from level five at index 0 down to level zero at index 5. The level is
 * read from how many columns of the middle row are coloured. Building again into a filled list
 * leaves the list as it was, and a folder without the pictures still gives six entries.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/image.h>

#include "app/common/wxgui/wxRatingPictures.h"
#include "tests/support/testFolder.h"

namespace {

// The picture of level n sits at index 5 - n: count the coloured (not grey, not white) columns.
int colouredColumns(wxImageList& list, int index) {
    const wxImage image = list.GetBitmap(index).ConvertToImage();
    int columns = 0;
    for (int x = 0; x < image.GetWidth(); ++x) {
        // Only the middle row is sampled; one row is enough to count how far the coloured marks
        // reach.
        const int y = image.GetHeight() / 2;
        const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
        const bool alphaOk = !image.HasAlpha() || image.GetAlpha(x, y) > 128;
        // A pixel counts as coloured when two channels differ by more than 40, which grey and
        // white never do. A pixel with alpha of 128 or less is transparent and is skipped.
        if (alphaOk && (std::abs(r - g) > 40 || std::abs(g - b) > 40)) ++columns;
    }
    return columns;
}

TEST(RatingPicturesTest, ListsHoldLevelsFiveDownToZero) {
    for (auto create : {&CreateRatingImageList, &CreatePriceRatingImageList}) {
        std::unique_ptr<wxImageList> list;
        // The empty u"" prefix turns the build's share-folder literal into a UTF-16 literal.
        create(list, u"" RAVLET_BUILD_SHARE_DIR);
        ASSERT_TRUE(list);
        ASSERT_EQ(6, list->GetImageCount());
        int width = 0, height = 0;
        list->GetSize(0, width, height);
        EXPECT_EQ(60, width);
        EXPECT_EQ(12, height);
        // Index 5 holds level 0, which must show no colour at all.
        EXPECT_EQ(0, colouredColumns(*list, 5));  // level 0
        int previous = 0;
        // Walking from index 4 up to index 0 raises the level by one each step, and each step must
        // colour strictly more columns.
        for (int index = 4; index >= 0; --index) {
            const int now = colouredColumns(*list, index);
            EXPECT_GT(now, previous) << "index " << index;
            previous = now;
        }
        wxImageList* before = list.get();
        // The second call points at a folder that does not exist; an already filled list must be
        // kept, the same object.
        create(list, u"/nowhere/");
        EXPECT_EQ(before, list.get()) << "an existing list stays";
    }
}

TEST(RatingPicturesTest, MissingPicturesKeepTheIndexes) {
    testFolder_C dir("ratings");
    std::unique_ptr<wxImageList> list;
    // The folder is empty, so every picture is missing, yet all six indexes must still exist.
    CreateRatingImageList(list, dir.Path());
    ASSERT_TRUE(list);
    EXPECT_EQ(6, list->GetImageCount());
}

}  // namespace
