/*
 * Maps rating levels to choice indices in reverse, so the highest level is choice 0.
 */
#include "app/desktop/panes/properties/RatingChoices.h"

#include "app/common/logic/poipage/Rating.h"
#include "base/vusys/vuWString.h"

std::vector<propChoice_S> ratingChoices(bool price) {
    std::vector<propChoice_S> out;
    for (int level = ratingLevels - 1; level >= 0; --level) {
        out.push_back({std::u16string(price ? PriceRatingText(level) : RatingText(level)),
                       std::u16string(price ? PriceRatingPictureFile(level) : RatingPictureFile(level)), level});
    }
    return out;
}

int ratingChoiceOfStored(bool price, const std::u16string& stored) {
    const int level = price ? PriceRatingLevel(stored) : RatingLevel(stored);
    // A level outside 0..ratingLevels-1 counts as 0 and so becomes the last choice; with six
    // levels, a stored level 4 shows as choice 1.
    return ratingLevels - 1 - (level >= 0 && level < ratingLevels ? level : 0);
}

std::u16string ratingStoredOfChoice(int choice) { return vuFormat(u"%d", ratingLevels - 1 - choice); }
