/*
 * These tests check how stored field texts map to a level from 0 to 5 on a rating scale and a
 * price scale, and how levels map back to words and picture file names. A match is exact: one
 * digit from 1 to 5 counts on both scales, but a word counts only on its own scale. Case and
 * blanks matter, and any other text gives level 0. A last test checks the field type table's
 * order, codes that are not types, and the yes and no words.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/common/logic/poipage/Rating.h"
#include "tests/support/u8.h"

namespace {


// Stored texts and the level, picture and word they stand for on each scale.
TEST(RatingTest, StoredTextsMapToLevelsPicturesAndWords) {
    // rating and price are the expected levels of the same text on each scale.
    struct row { std::u16string_view text; int rating, price; const char* why; };
    const row rows[] = {
        {u"5", 5, 5, "digit"},
        {u"Excellent", 5, 0, "rating word is no price word"},
        {u"Very Expensive", 0, 5, "price word is no rating word"},
        {u"Good", 3, 0, "word of level 3"},
        {u"3", 3, 3, "digit of level 3"},
        {u"Cheap ", 0, 2, "price word keeps its trailing blank"},
        {u"Cheap", 0, 0, "without the blank it is no word"},
        {u"good", 0, 0, "case counts"},
        {u" 3", 0, 0, "blanks count"},
        {u"None", 0, 0, "word of level 0"},
        {u"0", 0, 0, "digit 0"},
        {u"", 0, 0, "empty"},
        {u"6", 0, 0, "digit above the scale"},
        {u"33", 0, 0, "more than one digit"},
        {u"1", 1, 1, "lowest level"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(r.rating, RatingLevel(r.text)) << u8(r.text);
        EXPECT_EQ(r.price, PriceRatingLevel(r.text)) << u8(r.text);
        // The picture name is built from the level digit, so "Good" gives Rating_3.png and
        // PriceRating_0.png.
        EXPECT_EQ(u"Rating_" + std::u16string(1, char16_t(u'0' + r.rating)) + u".png", RatingPictureName(r.text));
        EXPECT_EQ(u"PriceRating_" + std::u16string(1, char16_t(u'0' + r.price)) + u".png",
                  PriceRatingPictureName(r.text));
    }
}

TEST(RatingTest, WordsRoundTripThroughLevelsAndOtherLevelsAreNone) {
    const std::u16string_view rating[] = {u"None", u"Poor", u"Fair", u"Good", u"Very Good", u"Excellent"};
    // The level 2 price word ends in a blank, so a trimmed "Cheap" matches nothing.
    const std::u16string_view price[] = {u"None", u"Very Cheap", u"Cheap ", u"Moderate", u"Expensive",
                                         u"Very Expensive"};
    for (int level = 0; level <= 5; ++level) {
        EXPECT_EQ(rating[level], RatingText(level));
        EXPECT_EQ(price[level], PriceRatingText(level));
        EXPECT_EQ(level, RatingLevel(RatingText(level)));
        EXPECT_EQ(level, PriceRatingLevel(PriceRatingText(level)));
    }
    // Levels outside 0 to 5 fall back to the level 0 word and picture.
    for (int level : {-1, 6, 100}) {
        EXPECT_EQ(u"None", RatingText(level));
        EXPECT_EQ(u"None", PriceRatingText(level));
        EXPECT_EQ(u"Rating_0.png", RatingPictureFile(level));
    }
}

TEST(RatingTest, FieldTypeTableListsFourteenCodesInChooserOrder) {
    std::u16string names;
    // The table is walked in its own order, so the joined names check both the names and the order
    // in the chooser.
    for (const POIFieldType_S& t : g_GetPOIFieldTypes()) names += std::u16string(POIFieldTypeName(t.code)) + u",";
    EXPECT_EQ(u"String,Text,Checkbox,Rating,Address,Telephone,URL,File,Image,Date,Time,Number,Currency,Price Rating,",
              names);
    // Codes 0, 13, 14, 17 and 255 are not field types and have empty names.
    for (int unused : {0, 13, 14, 17, 255}) {
        EXPECT_FALSE(IsPOIFieldType(unused)) << unused;
        EXPECT_TRUE(POIFieldTypeName(unused).empty()) << unused;
    }
    EXPECT_EQ(u"Yes", POIStringText(poiWordYes));
    EXPECT_EQ(u"No", POIStringText(poiWordNo));
}

}  // namespace
