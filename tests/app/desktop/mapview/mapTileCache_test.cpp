/*
 * Checks a raster's display tiles. mapVisibleTiles splits a dirty client rectangle into tiles of
 * the level that LevelForZoom picks, and mapRenderTile gives a tile's pixels at its destination
 * size. mapTileCache_C keeps the bitmaps it makes within a byte budget and drops the least
 * recently used first. The cache tests use a factory that counts its calls and makes bitmaps that
 * only report a size, so each count shows whether the cache had to make a tile again.
 */
#include "app/desktop/mapview/mapTileCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/app/desktop/mapview/mapRasterTestPicture.h"

namespace {

// The tiles of a frame cover the dirty rectangle once: no gaps and no overlaps, at every zoom.
TEST(MapTileCache, VisibleTilesCoverTheDirtyAreaExactlyOnce) {
    auto r = gradient(1000, 700);
    for (int zoom : {1, 9, 10, 25, 37, 50, 99, 100, 125, 150, 400, 3200}) {
        SCOPED_TRACE(zoom);
        const mvPoint_S origin = mapZoomedOrigin(500, 350, zoom, 640, 400);
        const mvRect_S dirty{0, 0, 640, 400};
        const auto tiles = mapVisibleTiles(*r, zoom, origin, dirty);
        ASSERT_FALSE(tiles.empty());
        // Zoomed image area inside the client: every pixel there must be covered once.
        const mvRect_S image{-origin.x, -origin.y, int(1000LL * zoom / 100) - origin.x, int(700LL * zoom / 100) - origin.y};
        // Each tile's destination, clipped to the dirty rectangle, is added up; the sum must equal
        // the area of the zoomed image inside the dirty rectangle.
        long long covered = 0;
        for (const auto& t : tiles) {
            EXPECT_EQ(r->LevelForZoom(zoom), t.key.level);
            const int w = std::min(t.dest.right, dirty.right) - std::max(t.dest.left, dirty.left);
            const int h = std::min(t.dest.bottom, dirty.bottom) - std::max(t.dest.top, dirty.top);
            covered += (long long)w * h;
            EXPECT_LE(t.dest.Width(), 2 * mapRaster_C::tileEdge) << "a display tile stays small";
        }
        const int w = std::min(image.right, dirty.right) - std::max(image.left, dirty.left);
        const int h = std::min(image.bottom, dirty.bottom) - std::max(image.top, dirty.top);
        EXPECT_EQ((long long)w * h, covered);
    }
}

struct countedBitmap : mapTileBitmap_V {
    explicit countedBitmap(size_t b) : bytes(b) {}
    size_t SizeBytes() const override { return bytes; }
    size_t bytes;
};
struct countingFactory final : mapTileFactory_V {
    std::unique_ptr<mapTileBitmap_V> Make(const imgImage_C& px) override {
        ++made;
        return std::make_unique<countedBitmap>(size_t(px.Width()) * px.Height() * 4);
    }
    int made = 0;
};

TEST(MapTileCache, KeepsWithinItsBudgetAndDropsTheLeastRecentlyUsed) {
    auto r = gradient(1024, 256);  // four 256-pixel tiles at 100 %
    const auto tiles = mapVisibleTiles(*r, 100, {0, 0}, {0, 0, 1024, 256});
    ASSERT_EQ(4u, tiles.size());
    const size_t tileBytes = 256 * 256 * 4;
    // A budget of two 256 x 256 tiles at four bytes a pixel, which is the size countingFactory
    // reports.
    mapTileCache_C cache(2 * tileBytes);
    countingFactory f;
    ASSERT_TRUE(cache.Get(*r, tiles[0], f));
    ASSERT_TRUE(cache.Get(*r, tiles[1], f));
    // Touching 0 leaves 1 as the least recently used, so adding 2 has to drop 1 to stay within the
    // budget.
    cache.Get(*r, tiles[0], f);  // 0 is now the most recent
    cache.Get(*r, tiles[2], f);  // drops 1
    EXPECT_EQ(3, f.made);
    EXPECT_EQ(2 * tileBytes, cache.BytesHeld());
    cache.Get(*r, tiles[0], f);
    EXPECT_EQ(3, f.made) << "0 stayed";
    cache.Get(*r, tiles[1], f);
    EXPECT_EQ(4, f.made) << "1 had to be made again";

    // The key holds the zoom and the image: another zoom or image is another tile.
    auto other = gradient(1024, 256);
    // The other raster has its own Id, so its first tile is made anew even at the same zoom and
    // place.
    cache.Get(*other, mapVisibleTiles(*other, 100, {0, 0}, {0, 0, 10, 10})[0], f);
    EXPECT_EQ(5, f.made);
    // DropRaster removes the tiles keyed by the other raster's Id, which leaves one tile of r.
    cache.DropRaster(other->Id());
    EXPECT_EQ(1u, cache.Count());
    // With a budget below one tile, the newest tile still stays.
    cache.SetBudget(tileBytes / 2);
    EXPECT_EQ(1u, cache.Count()) << "the newest tile stays even over the budget";
    cache.Clear();
    EXPECT_EQ(0u, cache.BytesHeld());
}

TEST(MapTileCache, TilesAtOddZoomsAreTheirZoomedSize) {
    auto r = gradient(1000, 700);
    countingFactory f;
    mapTileCache_C cache;
    for (int zoom : {37, 150}) {
        // At 37 % and 150 % level pixels and client pixels differ in scale, yet each rendered
        // picture must match its destination's width and height.
        for (const auto& t : mapVisibleTiles(*r, zoom, {0, 0}, {0, 0, 300, 300})) {
            imgImage_C px;
            ASSERT_TRUE(mapRenderTile(*r, t, px));
            EXPECT_EQ(t.dest.Width(), px.Width());
            EXPECT_EQ(t.dest.Height(), px.Height());
        }
    }
}

}  // namespace
