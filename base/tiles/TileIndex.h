// The tile pyramid's geometry and its "index" file: the one writer and the one parser, shared
// by the exporter, the rebuild on import and the handheld's tile viewer.
//
// "index" is 8-bit text, lines ended by CR LF, the last line without an end:
//   line  content                                   accepted by the parser
//   1     version, "%d"                              exactly 1
//   2     "%d %d %d %d %d":
//           next tile number (tile count + 1)        the tiles of the levels below + 1
//           levels                                   0 .. 64 (the exporter writes 1 .. 20;
//                                                    the viewer draws at most 29)
//           tile size T in pixels                    240 (prjTileEdge)
//           width W0 and height H0 of level 0        1 .. 65500 each, W0 x H0 <= 2^28
// Numbers are separated by any blanks or line ends (files from older writers vary); what
// follows the fifth number is ignored. Anything else (a missing or non-numeric field, a number
// out of range, a file over 4096 bytes) makes the parser refuse the file with a text naming
// the field. Every writer of pyramids (this store and the Windows programs) cuts tiles of 240
// pixels and counts them in the first number: an index that says otherwise was not written by
// one, and a smaller tile would multiply the tiles a view or a rebuild asks for (tiles of one
// pixel: one file per pixel).
//
// Geometry: level 0 is W0 x H0; level k + 1 is (Wk / 2) x (Hk / 2) in integer division. Each
// level is cut into T x T tiles row by row from the top, the last column and row cut off at the
// level's edge. Tiles are numbered from 1 over all levels, level 0 first.
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct prjTileIndex_S {
    int nextTile = 1;    // tile count + 1; not used by the readers
    int levels = 0;      // levels cut, level 0 the full image
    int tileSize = 240;  // T, pixels
    int width = 0;       // W0, pixels
    int height = 0;      // H0, pixels
    friend bool operator==(const prjTileIndex_S&, const prjTileIndex_S&) = default;
};

// The exporter's tile size, pixels.
inline constexpr int prjTileEdge = 240;
// The exporter stops before a level whose pixel count is under this, or after this many levels.
inline constexpr int64_t prjTileMinLevelPixels = 160000;
inline constexpr int prjTileMaxLevels = 20;
// The longer side of the thumbnail, pixels.
inline constexpr int prjThumbnailEdge = 240;

struct prjTileLevel_S {
    int width = 0;      // pixels of the level
    int height = 0;
    int columns = 0;    // ceil(width / T)
    int rows = 0;       // ceil(height / T)
    int firstTile = 1;  // number of the level's top-left tile
    int Tiles() const { return columns * rows; }
};

// The levels the exporter cuts from a W0 x H0 image (sizes 1 .. 65500): level 0, then halving
// while the next level keeps at least prjTileMinLevelPixels pixels, at most prjTileMaxLevels.
std::vector<prjTileLevel_S> prjExportLevels(int width, int height, int tileSize = prjTileEdge);
// One level of any pyramid: the size after halving level times, and its tiles.
prjTileLevel_S prjTileLevel(int width, int height, int tileSize, int level, int firstTile);
// The thumbnail's size for the last level's width x height: the longer side prjThumbnailEdge,
// the other in proportion (integer division), at least 1; the level's own size when that target
// would enlarge it.
void prjThumbnailSize(int levelWidth, int levelHeight, int& width, int& height);

// The exact bytes of an "index" file.
std::string prjFormatTileIndex(const prjTileIndex_S& index);
// Parses the bytes of an "index" file. False, with the reason in error, for anything the table
// above refuses.
bool prjParseTileIndex(std::string_view bytes, prjTileIndex_S& out, std::u16string& error);
// Reads and parses folder's "index" (folder with or without its final "/"); the error text
// names the file.
bool prjReadTileIndex(std::u16string_view folder, prjTileIndex_S& out, std::u16string& error);
// Writes folder's "index" (through the file-fault seam).
bool prjWriteTileIndex(std::u16string_view folder, const prjTileIndex_S& index, std::u16string& error);
