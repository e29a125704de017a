// The display side of a map image: the image decoded once and kept as levels shrunk by halves
// (area average), from which the view takes the level that suits the zoom (the display tiles
// are cut from it: mapTileCache.h) and the overview the level that suits its size.
//
// Rules:
//   1. Level k is level k-1 halved (sides rounded up) by imgShrink; levels stop when both sides
//      are at most minLevelSide. Level 0 is the image.
//   2. At zoom z the level is the smallest one that is not smaller than the screen: the
//      largest k with 2^k * z <= 100 (level 0 from 100 % up).
//   3. A reduced raster stands in for the image while it is decoded: it has the image's size
//      but holds only the levels from FirstLevel() on (a reduced decode is level 3 exactly:
//      halving with sides rounded up three times is ceil(side / 8)). Every level choice is held
//      at FirstLevel() or above, so the view draws it enlarged at the places the whole image
//      will take.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/mapview/mapGeometry.h"
#include "base/imaging/imgImage.h"

class mapRaster_C {
public:
    static constexpr int tileEdge = 256;
    static constexpr int minLevelSide = 256;

    // Decodes the file and builds its levels; none with the error text on failure.
    static std::shared_ptr<mapRaster_C> Load(std::u16string_view path, std::u16string& error);
    // Builds the levels of a decoded image; none when it is empty or memory runs out. threads:
    // how many shrink each level (0: one per core); the levels are the same bytes whatever the
    // count, 1 being the reference.
    // cancel, when given and set, stops between levels (none comes back).
    static std::shared_ptr<mapRaster_C> FromImage(imgImage_C&& image, int threads = 0,
                                                  const std::atomic<bool>* cancel = nullptr);
    // Rule 3: image is the picture reduced to level firstLevel of a width x height image;
    // none when its size is not that level's or memory runs out.
    static std::shared_ptr<mapRaster_C> FromReduced(imgImage_C&& image, int firstLevel, int width, int height);

    // The image's size (also of a reduced raster).
    int Width() const { return width_; }
    int Height() const { return height_; }
    int LevelCount() const { return first_ + static_cast<int>(levels_.size()); }
    // The first level held: 0, or the level a reduced raster starts at (rule 3).
    int FirstLevel() const { return first_; }
    // FirstLevel() <= k < LevelCount().
    const imgImage_C& Level(int k) const { return levels_[static_cast<size_t>(k - first_)]; }
    // Unique within the process: a cache key part that a freed image's address cannot fake.
    uint64_t Id() const { return id_; }
    // Bytes of all levels.
    size_t SizeBytes() const;

    // Rule 2.
    int LevelForZoom(int zoom) const;
    // The smallest level still at least width x height (level 0 when none is): the source of a
    // picture of the whole image at that size.
    int LevelForSize(int width, int height) const;

private:
    friend class mapRasterLoader_C;
    mapRaster_C() = default;
    bool addLevels(int threads, const std::atomic<bool>* cancel);
    // The sides of level k of a width x height image (levels halve, sides rounded up), and
    // how many levels it has.
    static int levelSide(int side, int k) { return int((int64_t(side) + (int64_t(1) << k) - 1) >> k); }
    static int levelCountFor(int width, int height);
    // A raster of levels already made (0 .. n-1, each the halving of the one before).
    static std::shared_ptr<mapRaster_C> fromLevels(std::vector<imgImage_C>&& levels);
    std::vector<imgImage_C> levels_;  // levels first_ .. LevelCount() - 1
    int first_ = 0;
    int width_ = 0;
    int height_ = 0;
    uint64_t id_ = 0;
};

// The whole image at width x height from the level that suits it: shrunk by area average, or
// enlarged bilinearly when even level 0 is smaller. False when memory runs out.
bool mapFitPicture(const mapRaster_C& raster, int width, int height, imgImage_C& out);
// The source of the part of a whole image drawn into box (client pixels; part lies inside it):
// the smallest level still at least the box's size (LevelForSize), and the level pixels that
// fall in the part, at least one each way.
struct mapPieceSource_S {
    int level = 0;
    mvRect_S source;  // level pixels
    friend bool operator==(const mapPieceSource_S&, const mapPieceSource_S&) = default;
};
mapPieceSource_S mapPieceSourceFor(const mapRaster_C& raster, const mvRect_S& box, const mvRect_S& part);
// The part's pixels at its client size from that source: shrunk by area average, enlarged
// bilinearly. False when memory runs out.
bool mapRenderPiece(const mapRaster_C& raster, const mvRect_S& box, const mvRect_S& part, imgImage_C& out);
// Scales a view to width x height by bilinear interpolation (pixel centres aligned); any
// sizes from 1 up.
bool mapScaleBilinear(const imgImageView_S& source, int width, int height, imgImage_C& out);
