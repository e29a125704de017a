// The handheld's tile viewer: draws one map from its tile pyramid (the numbering and the
// "index" file are the store's, base/tiles/TileIndex.h). It picks the level that fits the
// zoom, draws the tiles that cover the visible part, keeps the most recently used decoded
// tiles in a small cache, fills in from the thumbnail where a tile is not decoded, and draws
// the overview (the thumbnail with the visible rectangle).
//
// Decoding and drawing go through the two small interfaces below, so the arithmetic and the
// cache run without a display: the window supplies wx bitmaps, tests supply recorders.
//
// Cache rules (numbered; tests name them):
//   1. Tiles are decoded only by GetTile with load set (Preload, or Draw with load); a draw
//      without load never decodes a file and takes what is not cached from the thumbnail. The
//      window preloads outside its paint handler and paints without load.
//   2. The loaded tiles form a list from the most to the least recently used. A new tile is
//      added without eviction while no more than the limit are loaded, so limit + 1 tiles are
//      held at most; after that each new tile releases the least recently used one.
//   3. A tile whose file cannot be read or decoded is not linked into the list; it is marked
//      failed and not tried again until the next Init, so a broken file costs one attempt,
//      not one per paint. Its area comes from the thumbnail.
//   4. Init and Clear release every tile and the thumbnail. A refused Init leaves the viewer
//      empty: it then draws the background only, never the previous map.
//   5. One paint asks for no more tiles than the window holds (WindowTileLimit): a level whose
//      tiles in view outnumber it is neither drawn nor preloaded, and the thumbnail stands in
//      for it (the background when there is none). The level choice keeps a level's pixels at
//      most about twice the window's, so only a pyramid with too few levels for the view (an
//      index no writer makes, or a thin image fitted whole) gets there; whatever the index
//      says, a paint costs what the window shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/common/logic/PixelGeometry.h"
#include "base/vusys/vuWString.h"

struct tileRgb_S {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const tileRgb_S&, const tileRgb_S&) = default;
};

inline constexpr tileRgb_S tileBackgroundColour{198, 214, 253};   // behind and around the map
inline constexpr tileRgb_S tileMissingColour{50, 50, 50};         // no tile and no thumbnail
inline constexpr tileRgb_S tileOverviewFrameColour{125, 125, 125};
inline constexpr tileRgb_S tileOverviewViewColour{255, 0, 0};     // the visible rectangle

// A decoded picture held by the viewer.
class TileBitmap_V {
public:
    virtual ~TileBitmap_V() = default;
    virtual int Width() const = 0;   // pixels, >= 1
    virtual int Height() const = 0;
};

// Reads and decodes a tile or thumbnail file.
class TileLoader_V {
public:
    virtual ~TileLoader_V() = default;
    // Null when the file is missing or cannot be decoded.
    virtual std::unique_ptr<TileBitmap_V> Load(std::u16string_view path) = 0;
};

// Where the viewer draws (window pixels).
class TileCanvas_V {
public:
    virtual ~TileCanvas_V() = default;
    virtual void FillRect(int x, int y, int width, int height, tileRgb_S colour) = 0;
    // Copies the part (sx, sy, sw, sh) of bitmap, which lies inside it, onto (dx, dy, dw, dh),
    // stretched. All sizes >= 1.
    virtual void StretchBitmap(const TileBitmap_V& bitmap, int sx, int sy, int sw, int sh, int dx, int dy,
                               int dw, int dh) = 0;
    // A line of width 1 through the points in order.
    virtual void DrawLines(const pxPoint_S* points, int count, tileRgb_S colour) = 0;
};

// One level of the pyramid as the viewer uses it.
struct tileViewLevel_S {
    int columns = 0;      // ceil(width / T); 0 for a level of width or height 0
    int rows = 0;
    int tiles = 0;        // columns x rows
    int cumulative = 0;   // tiles of this level and all finer ones (levels 0 .. k)
    int width = 0;        // pixels of the level
    int height = 0;
    double thumbScaleX = 0.0;  // thumbnail pixels per level pixel, from the thumbnail's real size
    double thumbScaleY = 0.0;
};

class TileImage_C {
public:
    static constexpr int maxLevels = 29;       // an "index" with more is drawn with these
    static constexpr int qvgaTileLimit = 16;   // a QVGA view needs at most 16 tiles
    static constexpr int vgaTileLimit = 48;    // a VGA view needs up to 30
    static constexpr int overviewEdge = 72;    // the overview's longer side, pixels

    // loader outlives the viewer. tileLimit: see cache rule 2.
    explicit TileImage_C(TileLoader_V& loader, int tileLimit = qvgaTileLimit);
    TileImage_C(const TileImage_C&) = delete;
    TileImage_C& operator=(const TileImage_C&) = delete;

    // Takes the numbers of the map's "index" (the store's parser read them). False, leaving the
    // viewer empty, when width, height or tile size is below 1 or levels is negative. More
    // than maxLevels levels are cut to maxLevels. Loads "thumbnail.jpg" of folder.
    bool Init(std::u16string_view folder, int width, int height, int tileSize, int levels);
    // Forgets the map: the viewer draws the background only.
    void Clear();

    // Draws the map part (sx, sy, sw, sh), in level-0 pixels, into the target (x, y, w, h).
    // With load false only cached tiles are drawn (rule 1).
    void Draw(TileCanvas_V& canvas, int x, int y, int w, int h, int sx, int sy, int sw, int sh, bool load);
    // Decodes the tiles that Draw with load would draw for the same arguments, without drawing.
    void Preload(int w, int h, int sx, int sy, int sw, int sh);
    // Draws the overview with its top-left corner at (x, y) and the visible part (sx, sy, sw,
    // sh) as a red rectangle. Nothing without a thumbnail.
    void DrawOverview(TileCanvas_V& canvas, int x, int y, int sx, int sy, int sw, int sh);

    // The tile of an index, decoded when load is set and it is not cached (rules 2, 3); the
    // cached one or null otherwise. Valid until the next GetTile, Init or Clear.
    const TileBitmap_V* GetTile(int index, bool load);
    // "image_{index + 1}.jpg" in the tile folder.
    vuWString_C TileFileName(int index) const;

    // The level Draw uses for sw map pixels shown in w window pixels; -1 when nothing is drawn.
    int ChooseLevel(int sw, int w) const;
    // The most tiles of tileSize pixels one paint of a w x h window asks for (rule 5): tiles
    // drawn at half their size, with a cut one at each side.
    static int64_t WindowTileLimit(int w, int h, int tileSize);
    // Index (from 0 over all levels) of the tile in row and column of level.
    int TileIndex(int level, int row, int column) const;

    bool IsEmpty() const { return folder_.IsEmpty(); }
    const vuWString_C& Folder() const { return folder_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Levels() const { return levels_; }
    const tileViewLevel_S& Level(int level) const { return levelTable_[static_cast<size_t>(level)]; }
    int EntryCount() const { return entryCount_; }
    const TileBitmap_V* Thumbnail() const { return thumbnail_.get(); }
    int LoadedCount() const { return loaded_; }
    // Cached tile indexes from the most to the least recently used.
    std::vector<int> CacheOrder() const;
    bool IsFailed(int index) const { return failed_.count(index) != 0; }

private:
    struct entry_S {
        std::unique_ptr<TileBitmap_V> bitmap;  // never null while cached
        int prev = -1;                         // towards the most recent; -1 at the head
        int next = -1;                         // towards the least recent; -1 at the tail
    };

    void releaseTiles();
    // The cached tile at index; the list links only ever name cached tiles.
    entry_S& cached(int index);
    const entry_S& cached(int index) const;
    void unlink(int index);
    void linkAsHead(int index);
    // Calls visit(level, index, row, column, x0, y0, x1, y1, tx0, ty0, tx1, ty1) for every tile
    // that covers the part (sx, sy, sw, sh) drawn into (x, y, w, h): its part in level pixels
    // and its place in the target, inclusive. False, visiting nothing, when the level would
    // need more tiles than the window holds (rule 5).
    template <typename Visit>
    bool forEachTile(int x, int y, int w, int h, int sx, int sy, int sw, int sh, Visit visit);
    // The part (sx, sy, sw, sh) from the thumbnail into (x, y, w, h) (rule 5).
    void drawFromThumbnail(TileCanvas_V& canvas, int x, int y, int w, int h, int sx, int sy, int sw, int sh);
    void drawTile(TileCanvas_V& canvas, const tileViewLevel_S& level, int index, int row, int column, int x0,
                  int y0, int x1, int y1, int tx0, int ty0, int tx1, int ty1, bool load);

    TileLoader_V& loader_;
    int limit_;                                   // rule 2
    int head_ = -1;                               // most recently used tile; -1 when none
    int tail_ = -1;                               // least recently used tile; -1 when none
    int loaded_ = 0;                              // tiles in the list
    std::unordered_map<int, entry_S> cache_;      // loaded tiles by index
    std::unordered_set<int> failed_;              // rule 3
    std::unique_ptr<TileBitmap_V> thumbnail_;     // "thumbnail.jpg"; null when none
    vuWString_C folder_;                          // the tile folder; empty: nothing is drawn
    int width_ = 0;                               // W0
    int height_ = 0;                              // H0
    int tileSize_ = 0;                            // T
    int levels_ = 0;                              // 0 .. maxLevels
    int entryCount_ = 0;                          // tiles of all levels
    std::vector<tileViewLevel_S> levelTable_;     // levels_ entries
};
