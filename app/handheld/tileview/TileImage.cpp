/*
 * Draws a tiled image pyramid onto a canvas and keeps recently loaded tiles in a bounded cache
 * kept in recency order. Init builds the level table, numbers the tiles across all levels and
 * loads the thumbnail; Clear resets all of it. Draw and Preload both go through forEachTile, which
 * picks a level for the zoom and walks the tiles the source rectangle touches. For each tile it
 * gives the source and target pixels. Draw uses cached or loaded tiles and falls back to the
 * thumbnail or a missing-tile colour.
 */
#include "app/handheld/tileview/TileImage.h"

#include <algorithm>
#include <climits>

#include "base/files/FolderUtil.h"
#include "base/tiles/TileIndex.h"
#include "base/vusys/vuFatal.h"

namespace {

// Copies the inclusive source rectangle (sx0, sy0)-(sx1, sy1) onto the inclusive target
// (dx0, dy0)-(dx1, dy1). A tile at the right or bottom edge of its level is smaller than the
// tile size, and a view that reaches past the image asks for pixels beyond it: that part is
// cut off the source and the target in proportion, so the background stays there.
void stretchClipped(TileCanvas_V& canvas, const TileBitmap_V& bitmap, int sx0, int sy0, int sx1, int sy1, int dx0,
                    int dy0, int dx1, int dy1) {
    if (dx1 < dx0 || dy1 < dy0 || sx1 < sx0 || sy1 < sy0) return;
    const int bw = bitmap.Width(), bh = bitmap.Height();
    if (sx0 >= bw || sy0 >= bh) return;
    if (sx1 >= bw) {
        // Example: target 0..99, source 200..299, bitmap 250 wide. Only 50 of the 100 source
        // pixels exist, so the target ends at 0 + 100 * 50 / 100 - 1 = 49 and the source at 249.
        dx1 = dx0 + static_cast<int>(int64_t(dx1 - dx0 + 1) * (bw - sx0) / (sx1 - sx0 + 1)) - 1;
        sx1 = bw - 1;
    }
    if (sy1 >= bh) {
        dy1 = dy0 + static_cast<int>(int64_t(dy1 - dy0 + 1) * (bh - sy0) / (sy1 - sy0 + 1)) - 1;
        sy1 = bh - 1;
    }
    // The proportional cut can round the target to nothing; then nothing is drawn.
    if (dx1 < dx0 || dy1 < dy0) return;
    canvas.StretchBitmap(bitmap, sx0, sy0, sx1 - sx0 + 1, sy1 - sy0 + 1, dx0, dy0, dx1 - dx0 + 1, dy1 - dy0 + 1);
}

int scaled(int64_t value, int64_t numerator, int64_t denominator) {
    // The product is taken in 64 bits, so an image size times a view or level size does not
    // overflow before the division.
    return static_cast<int>(value * numerator / denominator);
}

}  // namespace

TileImage_C::TileImage_C(TileLoader_V& loader, int tileLimit) : loader_(loader), limit_(std::max(1, tileLimit)) {}

bool TileImage_C::Init(std::u16string_view folder, int width, int height, int tileSize, int levels) {
    // Clearing first means a failed Init leaves an empty image rather than the old one.
    Clear();
    if (width < 1 || height < 1 || tileSize < 1 || levels < 0) return false;
    levels = std::min(levels, maxLevels);
    std::vector<tileViewLevel_S> table;
    int64_t cumulative = 0;
    for (int k = 0; k < levels; ++k) {
        const prjTileLevel_S l = prjTileLevel(width, height, tileSize, k, static_cast<int>(cumulative) + 1);
        tileViewLevel_S v;
        v.width = l.width;
        v.height = l.height;
        v.columns = l.columns;
        v.rows = l.rows;
        v.tiles = l.Tiles();
        cumulative += v.tiles;
        // Tile numbers are ints in the files; a pyramid that cannot be numbered is not drawn.
        if (cumulative >= INT_MAX) return false;
        v.cumulative = static_cast<int>(cumulative);
        table.push_back(v);
    }
    folder_ = folder;
    width_ = width;
    height_ = height;
    tileSize_ = tileSize;
    levels_ = levels;
    entryCount_ = static_cast<int>(cumulative);
    levelTable_ = std::move(table);
    // The thumbnail is optional. Without it there is nothing to stand in for tiles that cannot be
    // had.
    thumbnail_ = loader_.Load(JoinPath(folder_, u"thumbnail.jpg", false));
    if (thumbnail_) {
        for (tileViewLevel_S& v : levelTable_) {
            if (v.width > 0 && v.height > 0) {
                // The scales turn a pixel of this level into a thumbnail pixel; drawTile uses them
                // to cut a tile's part out of the thumbnail.
                v.thumbScaleX = double(thumbnail_->Width()) / v.width;
                v.thumbScaleY = double(thumbnail_->Height()) / v.height;
            }
        }
    }
    return true;
}

void TileImage_C::Clear() {
    releaseTiles();
    failed_.clear();
    thumbnail_.reset();
    folder_ = vuWString_C();
    width_ = height_ = tileSize_ = levels_ = entryCount_ = 0;
    levelTable_.clear();
}

void TileImage_C::releaseTiles() {
    cache_.clear();
    head_ = tail_ = -1;
    loaded_ = 0;
}

vuWString_C TileImage_C::TileFileName(int index) const {
    // Tile files are numbered from 1, so index 0 is image_1.jpg.
    return JoinPath(folder_, vuFormat(u"image_%d.jpg", index + 1), false);
}

int TileImage_C::TileIndex(int level, int row, int column) const {
    // Indices run level by level, and row by row within a level. Example: row 1, column 2 of a
    // level with 4 columns, after 5 earlier tiles, is 5 + 4 + 2 = 11.
    const int before = level > 0 ? Level(level - 1).cumulative : 0;
    return before + row * Level(level).columns + column;
}

TileImage_C::entry_S& TileImage_C::cached(int index) {
    const auto found = cache_.find(index);
    // Callers pass only indices known to be cached; the recency links point only at cached
    // entries.
    VU_ASSERT(found != cache_.end());
    return found->second;
}

const TileImage_C::entry_S& TileImage_C::cached(int index) const {
    const auto found = cache_.find(index);
    VU_ASSERT(found != cache_.end());
    return found->second;
}

std::vector<int> TileImage_C::CacheOrder() const {
    std::vector<int> order;
    for (int i = head_; i >= 0; i = cached(i).next) order.push_back(i);
    return order;
}

void TileImage_C::unlink(int index) {
    entry_S& e = cached(index);
    // -1 marks no neighbour; removing the head or the tail moves head_ or tail_ instead.
    if (e.prev >= 0) cached(e.prev).next = e.next;
    else head_ = e.next;
    if (e.next >= 0) cached(e.next).prev = e.prev;
    else tail_ = e.prev;
    e.prev = e.next = -1;
}

void TileImage_C::linkAsHead(int index) {
    entry_S& e = cached(index);
    e.prev = -1;
    e.next = head_;
    if (head_ >= 0) cached(head_).prev = index;
    head_ = index;
    if (tail_ < 0) tail_ = index;
}

const TileBitmap_V* TileImage_C::GetTile(int index, bool load) {
    if (index < 0 || index >= entryCount_) return nullptr;
    const auto found = cache_.find(index);
    if (found != cache_.end()) {
        // Only a loading request counts as a use; a lookup that does not load leaves the recency
        // order alone.
        if (load && head_ != index) {
            unlink(index);
            linkAsHead(index);
        }
        return found->second.bitmap.get();
    }
    // A tile whose file failed to load once is not tried again until Clear.
    if (!load || failed_.count(index)) return nullptr;
    std::unique_ptr<TileBitmap_V> bitmap = loader_.Load(TileFileName(index));
    if (!bitmap) {
        failed_.insert(index);
        return nullptr;
    }
    // loaded_ counts up until it passes limit_. From then on each new tile evicts the tail, the
    // least recently used one, and the count stays where it is.
    if (loaded_ > limit_) {
        const int evicted = tail_;
        unlink(evicted);
        cache_.erase(evicted);
    } else {
        ++loaded_;
    }
    entry_S& e = cache_[index];
    e.bitmap = std::move(bitmap);
    linkAsHead(index);
    return e.bitmap.get();
}

int TileImage_C::ChooseLevel(int sw, int w) const {
    if (levels_ < 1 || sw < 1 || w < 1) return -1;
    // Starts from half the source width and halves it while m * 1.1 is still at least the target
    // width, counting the halvings. Example: sw 4000, w 480: 2000, 1000 and 500 pass, 250 does
    // not, so level 3, capped at the last level.
    int m = sw / 2;
    int count = 0;
    while (m * 1.1 >= w) {
        m /= 2;
        ++count;
    }
    const int level = count >= levels_ ? levels_ - 1 : count;
    return Level(level).columns > 0 ? level : -1;
}

int64_t TileImage_C::WindowTileLimit(int w, int h, int tileSize) {
    if (w < 1 || h < 1 || tileSize < 1) return 0;
    // Example: 240 x 320 with 256-pixel tiles gives (480 + 255) / 256 + 2 = 4 across and (640 +
    // 255) / 256 + 2 = 5 down, a limit of 20.
    const int64_t across = (2 * int64_t(w) + tileSize - 1) / tileSize + 2;
    const int64_t down = (2 * int64_t(h) + tileSize - 1) / tileSize + 2;
    return across * down;
}

template <typename Visit>
bool TileImage_C::forEachTile(int x, int y, int w, int h, int sx, int sy, int sw, int sh, Visit visit) {
    if (IsEmpty() || h < 1 || sh < 1) return true;
    const int level = ChooseLevel(sw, w);
    if (level < 0) return true;
    const tileViewLevel_S& lv = Level(level);
    // Tile extent in map pixels.
    const double tw = double(int64_t(tileSize_) * width_ / lv.width);
    const double th = double(int64_t(tileSize_) * height_ / lv.height);
    const int right = sx + sw - 1;   // inclusive source edges
    const int bottom = sy + sh - 1;
    // The first row and column that can be in view; the loops stop past the view.
    const int firstRow = std::max(0, static_cast<int>(sy / th) - 1);
    const int firstColumn = std::max(0, static_cast<int>(sx / tw) - 1);
    // Rule 5: the rows and columns the loops below would walk, counted before any is.
    const int64_t rows = std::min<int64_t>(lv.rows, int64_t(std::max(0.0, bottom / th)) + 1) - firstRow;
    const int64_t columns = std::min<int64_t>(lv.columns, int64_t(std::max(0.0, right / tw)) + 1) - firstColumn;
    // Too many tiles for the window: false sends Draw to the thumbnail and makes Preload load
    // nothing.
    if (rows > 0 && columns > 0 && rows * columns > WindowTileLimit(w, h, tileSize_)) return false;
    for (int i = firstRow; i < lv.rows; ++i) {
        const int top = static_cast<int>(i * th);
        const int rowBottom = static_cast<int>((i + 1) * th - 1);
        if (top > bottom) break;
        if (rowBottom < sy) continue;
        int y0 = 0, ty0 = 0, y1 = 0, ty1 = 0;
        // A tile that starts above the view is entered partway, at the view's top turned into
        // level pixels. Otherwise the tile's top lands proportionally down the target.
        if (top < sy) {
            y0 = scaled(sy - top, lv.height, height_);
            ty0 = y;
        } else {
            ty0 = y + scaled(top - sy, h, sh);
        }
        // A tile that ends inside the view is used down to its last row, and its target ends at
        // its own bottom scaled into the view. The tile holding the view's bottom is cut there and
        // reaches the target's last row.
        if (rowBottom < bottom) {
            y1 = tileSize_ - 1;
            ty1 = y + scaled(rowBottom - sy + 1, h, sh) - 1;
        } else {
            y1 = scaled(bottom - top, lv.height, height_);
            ty1 = y + h - 1;
        }
        for (int j = firstColumn; j < lv.columns; ++j) {
            const int left = static_cast<int>(j * tw);
            const int colRight = static_cast<int>((j + 1) * tw - 1);
            if (left > right) break;
            if (colRight < sx) continue;
            int x0 = 0, tx0 = 0, x1 = 0, tx1 = 0;
            if (left < sx) {
                x0 = scaled(sx - left, lv.width, width_);
                tx0 = x;
            } else {
                tx0 = x + scaled(left - sx, w, sw);
            }
            if (colRight < right) {
                x1 = tileSize_ - 1;
                tx1 = x + scaled(colRight - sx + 1, w, sw) - 1;
            } else {
                x1 = scaled(right - left, lv.width, width_);
                tx1 = x + w - 1;
            }
            // Each visit gets the level, the tile's global index, its row and column, the
            // inclusive source rectangle in tile pixels and the inclusive target rectangle.
            visit(lv, TileIndex(level, i, j), i, j, x0, y0, x1, y1, tx0, ty0, tx1, ty1);
        }
    }
    return true;
}

void TileImage_C::Draw(TileCanvas_V& canvas, int x, int y, int w, int h, int sx, int sy, int sw, int sh, bool load) {
    // The background goes first, so parts of the view beyond the image or without tiles keep it.
    canvas.FillRect(x, y, w, h, tileBackgroundColour);
    const bool drawn =
        forEachTile(x, y, w, h, sx, sy, sw, sh,
                    [&](const tileViewLevel_S& lv, int index, int i, int j, int x0, int y0, int x1, int y1, int tx0,
                        int ty0, int tx1, int ty1) { drawTile(canvas, lv, index, i, j, x0, y0, x1, y1, tx0, ty0, tx1, ty1, load); });
    if (!drawn) drawFromThumbnail(canvas, x, y, w, h, sx, sy, sw, sh);
}

void TileImage_C::drawFromThumbnail(TileCanvas_V& canvas, int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
    if (!thumbnail_ || w < 1 || h < 1 || sw < 1 || sh < 1) return;
    // The part of the view that lies on the image, in level-0 pixels (right and bottom
    // exclusive), and its place in the target; the rest keeps the background.
    const int64_t left = std::max<int64_t>(sx, 0), top = std::max<int64_t>(sy, 0);
    const int64_t right = std::min<int64_t>(int64_t(sx) + sw, width_), bottom = std::min<int64_t>(int64_t(sy) + sh, height_);
    if (left >= right || top >= bottom) return;
    const int tx0 = x + scaled(left - sx, w, sw), ty0 = y + scaled(top - sy, h, sh);
    const int tx1 = x + scaled(right - sx, w, sw) - 1, ty1 = y + scaled(bottom - sy, h, sh) - 1;
    const int tw = thumbnail_->Width(), th = thumbnail_->Height();
    // Example: an image 4000 wide with a thumbnail 200 wide: image x 1000 is thumbnail x 50.
    const int px0 = scaled(left, tw, width_), py0 = scaled(top, th, height_);
    const int px1 = std::max(px0, scaled(right, tw, width_) - 1), py1 = std::max(py0, scaled(bottom, th, height_) - 1);
    stretchClipped(canvas, *thumbnail_, px0, py0, px1, py1, tx0, ty0, tx1, ty1);
}

void TileImage_C::Preload(int w, int h, int sx, int sy, int sw, int sh) {
    forEachTile(0, 0, w, h, sx, sy, sw, sh,
                [&](const tileViewLevel_S&, int index, int, int, int, int, int, int, int, int, int, int) {
                    // Loads each tile in view into the cache and refreshes its recency; the target
                    // offsets are not used.
                    GetTile(index, true);
                });
}

void TileImage_C::drawTile(TileCanvas_V& canvas, const tileViewLevel_S& level, int index, int row, int column,
                           int x0, int y0, int x1, int y1, int tx0, int ty0, int tx1, int ty1, bool load) {
    // A tile that cannot be had is replaced by its part of the thumbnail, or failing that by the
    // missing-tile colour.
    if (const TileBitmap_V* tile = GetTile(index, load)) {
        stretchClipped(canvas, *tile, x0, y0, x1, y1, tx0, ty0, tx1, ty1);
    } else if (thumbnail_) {
        // The tile's corner in level pixels is added to the tile-local source edges before they
        // are scaled into the thumbnail.
        const double ox = double(column) * tileSize_, oy = double(row) * tileSize_;
        stretchClipped(canvas, *thumbnail_, static_cast<int>((x0 + ox) * level.thumbScaleX),
                       static_cast<int>((y0 + oy) * level.thumbScaleY), static_cast<int>((x1 + ox) * level.thumbScaleX),
                       static_cast<int>((y1 + oy) * level.thumbScaleY), tx0, ty0, tx1, ty1);
    } else if (tx1 >= tx0 && ty1 >= ty0) {
        canvas.FillRect(tx0, ty0, tx1 - tx0 + 1, ty1 - ty0 + 1, tileMissingColour);
    }
}

void TileImage_C::DrawOverview(TileCanvas_V& canvas, int x, int y, int sx, int sy, int sw, int sh) {
    if (!thumbnail_ || IsEmpty()) return;
    int ow = overviewEdge, oh = overviewEdge;
    // The longer side gets overviewEdge and the other keeps the aspect: 2000 x 1000 with an edge
    // of 100 gives 100 x 50.
    if (height_ < width_) oh = scaled(height_, overviewEdge, width_);
    else ow = scaled(width_, overviewEdge, height_);
    // The frame colour fills a box one pixel larger than the thumbnail on every side, inset by 1
    // from (x, y).
    canvas.FillRect(x + 1, y + 1, ow + 2, oh + 2, tileOverviewFrameColour);
    if (ow > 0 && oh > 0)
        canvas.StretchBitmap(*thumbnail_, 0, 0, thumbnail_->Width(), thumbnail_->Height(), x + 2, y + 2, ow, oh);
    const int vx = x + 2 + scaled(sx, ow, width_), vy = y + 2 + scaled(sy, oh, height_);
    const int vw = scaled(sw, ow, width_), vh = scaled(sh, oh, height_);
    const pxPoint_S frame[5] = {{vx, vy}, {vx, vy + vh}, {vx + vw, vy + vh}, {vx + vw, vy}, {vx, vy}};
    canvas.DrawLines(frame, 5, tileOverviewViewColour);
}
