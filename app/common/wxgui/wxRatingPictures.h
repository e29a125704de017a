// The rating pictures of the Properties pane's rating cells as wx image lists: 60 x 12 pictures
// from the program's "Res" folder, the picture of level n at index 5 - n.
#pragma once

#include <memory>
#include <string_view>

#include <wx/imaglist.h>

// Creates the list when it does not exist yet (an existing list stays as it is) and adds
// "Rating_5.png" down to "Rating_0.png" from {programFolder}Res/ with white as the mask colour.
// A picture that cannot be loaded is added as a blank white picture so that the indexes stay.
void CreateRatingImageList(std::unique_ptr<wxImageList>& list, std::u16string_view programFolder);
// The same with "PriceRating_5.png" down to "PriceRating_0.png".
void CreatePriceRatingImageList(std::unique_ptr<wxImageList>& list, std::u16string_view programFolder);
