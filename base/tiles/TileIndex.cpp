/*
 * Works out the tile pyramid's geometry, and writes and parses its "index" file. prjTileLevel
 * halves the level-0 size a given number of times and counts that level's tiles. prjExportLevels
 * chains the levels, starting each level's numbering just after the previous level's tiles.
 * prjParseTileIndex reads what prjFormatTileIndex writes: six blank-separated numbers, each
 * checked against its range. It then recounts the tiles from the geometry and requires nextTile to
 * match that count. prjReadTileIndex and prjWriteTileIndex add the folder's "index" file around
 * this.
 */
#include "base/tiles/TileIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/imaging/imgCodec.h"
#include "base/vusys/vuDurableFile.h"
#include "base/vusys/vuFd.h"
#include "base/vusys/vuNumber.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "base/files/FolderUtil.h"

namespace {

// prjReadTileIndex reads one byte past this limit, so an oversized file is refused without being
// read whole.
constexpr size_t maxIndexBytes = 4096;
constexpr int maxLevels = 64;
constexpr int maxTileSize = 4096;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The next blank-separated word of text from pos, as a number within [lo, hi].
bool nextNumber(std::string_view text, size_t& pos, const char* field, int64_t lo, int64_t hi, int& out,
                std::u16string& error) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    // An empty word, at the end of the text or after trailing blanks, is reported as a missing
    // field.
    const size_t start = pos;
    while (pos < text.size() && !isBlank(text[pos])) ++pos;
    int64_t value = 0;
    if (start == pos) {
        error = vuFormat(u"%s is missing", field);
        return false;
    }
    if (!vuTextToInt(text.substr(start, pos - start), value)) {
        // Only the first 20 characters of a bad word are quoted, which keeps the message short.
        error = vuFormat(u"%s \"%s\" is not a number", field, std::string(text.substr(start, std::min<size_t>(pos - start, 20))));
        return false;
    }
    if (value < lo || value > hi) {
        error = vuFormat(u"%s %lld (expected %lld to %lld)", field, (long long)value, (long long)lo, (long long)hi);
        return false;
    }
    // Every caller passes a hi of at most INT32_MAX, so the checked value fits in int.
    out = int(value);
    return true;
}

vuWString_C indexPath(std::u16string_view folder) { return JoinPath(folder, u"index", false); }

}  // namespace

prjTileLevel_S prjTileLevel(int width, int height, int tileSize, int level, int firstTile) {
    prjTileLevel_S l;
    l.width = width;
    l.height = height;
    // Integer halving, stopping once both sides reach 0. For example, 1000 x 600 at level 2 gives
    // 250 x 150.
    for (int k = 0; k < level && (l.width > 0 || l.height > 0); ++k) {
        l.width /= 2;
        l.height /= 2;
    }
    // Ceiling division: a width of 500 with T = 240 gives (500 + 239) / 240 = 3 columns, the last
    // one cut to 20 pixels.
    l.columns = (l.width + tileSize - 1) / tileSize;
    l.rows = (l.height + tileSize - 1) / tileSize;
    if (l.columns == 0 || l.rows == 0) l.columns = l.rows = 0;  // a level of width or height 0 has no tiles
    l.firstTile = firstTile;
    return l;
}

std::vector<prjTileLevel_S> prjExportLevels(int width, int height, int tileSize) {
    std::vector<prjTileLevel_S> levels;
    int next = 1;
    for (int k = 0; k < prjTileMaxLevels; ++k) {
        const prjTileLevel_S l = prjTileLevel(width, height, tileSize, k, next);
        levels.push_back(l);
        next += l.Tiles();
        // Stops when the next level would fall under the pixel minimum. For example, 1000 x 800
        // keeps 500 x 400 (200000 pixels) but not 250 x 200 (50000), so it gets 2 levels.
        if (int64_t(l.width / 2) * (l.height / 2) < prjTileMinLevelPixels) break;
    }
    return levels;
}

void prjThumbnailSize(int levelWidth, int levelHeight, int& width, int& height) {
    // The longer side gets the edge. For example, 1000 x 500 gives 240 x 120.
    if (levelHeight < levelWidth) {
        width = prjThumbnailEdge;
        height = int(int64_t(levelHeight) * prjThumbnailEdge / levelWidth);
    } else {
        // The max guards against dividing by zero when both sides are 0.
        width = int(int64_t(levelWidth) * prjThumbnailEdge / std::max(levelHeight, 1));
        height = prjThumbnailEdge;
    }
    // A thin image would round a side to 0; it keeps one pixel instead.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A target that would enlarge either side falls back to the level's own size.
    if (width > levelWidth || height > levelHeight) {
        width = levelWidth;
        height = levelHeight;
    }
}

std::string prjFormatTileIndex(const prjTileIndex_S& index) {
    return vuUtf16ToUtf8(vuFormat(u"1\r\n%d %d %d %d %d", index.nextTile, index.levels, index.tileSize, index.width,
                                  index.height));
}

bool prjParseTileIndex(std::string_view bytes, prjTileIndex_S& out, std::u16string& error) {
    if (bytes.size() > maxIndexBytes) {
        error = vuFormat(u"file of %llu bytes (expected at most %llu)", (unsigned long long)bytes.size(),
                         (unsigned long long)maxIndexBytes);
        return false;
    }
    size_t pos = 0;
    int version = 0;
    prjTileIndex_S v;
    // The chain stops at the first bad field, so error names that field.
    if (!nextNumber(bytes, pos, "version", 1, 1, version, error) ||
        !nextNumber(bytes, pos, "next tile number", 1, INT32_MAX, v.nextTile, error) ||
        !nextNumber(bytes, pos, "level count", 0, maxLevels, v.levels, error) ||
        !nextNumber(bytes, pos, "tile size", 1, maxTileSize, v.tileSize, error) ||
        !nextNumber(bytes, pos, "width", 1, imgMaxSide, v.width, error) ||
        !nextNumber(bytes, pos, "height", 1, imgMaxSide, v.height, error))
        return false;
    if (!imgSizeAllowed(v.width, v.height)) {
        error = vuFormat(u"size %d x %d has more than %lld pixels", v.width, v.height, (long long)imgMaxPixels);
        return false;
    }
    if (v.tileSize != prjTileEdge) {
        error = vuFormat(u"tile size %d (expected %d)", v.tileSize, prjTileEdge);
        return false;
    }
    int64_t tiles = 0;
    // The count is summed in int64_t so it cannot overflow int. For example, 500 x 300 with one
    // level gives 3 x 2 = 6 tiles, so nextTile must be 7.
    for (int k = 0; k < v.levels; ++k) tiles += prjTileLevel(v.width, v.height, v.tileSize, k, 1).Tiles();
    if (tiles + 1 != v.nextTile) {
        error = vuFormat(u"next tile number %d (expected %lld for %d levels of %d x %d)", v.nextTile,
                         (long long)(tiles + 1), v.levels, v.width, v.height);
        return false;
    }
    out = v;
    return true;
}

bool prjReadTileIndex(std::u16string_view folder, prjTileIndex_S& out, std::u16string& error) {
    const vuWString_C path = indexPath(folder);
    // One byte more than the parser takes, so that an oversized file is seen without reading it all.
    std::string bytes(maxIndexBytes + 1, '\0');
    std::u16string why;
    const vuFd_C fd = vuOpenRegularFile(path, why, false);
    if (fd.IsOpen()) {
        size_t done = 0;
        ssize_t n = 0;
        while (done < bytes.size() && (n = ::read(fd.Get(), bytes.data() + done, bytes.size() - done)) > 0) done += size_t(n);
        if (n < 0) {
            why = vuErrnoText(errno);
        } else {
            // A file that filled the buffer keeps all 4097 bytes, which the parser refuses as too
            // large.
            bytes.resize(done);
        }
    }
    // Parsing runs only when no reason is recorded; any reason is reported together with the
    // file's path.
    if (why.empty() && prjParseTileIndex(bytes, out, why)) return true;
    error = vuFormat(u"Cannot read tile index \"%s\": %s.", path, why);
    return false;
}

bool prjWriteTileIndex(std::u16string_view folder, const prjTileIndex_S& index, std::u16string& error) {
    const std::string bytes = prjFormatTileIndex(index);
    return vuWriteFileDurably(indexPath(folder).Str(), bytes, error);
}
