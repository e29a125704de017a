/*
 * Tests the tiled map image: its level table and tile numbering, the level chosen for a zoom, the
 * least-recently-used tile cache, and how a draw maps map rectangles onto target rectangles. Draw
 * takes a canvas, the target rectangle, the map rectangle it shows, and a flag that allows
 * decoding tiles. With the flag off, only cached tiles are drawn and the thumbnail stands in for
 * the rest. Fake loaders answer from a table of file sizes and record each load. A recording
 * canvas turns each drawing call into a line of text that the tests compare.
 */
#include "app/handheld/tileview/TileImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/vusys/vuText.h"
#include "tests/app/handheld/tileview/tileTestCanvas.h"

namespace {

using ops_t = std::vector<std::string>;

// Every tile of a pyramid loads as a full tile; thumbnail of the exporter's size.
void addTiles(fakeLoader_C& loader, int count, int tileSize = 240) {
    // Tiles are numbered from image_1.jpg, one more than their index.
    for (int i = 1; i <= count; ++i) loader.files["image_" + std::to_string(i) + ".jpg"] = {tileSize, tileSize};
}

struct levelCase {
    int width, height, tileSize, levels;
    int usedLevels;
    std::vector<tileViewLevel_S> expected;  // columns, rows, tiles, cumulative, width, height
    const char* why;
};

TEST(TileImageLevels, TableAndCumulativeCounts) {
    // Each level halves the one before with integer division and holds ceil(width / tile) by
    // ceil(height / tile) tiles. 2000 x 1500 gives 9 x 7 = 63, then 1000 x 750 gives 5 x 4 = 20
    // (cumulative 83), then 500 x 375 gives 3 x 2 = 6 (cumulative 89). 3 x 3 halves to 1 x 1 and
    // then to 0 x 0, which adds no tiles.
    const levelCase cases[] = {
        {2000, 1500, 240, 3, 3,
         {{9, 7, 63, 63, 2000, 1500}, {5, 4, 20, 83, 1000, 750}, {3, 2, 6, 89, 500, 375}},
         "ceil of each level, counts add up over the levels"},
        {300, 200, 240, 1, 1, {{2, 1, 2, 2, 300, 200}}, "one level with a partial second column"},
        {3, 3, 240, 3, 3, {{1, 1, 1, 1, 3, 3}, {1, 1, 1, 2, 1, 1}, {0, 0, 0, 2, 0, 0}},
         "a level of width 0 has no tiles"},
        {2000, 1500, 240, 35, 29, {}, "more than 29 levels are drawn as 29"},
        {2000, 1500, 240, 0, 0, {}, "no levels: nothing to draw"},
    };
    for (const levelCase& c : cases) {
        SCOPED_TRACE(c.why);
        fakeLoader_C loader;
        TileImage_C image(loader);
        ASSERT_TRUE(image.Init(u"/t/", c.width, c.height, c.tileSize, c.levels));
        EXPECT_EQ(c.usedLevels, image.Levels());
        for (size_t k = 0; k < c.expected.size(); ++k) {
            const tileViewLevel_S& got = image.Level(int(k));
            const tileViewLevel_S& want = c.expected[k];
            EXPECT_EQ(want.columns, got.columns) << "level " << k;
            EXPECT_EQ(want.rows, got.rows) << "level " << k;
            EXPECT_EQ(want.tiles, got.tiles) << "level " << k;
            EXPECT_EQ(want.cumulative, got.cumulative) << "level " << k;
            EXPECT_EQ(want.width, got.width) << "level " << k;
            EXPECT_EQ(want.height, got.height) << "level " << k;
        }
        if (!c.expected.empty()) {
            // EntryCount is the total number of tiles over all used levels.
            EXPECT_EQ(c.expected.back().cumulative, image.EntryCount());
        }
    }
}

TEST(TileImageLevels, TileIndexAndFileNameFollowTheStoreNumbering) {
    fakeLoader_C loader;
    TileImage_C image(loader);
    ASSERT_TRUE(image.Init(u"/maps/a.jpg/", 2000, 1500, 240, 3));
    // TileIndex takes level, row and column. Row 1, column 2 of level 0 is 9 + 2, since that level
    // has 9 columns a row. Level 1 starts at 63 and has 5 columns a row.
    EXPECT_EQ(0, image.TileIndex(0, 0, 0));
    EXPECT_EQ(9 + 2, image.TileIndex(0, 1, 2));
    EXPECT_EQ(63 + 5 + 1, image.TileIndex(1, 1, 1));   // level 1 starts after the 63 tiles of level 0
    // A file name is the folder plus image_ and the index plus one, so index 83 is image_84.
    EXPECT_EQ(u"/maps/a.jpg/image_1.jpg", image.TileFileName(0).Str());
    EXPECT_EQ(u"/maps/a.jpg/image_84.jpg", image.TileFileName(83).Str());  // first tile of level 2
}

TEST(TileImageLevels, ChooseLevel) {
    fakeLoader_C loader;
    TileImage_C image(loader);
    ASSERT_TRUE(image.Init(u"/t/", 2000, 1500, 240, 3));
    struct row { int sw, w, level; const char* why; };
    // The first argument is the map width shown and the second the target width. 480 over 240 is
    // two map pixels per target pixel and picks level 1, whose width is halved. A ratio beyond the
    // coarsest level stays at that level.
    const row rows[] = {
        {2000, 240, 2, "whole map in a QVGA width: the coarsest level"},
        {240, 240, 0, "one to one: level 0"},
        {480, 240, 1, "two map pixels a window pixel: level 1"},
        {100000, 240, 2, "beyond the coarsest level: the coarsest"},
        {10, 480, 0, "zoomed in: level 0"},
        {2000, 0, -1, "no target: nothing"},
    };
    for (const row& r : rows) EXPECT_EQ(r.level, image.ChooseLevel(r.sw, r.w)) << r.why;

    TileImage_C tiny(loader);
    ASSERT_TRUE(tiny.Init(u"/t/", 3, 3, 240, 3));
    // The 3 x 3 image has a level 2 of width 0, so nothing can be drawn from it.
    EXPECT_EQ(-1, tiny.ChooseLevel(1000, 1)) << "the chosen level has width 0";
}

TEST(TileImageInit, RefusedSizesLeaveTheViewerEmpty) {
    struct row { int w, h, t, levels; const char* why; };
    const row rows[] = {
        {0, 100, 240, 1, "no width"}, {100, 0, 240, 1, "no height"},
        {100, 100, 0, 1, "no tile size"}, {100, 100, 240, -1, "negative level count"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        fakeLoader_C loader;
        addTiles(loader, 63);
        loader.files["thumbnail.jpg"] = {240, 180};
        TileImage_C image(loader);
        // A good map with one tile loaded comes first, to show that a refused Init drops it.
        ASSERT_TRUE(image.Init(u"/old/", 2000, 1500, 240, 3));
        ASSERT_NE(nullptr, image.GetTile(0, true));
        EXPECT_FALSE(image.Init(u"/new/", r.w, r.h, r.t, r.levels));
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(0, image.LoadedCount());
        EXPECT_EQ(nullptr, image.Thumbnail());
        // The previous map is not drawn: the background only.
        recordingCanvas_C canvas;
        image.Draw(canvas, 0, 0, 240, 268, 0, 0, 240, 268, true);
        EXPECT_EQ((ops_t{"fill 0 0 240 268 #c6d6fd"}), canvas.ops);
    }
}

// Rule 2: limit + 1 tiles are held; then the least recently used one goes.
TEST(TileImageCache, LeastRecentlyUsedScript) {
    fakeLoader_C loader;
    addTiles(loader, 63);
    // The QVGA limit holds 17 tiles. CacheOrder lists indexes from most to least recently used.
    TileImage_C image(loader, TileImage_C::qvgaTileLimit);
    ASSERT_TRUE(image.Init(u"/t/", 2000, 1500, 240, 3));
    for (int i = 0; i < 17; ++i) ASSERT_NE(nullptr, image.GetTile(i, true));
    EXPECT_EQ(17, image.LoadedCount()) << "17 tiles are held without eviction";
    EXPECT_EQ(0, image.CacheOrder().back());

    // An 18th tile evicts the back of the order, which is tile 0.
    ASSERT_NE(nullptr, image.GetTile(17, true));  // the 18th different tile
    EXPECT_EQ(17, image.LoadedCount());
    EXPECT_EQ(nullptr, image.GetTile(0, false)) << "the least recently used tile was released";
    EXPECT_EQ(1, image.CacheOrder().back());

    // Reloading a cached tile moves it to the front without a decode; tile 1 is stored as
    // image_2.jpg.
    ASSERT_NE(nullptr, image.GetTile(1, true));  // drawn again: now the most recent
    EXPECT_EQ(1, image.CacheOrder().front());
    EXPECT_EQ(1, loader.LoadsOf("image_2.jpg")) << "a cached tile is not decoded again";
    // Tile 18 now evicts tile 2, because tile 1 was refreshed.
    ASSERT_NE(nullptr, image.GetTile(18, true));
    EXPECT_NE(nullptr, image.GetTile(1, false)) << "the refreshed tile stays";
    EXPECT_EQ(nullptr, image.GetTile(2, false)) << "the next least recent goes";

    const std::vector<int> before = image.CacheOrder();
    // Passing false only looks the tile up: a hit does not refresh it, and a miss does not load
    // it.
    EXPECT_NE(nullptr, image.GetTile(5, false));
    EXPECT_EQ(before, image.CacheOrder()) << "a look without load does not change the order";
    EXPECT_EQ(nullptr, image.GetTile(40, false));
    EXPECT_EQ(0, loader.LoadsOf("image_41.jpg")) << "a look without load never decodes";

    // Init with the same map still clears the cache.
    ASSERT_TRUE(image.Init(u"/t/", 2000, 1500, 240, 3));
    EXPECT_EQ(0, image.LoadedCount()) << "a new map releases every tile";
    EXPECT_TRUE(image.CacheOrder().empty());
}

TEST(TileImageCache, VgaLimitHoldsAFullView) {
    fakeLoader_C loader;
    addTiles(loader, 63);
    TileImage_C image(loader, TileImage_C::vgaTileLimit);
    ASSERT_TRUE(image.Init(u"/t/", 2000, 1500, 240, 3));
    // Two passes over 30 tiles load each tile only once, so the VGA limit holds at least 30.
    for (int i = 0; i < 30; ++i) image.GetTile(i, true);
    for (int i = 0; i < 30; ++i) image.GetTile(i, true);
    // loads also records the thumbnail, hence the minus one.
    EXPECT_EQ(30, int(loader.loads.size()) - 1) << "thumbnail plus 30 tiles, each decoded once";
}

// Rule 3.
TEST(TileImageCache, FailedTileIsNotLinkedAndNotRetried) {
    fakeLoader_C loader;
    addTiles(loader, 63);
    // Tile 4 is stored as image_5.jpg; with that file gone, its load fails.
    loader.files.erase("image_5.jpg");
    TileImage_C image(loader);
    ASSERT_TRUE(image.Init(u"/t/", 2000, 1500, 240, 3));
    ASSERT_NE(nullptr, image.GetTile(0, true));
    EXPECT_EQ(nullptr, image.GetTile(4, true));
    // The failure is remembered for the tile, and the tile is neither counted as loaded nor placed
    // in the order.
    EXPECT_TRUE(image.IsFailed(4));
    EXPECT_EQ(1, image.LoadedCount());
    EXPECT_EQ((std::vector<int>{0}), image.CacheOrder());
    EXPECT_EQ(nullptr, image.GetTile(4, true));
    EXPECT_EQ(1, loader.LoadsOf("image_5.jpg")) << "one attempt, not one per paint";
    // A new Init forgets the failure.
    ASSERT_TRUE(image.Init(u"/t/", 2000, 1500, 240, 3));
    EXPECT_EQ(nullptr, image.GetTile(4, true));
    EXPECT_EQ(2, loader.LoadsOf("image_5.jpg")) << "a new map tries again";
}

// Hands out a bitmap for every file it is asked for and counts the tiles asked for.
class everyTileLoader_C : public TileLoader_V {
public:
    int tileSize = 240;
    int tiles = 0;
    std::unique_ptr<TileBitmap_V> Load(std::u16string_view path) override {
        // The thumbnail is 240 x 15 whatever the pyramid. Every other path is counted as a tile.
        if (path.ends_with(u"thumbnail.jpg")) return std::make_unique<fakeBitmap_C>("thumbnail.jpg", 240, 15);
        ++tiles;
        return std::make_unique<fakeBitmap_C>("tile", tileSize, tileSize);
    }
};

// Rule 5: whatever the numbers of a pyramid, one paint (its preload and its draw) asks for no
// more tiles than the window holds; a pyramid with too few levels for the view is drawn from
// its thumbnail. The first row is the index found by fuzzing: fitted into a QVGA window it
// asked for 268 million tiles.
TEST(TileImageCost, OnePaintAsksForNoMoreTilesThanTheWindowHolds) {
    const struct {
        int width, height, tileSize, levels;
        const char* why;
    } pyramids[] = {
        {65500, 4096, 1, 1, "one level of one-pixel tiles"},
        {65500, 4096, 240, 1, "one level of 4914 tiles"},
        {65500, 1, 240, 1, "a thin image of one level"},
        {16384, 16384, 240, 1, "a square image of one level"},
        {2000, 1500, 240, 3, "the exporter's pyramid"},
    };
    const struct {
        int w, h;
    } windows[] = {{240, 268}, {480, 640}};
    for (const auto& p : pyramids) {
        for (const auto& win : windows) {
            const int w = win.w, h = win.h;
            // Views of the map: the whole of it, one to one at its middle, zoomed in eight times,
            // and far beyond its edges.
            const struct {
                int sx, sy, sw, sh;
                const char* what;
            } views[] = {
                {0, 0, p.width, int(int64_t(p.width) * h / w) + 1, "whole width"},
                {p.width / 2 - w / 2, p.height / 2 - h / 2, w, h, "one to one"},
                {p.width / 2, p.height / 2, w / 8, h / 8, "zoomed in"},
                {-p.width, -p.height, 3 * p.width, 3 * p.height, "zoomed out"},
            };
            for (const auto& v : views) {
                SCOPED_TRACE(::testing::Message() << p.why << ", " << w << " x " << h << ", " << v.what);
                everyTileLoader_C loader;
                loader.tileSize = p.tileSize;
                TileImage_C image(loader, TileImage_C::vgaTileLimit);
                ASSERT_TRUE(image.Init(u"/t/", p.width, p.height, p.tileSize, p.levels));
                recordingCanvas_C canvas;
                // Preload and Draw get the same view, and the loader counts the tiles asked for by
                // both.
                image.Preload(w, h, v.sx, v.sy, v.sw, v.sh);
                image.Draw(canvas, 0, 0, w, h, v.sx, v.sy, v.sw, v.sh, true);
                // Tiles drawn at half their size or more, with a cut one at each side.
                const int64_t holds = (2 * int64_t(w) / p.tileSize + 3) * (2 * int64_t(h) / p.tileSize + 3);
                // For a 240 x 268 window and 240-pixel tiles this is 5 x 5 = 25; with one-pixel
                // tiles it is 483 x 539.
                EXPECT_LE(loader.tiles, holds);
                // One extra op is allowed for the background fill.
                EXPECT_LE(int64_t(canvas.ops.size()), holds + 1);
                // No drawing call may be recorded as BAD SOURCE.
                EXPECT_EQ(0, std::count(canvas.ops.begin(), canvas.ops.end(), "BAD SOURCE"));
            }
        }
    }
    // Fitted whole, the fuzzed pyramid shows its thumbnail; the exporter's pyramid its tiles.
    for (const auto& [p, drawsTiles] : {std::pair{pyramids[0], false}, std::pair{pyramids[4], true}}) {
        SCOPED_TRACE(p.why);
        everyTileLoader_C loader;
        loader.tileSize = p.tileSize;
        TileImage_C image(loader);
        ASSERT_TRUE(image.Init(u"/t/", p.width, p.height, p.tileSize, p.levels));
        recordingCanvas_C canvas;
        image.Draw(canvas, 0, 0, 240, 268, 0, 0, p.width, p.width * 268 / 240, true);
        // The pyramid of one-pixel tiles loads no tile and draws its thumbnail instead. The
        // exporter's pyramid loads tiles and draws no thumbnail.
        EXPECT_EQ(drawsTiles, loader.tiles > 0);
        EXPECT_EQ(!drawsTiles, std::any_of(canvas.ops.begin(), canvas.ops.end(), [](const std::string& op) {
                      return op.starts_with("thumbnail.jpg");
                  }));
    }
}

class TileImageDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // The exporter's files for a 300 x 200 image: two tiles, the second 60 pixels wide.
        loader_.files["image_1.jpg"] = {240, 200};
        loader_.files["image_2.jpg"] = {60, 200};
        loader_.files["thumbnail.jpg"] = {240, 160};
    }
    fakeLoader_C loader_;
    recordingCanvas_C canvas_;
};

TEST_F(TileImageDraw, OneLevelMapWithPartialTiles) {
    TileImage_C image(loader_);
    ASSERT_TRUE(image.Init(u"/t/", 300, 200, 240, 1));
    // At one to one, each tile is copied whole at its own place, after the background fill.
    image.Draw(canvas_, 0, 0, 300, 200, 0, 0, 300, 200, true);
    EXPECT_EQ((ops_t{"fill 0 0 300 200 #c6d6fd", "image_1.jpg 0 0 240 200 -> 0 0 240 200",
                     "image_2.jpg 0 0 60 200 -> 240 0 60 200"}),
              canvas_.ops);

    canvas_.ops.clear();
    // At half scale, tile 2 starts at 10 + 240 / 2 = 130 and is 60 / 2 = 30 wide.
    image.Draw(canvas_, 10, 20, 150, 100, 0, 0, 300, 200, true);
    EXPECT_EQ((ops_t{"fill 10 20 150 100 #c6d6fd", "image_1.jpg 0 0 240 200 -> 10 20 120 100",
                     "image_2.jpg 0 0 60 200 -> 130 20 30 100"}),
              canvas_.ops)
        << "half size, offset target";

    canvas_.ops.clear();
    // Map rectangle (100, 50) to (340, 150) drawn into 240 x 200 keeps x at scale 1 and doubles y.
    // Tile 1 gives columns 100 to 240 (140 wide) and rows 50 to 150, drawn 200 high. Tile 2 fills
    // the remaining 60 columns at x 140.
    image.Draw(canvas_, 0, 0, 240, 200, 100, 50, 240, 100, true);
    EXPECT_EQ((ops_t{"fill 0 0 240 200 #c6d6fd", "image_1.jpg 100 50 140 100 -> 0 0 140 200",
                     "image_2.jpg 0 50 60 100 -> 140 0 60 200"}),
              canvas_.ops)
        << "a part of the map cuts both tiles";
}

TEST_F(TileImageDraw, PreloadThenDrawWithoutLoadDrawsTheTiles) {
    TileImage_C image(loader_);
    ASSERT_TRUE(image.Init(u"/t/", 300, 200, 240, 1));
    // Preload decodes the tiles the view needs, so the later draw without loading finds them
    // cached.
    image.Preload(300, 200, 0, 0, 300, 200);
    EXPECT_EQ(2, image.LoadedCount());
    image.Draw(canvas_, 0, 0, 300, 200, 0, 0, 300, 200, false);
    EXPECT_EQ((ops_t{"fill 0 0 300 200 #c6d6fd", "image_1.jpg 0 0 240 200 -> 0 0 240 200",
                     "image_2.jpg 0 0 60 200 -> 240 0 60 200"}),
              canvas_.ops);
}

TEST_F(TileImageDraw, ViewBeyondTheImageKeepsTheBackgroundThere) {
    TileImage_C image(loader_);
    ASSERT_TRUE(image.Init(u"/t/", 300, 200, 240, 1));
    // A 600 x 400 map rectangle at half scale covers only the left and top halves of the target;
    // the background stays in the rest.
    image.Draw(canvas_, 0, 0, 300, 200, 0, 0, 600, 400, true);
    EXPECT_EQ((ops_t{"fill 0 0 300 200 #c6d6fd", "image_1.jpg 0 0 240 200 -> 0 0 120 100",
                     "image_2.jpg 0 0 60 200 -> 120 0 30 100"}),
              canvas_.ops);
    canvas_.ops.clear();
    image.Draw(canvas_, 0, 0, 300, 200, -300, -200, 300, 200, true);
    EXPECT_EQ((ops_t{"fill 0 0 300 200 #c6d6fd"}), canvas_.ops) << "entirely off the map";
}

TEST_F(TileImageDraw, WithoutLoadTheThumbnailStandsInAtItsRealScale) {
    TileImage_C image(loader_);
    ASSERT_TRUE(image.Init(u"/t/", 300, 200, 240, 1));
    // The 240 x 160 thumbnail is 0.8 the size of the 300 x 200 map. Tile 1's 240 x 200 area is
    // therefore its 192 x 160, and tile 2's 60 columns are its 48 columns from x 192.
    image.Draw(canvas_, 0, 0, 300, 200, 0, 0, 300, 200, false);
    EXPECT_EQ((ops_t{"fill 0 0 300 200 #c6d6fd", "thumbnail.jpg 0 0 192 160 -> 0 0 240 200",
                     "thumbnail.jpg 192 0 48 160 -> 240 0 60 200"}),
              canvas_.ops);
    EXPECT_EQ((std::vector<std::string>{"thumbnail.jpg"}), loader_.loads) << "no tile decoded";

    // A small image keeps its own size as thumbnail (the exporter never enlarges it).
    fakeLoader_C small;
    small.files["thumbnail.jpg"] = {120, 80};
    TileImage_C smallImage(small);
    ASSERT_TRUE(smallImage.Init(u"/s/", 120, 80, 240, 1));
    canvas_.ops.clear();
    smallImage.Draw(canvas_, 0, 0, 120, 80, 0, 0, 120, 80, false);
    EXPECT_EQ((ops_t{"fill 0 0 120 80 #c6d6fd", "thumbnail.jpg 0 0 120 80 -> 0 0 120 80"}), canvas_.ops);
}

TEST_F(TileImageDraw, NoTileNoThumbnailFillsGrey) {
    loader_.files.clear();
    TileImage_C image(loader_);
    ASSERT_TRUE(image.Init(u"/t/", 300, 200, 240, 1));
    image.Draw(canvas_, 0, 0, 300, 200, 0, 0, 300, 200, true);
    // With neither tile nor thumbnail, each tile's place gets a grey fill of the tile's size.
    EXPECT_EQ((ops_t{"fill 0 0 300 200 #c6d6fd", "fill 0 0 240 200 #323232", "fill 240 0 60 200 #323232"}),
              canvas_.ops);
    canvas_.ops.clear();
    image.DrawOverview(canvas_, 0, 0, 0, 0, 300, 200);
    EXPECT_TRUE(canvas_.ops.empty()) << "no overview without a thumbnail";
}

TEST(TileImageOverview, FrameThumbnailAndVisibleRectangle) {
    fakeLoader_C loader;
    loader.files["thumbnail.jpg"] = {240, 180};
    TileImage_C image(loader);
    ASSERT_TRUE(image.Init(u"/t/", 2000, 1500, 240, 3));
    recordingCanvas_C canvas;
    // The thumbnail is shrunk to 72 x 54 for the 2000 x 1500 map, with the longer side at 72, and
    // framed one pixel all round. The map rectangle 1000 x 750 from the origin becomes 36 x 27
    // drawn from (2, 2).
    image.DrawOverview(canvas, 0, 0, 0, 0, 1000, 750);
    EXPECT_EQ((ops_t{"fill 1 1 74 56 #7d7d7d", "thumbnail.jpg 0 0 240 180 -> 2 2 72 54",
                     "lines #ff0000 2,2 2,29 38,29 38,2 2,2"}),
              canvas.ops);
}

TEST(TileImageOverview, TallMapAndEmptyViewer) {
    fakeLoader_C loader;
    loader.files["thumbnail.jpg"] = {120, 240};
    TileImage_C image(loader);
    recordingCanvas_C canvas;
    image.DrawOverview(canvas, 0, 0, 0, 0, 10, 10);
    EXPECT_TRUE(canvas.ops.empty()) << "nothing before Init";
    ASSERT_TRUE(image.Init(u"/t/", 1000, 2000, 240, 1));
    // Here the taller side gets the 72 pixels, so 120 x 240 becomes 36 x 72. The map rectangle at
    // (500, 1000), 500 x 1000, becomes (18, 36) to (36, 72), each shifted by 2 for the frame.
    image.DrawOverview(canvas, 0, 0, 500, 1000, 500, 1000);
    EXPECT_EQ((ops_t{"fill 1 1 38 74 #7d7d7d", "thumbnail.jpg 0 0 120 240 -> 2 2 36 72",
                     "lines #ff0000 20,38 20,74 38,74 38,38 20,38"}),
              canvas.ops);
}

}  // namespace
