/*
 * Builds image lists of rating pictures. The two public functions differ only in the function that
 * names each level's file. A list is filled once, from the highest level down, so that level n
 * sits at index ratingLevels - 1 - n whatever files are missing.
 */
#include "app/common/wxgui/wxRatingPictures.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "app/common/logic/poipage/Rating.h"
#include "base/settings/vuWxText.h"

namespace {

using pictureFile_F = std::u16string_view (*)(int level);

void createList(std::unique_ptr<wxImageList>& list, std::u16string_view programFolder, pictureFile_F file) {
    // An existing list is left untouched, so repeated calls never add the entries twice.
    if (list) return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // The list's fixed picture size and its mask flag apply to every Add below.
    list = std::make_unique<wxImageList>(ratingPictureWidthPx, ratingPictureHeightPx, true, 1);
    for (int level = ratingLevels - 1; level >= 0; --level) {
        wxImage image;
        const wxString path = vuToWxString(POIPageResPath(programFolder, file(level)));
        // A missing file, a failed decode or a picture of the wrong size all get the same
        // treatment: a picture of another size would not fit the list.
        if (!wxFileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG) ||
            image.GetWidth() != ratingPictureWidthPx || image.GetHeight() != ratingPictureHeightPx) {
            image.Create(ratingPictureWidthPx, ratingPictureHeightPx);
            // Create gives a black image, so it is painted white; since white is the mask colour,
            // the blank entry shows as nothing.
            image.SetRGB(wxRect(0, 0, ratingPictureWidthPx, ratingPictureHeightPx), 255, 255, 255);
        }
        list->Add(wxBitmap(image), *wxWHITE);
    }
}

}  // namespace

void CreateRatingImageList(std::unique_ptr<wxImageList>& list, std::u16string_view programFolder) {
    createList(list, programFolder, &RatingPictureFile);
}

void CreatePriceRatingImageList(std::unique_ptr<wxImageList>& list, std::u16string_view programFolder) {
    createList(list, programFolder, &PriceRatingPictureFile);
}
