// Ratings: the level 0 to 5 that a Rating or Price Rating value stands for, its word, and its
// 60 x 12 picture in the program's "Res" folder.
//
//   level  Rating word   Price Rating word   pictures
//   5      "Excellent"   "Very Expensive"    Rating_5.png   PriceRating_5.png
//   4      "Very Good"   "Expensive"         Rating_4.png   PriceRating_4.png
//   3      "Good"        "Moderate"          Rating_3.png   PriceRating_3.png
//   2      "Fair"        "Cheap " (blank)    Rating_2.png   PriceRating_2.png
//   1      "Poor"        "Very Cheap"        Rating_1.png   PriceRating_1.png
//   0      "None"        "None"              Rating_0.png   PriceRating_0.png
//
// A stored text is level n when it equals the word of level n or the digit n exactly (case and
// blanks count: "Cheap" without its blank is level 0); anything else, "None", "0" and the empty
// text included, is level 0. Values store the digit.
#pragma once

#include <string>
#include <string_view>

inline constexpr int ratingLevels = 6;                // levels 0 to 5
inline constexpr int ratingPictureWidthPx = 60;
inline constexpr int ratingPictureHeightPx = 12;

// The word of a level; any level other than 1 to 5 gives "None".
std::u16string_view RatingText(int level);
std::u16string_view PriceRatingText(int level);

// The level a stored text stands for (see above).
int RatingLevel(std::u16string_view text);
int PriceRatingLevel(std::u16string_view text);

// The picture file name of the text's level ("Rating_3.png").
std::u16string_view RatingPictureName(std::u16string_view text);
std::u16string_view PriceRatingPictureName(std::u16string_view text);

// The picture file name of a level; a level outside 0 to 5 gives level 0's.
std::u16string_view RatingPictureFile(int level);
std::u16string_view PriceRatingPictureFile(int level);

// The file of a page picture: {programFolder}Res/{name}. The folder ends with "/" or gets one.
std::u16string POIPageResPath(std::u16string_view programFolder, std::u16string_view name);
