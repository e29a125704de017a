// Tile pyramids of map images: cut on export for the handheld, turned back into full images on
// import. The folder layout and the "index" file are described in TileIndex.h:
//   {project}/imagegrid/{file}/image_{n}.jpg   tile n (from 1), JPEG
//   {project}/imagegrid/{file}/thumbnail.jpg   the whole image, longer side at most 240
//   {project}/imagegrid/{file}/index           the pyramid's numbers
// All JPEG files are baseline, 4:2:0, quality 90 (imgJpegQuality).
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/imaging/imgFormat.h"
#include "base/imaging/imgImage.h"
#include "base/tiles/TileIndex.h"

class vuProgress_C;
class vuWorkPool_C;

struct prjTileOptions_S {
    // Threads that encode tiles and shrink levels: 0 = one per core, 1 = everything on the
    // calling thread. The files written are the same bytes whatever the count.
    int threads = 0;
    // Progress of the whole call (total set by the call); its cancel flag is checked between
    // tiles. Null: no reporting. Only the calling thread touches it.
    vuProgress_C* progress = nullptr;
    // A rebuild draws only from its tiles: with a level-0 tile missing, unreadable or not a
    // picture, it is Skipped with an error naming the map and the tile, and writes nothing (a
    // project's missing map picture is never made up). Off: such a tile's area stays white (an
    // archive's import, which rebuilds what the handheld made).
    bool needEveryTile = false;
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
// missing or cannot be decoded leave their area white, or with options.needEveryTile skip the
// image. Skipped when the index is refused or format has no encoder.
prjTileResult_E prjRebuildImageFromTiles(std::u16string_view tileFolder, std::u16string_view outFile,
                                         imgFormat_E format, const prjTileOptions_S& options, int& width,
                                         int& height, std::u16string& error);

// One full image rebuilt from the level-0 tiles of its pyramid, handed in one by one (files of a
// tile folder, or entries straight out of an archive): each tile is decoded and pasted by the
// pool's workers as it comes; Finish fills the cells no tile covered with white while it
// encodes (JPEG in bands on the workers, imgEncodeJpegInBands) and writes the file durably.
// The bytes are the same whatever the pool's thread count and whatever order the tiles come
// in. Tiles that cannot be read or decoded leave their cell white; the part of a cell a small
// tile leaves free is white; a tile larger than its cell is cut to it.
// Memory: the image, plus at most maxWaitingBytes of tile bytes waiting for a worker.
class prjTileRebuild_C {
public:
    // index: as the parser accepted it. The pool outlives this object. needEveryTile: Finish
    // writes nothing when a tile handed in cannot be read or decoded (Skipped, naming it).
    prjTileRebuild_C(const prjTileIndex_S& index, vuWorkPool_C& pool, bool needEveryTile = false);
    ~prjTileRebuild_C();  // waits for its tiles' jobs
    prjTileRebuild_C(const prjTileRebuild_C&) = delete;
    prjTileRebuild_C& operator=(const prjTileRebuild_C&) = delete;

    // Makes the image. False with error (naming outFile) when memory runs out.
    bool Begin(std::u16string_view outFile, std::u16string& error);
    // Tile number (1 .. columns x rows of level 0; others are ignored) from its file's bytes,
    // or from the file at path. Each number at most once. Blocks while too many bytes wait.
    void AddTile(int number, std::vector<uint8_t> bytes);
    void AddTileFile(int number, std::u16string path);
    // Waits for the tiles, then encodes the image in format and writes it to outFile (a file
    // of that name is replaced only once the new one is whole); the image is freed.
    // progress (may be null) gets its own total; its cancel flag is checked first (tiles not
    // yet decoded are then dropped by the workers), while waiting for the tiles and between
    // bands.
    prjTileResult_E Finish(std::u16string_view outFile, imgFormat_E format, vuProgress_C* progress,
                           std::u16string& error);
    // Stops the work: tiles handed in and not yet decoded, and any handed in later, are
    // dropped; Finish then gives Cancelled. Any thread.
    void Cancel() { cancelled_ = true; }
    // Tiles decoded and pasted so far (the work a cancel saves is what it leaves out).
    int TilesDecoded() const { return decoded_; }

    static constexpr size_t maxWaitingBytes = size_t(64) << 20;

private:
    void Add(int number, std::vector<uint8_t> bytes, std::u16string path);
    void PasteTile(int number, std::vector<uint8_t>& bytes, const std::u16string& path);
    void FillMissing(int y0, int y1);  // the uncovered cells' part of rows [y0, y1)

    prjTileIndex_S index_;
    prjTileLevel_S level0_;
    vuWorkPool_C& pool_;
    imgImage_C image_;               // empty until Begin, and after Finish
    std::vector<uint8_t> covered_;   // per cell of level 0: 1 when a tile was handed in
    bool needEveryTile_;
    std::atomic<bool> cancelled_{false};
    std::atomic<int> decoded_{0};
    std::atomic<int> unreadable_{0}; // a tile number that could not be read or decoded; 0: none
    std::mutex lock_;
    std::condition_variable drained_;
    size_t waitingBytes_ = 0;        // bytes (+ 1 a tile) handed in and not yet decoded; under lock_
};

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
