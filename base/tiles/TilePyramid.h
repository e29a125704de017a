// Tile pyramids of map images: cut on export for the handheld, turned back into full images on
// import. The folder layout and the "index" file are described in TileIndex.h:
//   {project}/imagegrid/{file}/image_{n}.jpg   tile n (from 1), JPEG
//   {project}/imagegrid/{file}/thumbnail.jpg   the whole image, longer side at most 240
//   {project}/imagegrid/{file}/index           the pyramid's numbers
// All JPEG files are baseline, 4:2:0, quality 90 (imgJpegQuality).
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <string>
#include <string_view>

#include "base/imaging/imgFormat.h"

class vuProgress_C;

struct prjTileOptions_S {
    // Threads that encode tiles and shrink levels: 0 = one per core, 1 = everything on the
    // calling thread. The files written are the same bytes whatever the count.
    int threads = 0;
    // Progress of the whole call (total set by the call); its cancel flag is checked between
    // tiles. Null: no reporting. Only the calling thread touches it.
    vuProgress_C* progress = nullptr;
};

enum class prjTileResult_E {
    Done,       // written whole
    Skipped,    // the input cannot be used (undecodable image, bad "index", no encoder); nothing written
    Failed,     // a write failed; nothing of this item is left
    Cancelled,  // the cancel flag was set; nothing of this item is left
};

struct prjTileCutStats_S {
    int width = 0;   // W0
    int height = 0;  // H0
    int levels = 0;
    int tiles = 0;
};

// Cuts the pyramid of one image file into tileFolder (made when missing; files of the same
// names are replaced). The image's format is taken from its content. The index is written
// last, so a folder with an "index" is whole.
prjTileResult_E prjCutTilePyramid(std::u16string_view imagePath, std::u16string_view tileFolder,
                                  const prjTileOptions_S& options, prjTileCutStats_S& stats, std::u16string& error);

// Rebuilds one full image from the level-0 tiles of tileFolder and writes it to outFile in
// format (replacing a file of that name only once the new one is whole). Tiles that are
// missing or cannot be decoded leave their area white. Skipped when the index is refused or
// format has no encoder.
prjTileResult_E prjRebuildImageFromTiles(std::u16string_view tileFolder, std::u16string_view outFile,
                                         imgFormat_E format, const prjTileOptions_S& options, int& width,
                                         int& height, std::u16string& error);

// Deletes and re-creates {projectFolder}/imagegrid and cuts a pyramid for every file of
// {projectFolder}/image with a known image extension. Files with an unknown extension and
// images that cannot be decoded get no folder. False (with error) only when a folder or file
// could not be written or the work was cancelled; "imagegrid" is then removed.
bool ExportTilePyramid(std::u16string_view projectFolder, const prjTileOptions_S& options, std::u16string& error);

// Writes {projectFolder}/image/{F} for every tile folder F of {projectFolder}/imagegrid with a
// known image extension, in the format of that extension. Nothing happens without
// "imagegrid". Folders with an unknown extension, a refused index or a format that cannot be
// written here (GIF and the formats without a coder) are skipped. False (with error) only when
// a write failed or the work was cancelled; images rebuilt before stay.
bool RebuildImagesFromTiles(std::u16string_view projectFolder, const prjTileOptions_S& options,
                            std::u16string& error);
