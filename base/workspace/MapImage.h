// The picture side of inserting a map: whatever format the chosen file has, the project keeps
// a JPEG copy of it. The workspace manager's AddMapImage picks the title and the folder and
// creates the map record only when this has succeeded.
#pragma once

#include <string>
#include <string_view>

// Decodes source (format by content) and writes it to jpgPath as baseline JPEG at quality 90,
// replacing a file of that name only once the new one is whole. False when the picture cannot
// be decoded (error: "Can not open image file " and the source path, the text the user sees)
// or the JPEG cannot be written (error: what failed and where); nothing is left at jpgPath then.
bool prjStoreMapImage(std::u16string_view source, std::u16string_view jpgPath, std::u16string& error);
