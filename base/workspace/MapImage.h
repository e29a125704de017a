// The picture side of inserting a map: whatever format the chosen file has, the project keeps
// a JPEG copy of it. The workspace manager's AddMapImage picks the title and the folder and
// creates the map record only when this has succeeded.
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <string>
#include <string_view>

// Decodes source (format by content) and writes it to jpgPath as baseline JPEG at quality 90,
// replacing a file of that name only once the new one is whole. False when the picture cannot
// be decoded (error: "Can not open image file " and the source path, the text the user sees)
// or the JPEG cannot be written (error: what failed and where); nothing is left at jpgPath then.
bool prjStoreMapImage(std::u16string_view source, std::u16string_view jpgPath, std::u16string& error);

// Longest map title in UTF-8 bytes: "{title}3000.jpg" must stay within one file name (255).
inline constexpr size_t prjMapTitleMaxBytes = 255 - 8;

// The map title for the picture at sourcePath: the file's title (no folder, no extension),
// made a name the project store accepts (prjIsSafeName) with any number and ".jpg" after it:
//   1. control characters, lone surrogates and / \ : * ? " < > | become "_";
//   2. a leading "." becomes "_"; final "." and blanks are dropped;
//   3. cut (at a whole character) to prjMapTitleMaxBytes;
//   4. a title that names a Windows device ("CON", "com1.x") gets a leading "_";
//   5. nothing left: "Map".
// A title that needs none of this is returned as it is.
std::u16string prjMapTitleFromPath(std::u16string_view sourcePath);
