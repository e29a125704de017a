/*
 * Maps rating levels to words and pictures and back, using two scales that differ only in their
 * first word id and their picture names. A level's word id is counted from the scale's level-5
 * word. A stored text is matched against each level's word and digit, from 5 down. Picture lookups
 * fall back to level 0 for any level out of range.
 */
#include "app/common/logic/poipage/Rating.h"

#include "app/common/logic/poipage/POIFieldTypes.h"

namespace {

struct ratingScale_S {
    int wordIdOfLevel5;                     // levels 5 to 1 have the ids from here up
    std::u16string_view pictures[ratingLevels];  // by level
};

constexpr ratingScale_S rating{poiWordExcellent,
                               {u"Rating_0.png", u"Rating_1.png", u"Rating_2.png", u"Rating_3.png", u"Rating_4.png",
                                u"Rating_5.png"}};
constexpr ratingScale_S priceRating{poiWordVeryExpensive,
                                    {u"PriceRating_0.png", u"PriceRating_1.png", u"PriceRating_2.png",
                                     u"PriceRating_3.png", u"PriceRating_4.png", u"PriceRating_5.png"}};

std::u16string_view textOf(const ratingScale_S& scale, int level) {
    if (level < 1 || level > 5) return POIStringText(poiWordNone);
    // Level 3 gives the id wordIdOfLevel5 + 2, and level 1 gives wordIdOfLevel5 + 4.
    return POIStringText(scale.wordIdOfLevel5 + 5 - level);
}

int levelOf(const ratingScale_S& scale, std::u16string_view text) {
    for (int level = 5; level >= 1; --level) {
        // A one-unit array, so the view holds exactly the digit: "3" matches and "03" does not.
        const char16_t digit[] = {char16_t(u'0' + level)};
        if (text == POIStringText(scale.wordIdOfLevel5 + 5 - level) || text == std::u16string_view(digit, 1)) {
            return level;
        }
    }
    return 0;
}

std::u16string_view pictureOf(const ratingScale_S& scale, int level) {
    // Out-of-range levels use index 0, so the lookup never reads past the six names.
    return scale.pictures[level >= 0 && level < ratingLevels ? level : 0];
}

}  // namespace

std::u16string_view RatingText(int level) { return textOf(rating, level); }
std::u16string_view PriceRatingText(int level) { return textOf(priceRating, level); }
int RatingLevel(std::u16string_view text) { return levelOf(rating, text); }
int PriceRatingLevel(std::u16string_view text) { return levelOf(priceRating, text); }
std::u16string_view RatingPictureName(std::u16string_view text) { return pictureOf(rating, RatingLevel(text)); }
std::u16string_view PriceRatingPictureName(std::u16string_view text) {
    return pictureOf(priceRating, PriceRatingLevel(text));
}
std::u16string_view RatingPictureFile(int level) { return pictureOf(rating, level); }
std::u16string_view PriceRatingPictureFile(int level) { return pictureOf(priceRating, level); }

std::u16string POIPageResPath(std::u16string_view programFolder, std::u16string_view name) {
    std::u16string path(programFolder);
    // Adds the separator only when it is missing, so "/prog" and "/prog/" both give
    // "/prog/Res/Rating_3.png". An empty folder gives the relative "Res/{name}".
    if (!path.empty() && path.back() != u'/') path += u'/';
    path += u"Res/";
    path += name;
    return path;
}
