#include "base/tiles/TilePyramid.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>

#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "base/imaging/imgCodec.h"
#include "base/imaging/imgShrink.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuProgress.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWorkPool.h"
#include "base/tiles/TileIndex.h"
#include "tests/base/imaging/imgTestPictures.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

imgImage_C loadOrEmpty(const std::string& path) {
    imgImage_C image;
    std::u16string error;
    imgLoadFile(u16(path), image, error);
    return image;
}

// A project folder with an "image" folder the test fills.
class TilePyramidTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_.Native("image")); }
    void TearDown() override { vuSetFileFault({}); }
    void addImage(const std::string& name, const imgImage_C& picture, imgFormat_E format) {
        std::u16string error;
        ASSERT_TRUE(imgSaveFile(u16(image(name)), picture.View(), format, error));
    }
    std::string image(const std::string& name) const { return dir_.Native("image/" + name); }
    std::string grid(const std::string& name) const { return dir_.Native("imagegrid/" + name); }
    std::u16string project() const { return dir_.Path(); }
    testFolder_C dir_;
    std::u16string error_;  // the text of calls whose failure a test does not look at
};

TEST_F(TilePyramidTest, ExportCutsEveryLevelIntoNumberedTilesWithThumbnailAndIndex) {
    struct case_S {
        int w, h;
        std::vector<std::pair<int, int>> levels;  // sizes the levels must have
        const char* index;
        int thumbW, thumbH;
    };
    const case_S cases[] = {
        {2000, 1500, {{2000, 1500}, {1000, 750}, {500, 375}}, "1\r\n90 3 240 2000 1500", 240, 180},
        {300, 200, {{300, 200}}, "1\r\n3 1 240 300 200", 240, 160},
        {100, 80, {{100, 80}}, "1\r\n2 1 240 100 80", 100, 80},
        {800, 400, {{800, 400}}, "1\r\n9 1 240 800 400", 240, 120},
        {481, 481, {{481, 481}}, "1\r\n10 1 240 481 481", 240, 240},
        {10000, 1, {{10000, 1}}, "1\r\n43 1 240 10000 1", 240, 1},
    };
    for (const case_S& c : cases) addImage("m" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".jpg", testPicture(c.w, c.h), imgFormat_E::Jpeg);
    std::ofstream(image("notes.txt")) << "not a map";
    std::ofstream(image("broken.png")) << "not a picture either";

    std::u16string error;
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{}, error)) << std::string(error.begin(), error.end());

    std::set<std::string> expectedFolders;
    for (const case_S& c : cases) {
        const std::string name = "m" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".jpg";
        SCOPED_TRACE(name);
        expectedFolders.insert(name);
        const std::string folder = grid(name);
        EXPECT_EQ(c.index, readBytes(folder + "/index"));
        // Every tile of every level, in order, with the size the cut-off rule gives it.
        std::set<std::string> expectedFiles = {"index", "thumbnail.jpg"};
        int n = 1;
        for (const auto& [lw, lh] : c.levels)
            for (int y = 0; y < lh; y += 240)
                for (int x = 0; x < lw; x += 240, ++n) {
                    const std::string tile = "image_" + std::to_string(n) + ".jpg";
                    expectedFiles.insert(tile);
                    const imgImage_C t = loadOrEmpty(folder + "/" + tile);
                    EXPECT_EQ(std::min(240, lw - x), t.Width()) << tile;
                    EXPECT_EQ(std::min(240, lh - y), t.Height()) << tile;
                }
        EXPECT_EQ(expectedFiles, filesIn(folder));
        const imgImage_C thumb = loadOrEmpty(folder + "/thumbnail.jpg");
        EXPECT_EQ(c.thumbW, thumb.Width());
        EXPECT_EQ(c.thumbH, thumb.Height());
    }
    // notes.txt has no image extension; broken.png cannot be decoded: neither gets a folder.
    EXPECT_EQ(expectedFolders, filesIn(dir_.Native("imagegrid")));
}

imgImage_C checkerboard(int size) {
    imgImage_C image;
    image.Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint8_t v = (x + y) % 2 ? 200 : 0;
            image.SetPixel(x, y, imgRgb_S{v, v, v});
        }
    return image;
}

TEST_F(TilePyramidTest, LevelsAndThumbnailAreAreaAveragesNotNearestPixels) {
    // 960 x 960 gives levels 960 and 480; a pixel checkerboard of 0 and 200 must come out
    // near 100 on level 1 and in the thumbnail, where nearest-pixel shrinking gives 0 or 200.
    addImage("board.png", checkerboard(960), imgFormat_E::Png);
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{}, error_));
    EXPECT_EQ("1\r\n21 2 240 960 960", readBytes(grid("board.png") + "/index"));
    for (const std::string file : {"image_17.jpg", "image_20.jpg", "thumbnail.jpg"}) {
        const imgImage_C image = loadOrEmpty(grid("board.png") + "/" + file);
        ASSERT_EQ(240, image.Width()) << file;
        for (int y = 0; y < image.Height(); y += 37)
            for (int x = 0; x < image.Width(); x += 41) EXPECT_NEAR(100, image.GetPixel(x, y).g, 4) << file;
    }
}

TEST_F(TilePyramidTest, TilesAreTheSameBytesWhateverTheThreadCount) {
    addImage("Harbour.jpg", testPicture(2000, 1500), imgFormat_E::Jpeg);
    addImage("odd.bmp", testPicture(1001, 963), imgFormat_E::Bmp);  // odd sides: fractional shrink
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{1, nullptr}, error_));
    std::map<std::string, std::string> single;
    for (const auto& e : fs::recursive_directory_iterator(dir_.Native("imagegrid")))
        if (e.is_regular_file()) single[e.path().string()] = readBytes(e.path().string());
    ASSERT_GT(single.size(), 100u);
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{5, nullptr}, error_));
    size_t seen = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir_.Native("imagegrid"))) {
        if (!e.is_regular_file()) continue;
        ++seen;
        EXPECT_TRUE(single[e.path().string()] == readBytes(e.path().string())) << e.path();  // no byte dump
    }
    EXPECT_EQ(single.size(), seen);
}

// The pyramid as the plain whole-image method makes it: decode in full; on each level crop
// every tile and encode it; shrink the whole level into the next. File name -> bytes.
std::map<std::string, std::string> referencePyramid(const std::string& imagePath) {
    std::map<std::string, std::string> files;
    imgImage_C level = loadOrEmpty(imagePath);
    const int width = level.Width(), height = level.Height();
    int n = 1, levels = 0;
    for (;;) {
        for (int y = 0; y < level.Height(); y += 240)
            for (int x = 0; x < level.Width(); x += 240) {
                imgImage_C tile;
                std::vector<uint8_t> bytes;
                std::u16string error;
                EXPECT_TRUE(imgCrop(level.View(x, y, x + 240, y + 240), tile));
                EXPECT_TRUE(imgEncodeMemory(tile.View(), imgFormat_E::Jpeg, bytes, error));
                files["image_" + std::to_string(n++) + ".jpg"] = std::string(bytes.begin(), bytes.end());
            }
        ++levels;
        const int w2 = level.Width() / 2, h2 = level.Height() / 2;
        if (int64_t(w2) * h2 < 160000 || levels == 20) break;
        imgImage_C next;
        EXPECT_TRUE(imgShrink(level.View(), w2, h2, next));
        level = std::move(next);
    }
    int tw = 0, th = 0;
    prjThumbnailSize(level.Width(), level.Height(), tw, th);
    imgImage_C thumbnail;
    EXPECT_TRUE(imgShrink(level.View(), tw, th, thumbnail));
    std::vector<uint8_t> bytes;
    std::u16string error;
    EXPECT_TRUE(imgEncodeMemory(thumbnail.View(), imgFormat_E::Jpeg, bytes, error));
    files["thumbnail.jpg"] = std::string(bytes.begin(), bytes.end());
    files["index"] = "1\r\n" + std::to_string(n) + " " + std::to_string(levels) + " 240 " + std::to_string(width) +
                     " " + std::to_string(height);
    return files;
}

TEST_F(TilePyramidTest, StreamedCutEqualsTheWholeImageReference) {
    // JPEG sources take the streamed path (tiles and level 1 start while the decoder is still
    // working). Three levels each: even sides halve by 2x2 means, odd ones by the general shrink.
    addImage("even.jpg", testPicture(1920, 1680), imgFormat_E::Jpeg);
    addImage("odd.jpg", testPicture(1999, 1703), imgFormat_E::Jpeg);
    for (int threads : {1, 4}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{threads, nullptr}, error_));
        for (const auto& [name, index] : {std::pair{"even.jpg", "1\r\n77 3 240 1920 1680"},
                                          std::pair{"odd.jpg", "1\r\n99 3 240 1999 1703"}}) {
            SCOPED_TRACE(name);
            const std::map<std::string, std::string> expected = referencePyramid(image(name));
            EXPECT_EQ(index, expected.at("index"));
            std::map<std::string, std::string> cut;
            for (const std::string& file : filesIn(grid(name))) cut[file] = readBytes(grid(name) + "/" + file);
            ASSERT_EQ(expected.size(), cut.size());
            for (const auto& [file, bytes] : expected) EXPECT_TRUE(bytes == cut[file]) << file;

            // The rebuild puts every level-0 tile back where it came from, whatever the thread count.
            imgImage_C mosaic;
            ASSERT_TRUE(mosaic.Create(loadOrEmpty(image(name)).Width(), loadOrEmpty(image(name)).Height()));
            const int columns = (mosaic.Width() + 239) / 240;
            for (int n = 1; n <= columns * ((mosaic.Height() + 239) / 240); ++n) {
                const imgImage_C tile = loadOrEmpty(grid(name) + "/image_" + std::to_string(n) + ".jpg");
                imgPaste(tile.View(), mosaic, (n - 1) % columns * 240, (n - 1) / columns * 240);
            }
            int w = 0, h = 0;
            std::u16string error;
            ASSERT_EQ(prjTileResult_E::Done, prjRebuildImageFromTiles(u16(grid(name)), u16(dir_.Native("back.bmp")),
                                                                     imgFormat_E::Bmp, prjTileOptions_S{threads, nullptr},
                                                                     w, h, error));
            EXPECT_TRUE(samePixels(mosaic, loadOrEmpty(dir_.Native("back.bmp"))));
        }
    }
}

// The rebuilt JPEG is the one encode of the whole mosaic (missing and broken tiles white),
// byte for byte, whatever the thread count and whatever order the tiles are handed in.
TEST_F(TilePyramidTest, RebuiltJpegIsTheWholeImageEncodeWhateverThreadsAndTileOrder) {
    addImage("big.jpg", testPicture(2000, 1700), imgFormat_E::Jpeg);
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{}, error_));
    const std::string folder = grid("big.jpg");
    fs::remove(folder + "/image_3.jpg");
    std::ofstream(folder + "/image_20.jpg", std::ios::trunc) << "garbage";
    const int columns = 9, rows = 8;  // 240-pixel cells of 2000 x 1700
    imgImage_C mosaic;
    ASSERT_TRUE(mosaic.Create(2000, 1700));
    mosaic.Fill(imgRgb_S{255, 255, 255});
    for (int n = 1; n <= columns * rows; ++n) {
        const imgImage_C tile = loadOrEmpty(folder + "/image_" + std::to_string(n) + ".jpg");
        if (!tile.IsEmpty()) imgPaste(tile.View(), mosaic, (n - 1) % columns * 240, (n - 1) / columns * 240);
    }
    std::vector<uint8_t> reference;
    std::u16string error;
    ASSERT_TRUE(imgEncodeMemory(mosaic.View(), imgFormat_E::Jpeg, reference, error));

    for (int threads : {1, 5}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        int w = 0, h = 0;
        ASSERT_EQ(prjTileResult_E::Done, prjRebuildImageFromTiles(u16(folder), u16(dir_.Native("back.jpg")),
                                                                 imgFormat_E::Jpeg, prjTileOptions_S{threads, nullptr},
                                                                 w, h, error));
        EXPECT_TRUE(std::string(reference.begin(), reference.end()) == readBytes(dir_.Native("back.jpg")));

        // Tiles handed in as bytes, last first, as an archive could bring them.
        prjTileIndex_S index;
        ASSERT_TRUE(prjReadTileIndex(u16(folder), index, error));
        vuWorkPool_C pool(threads);
        prjTileRebuild_C rebuild(index, pool);
        ASSERT_TRUE(rebuild.Begin(u16(dir_.Native("bytes.jpg")), error));
        for (int n = columns * rows; n >= 1; --n) {
            if (n == 3) continue;
            const std::string bytes = readBytes(folder + "/image_" + std::to_string(n) + ".jpg");
            rebuild.AddTile(n, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
        ASSERT_EQ(prjTileResult_E::Done, rebuild.Finish(u16(dir_.Native("bytes.jpg")), imgFormat_E::Jpeg, nullptr, error));
        EXPECT_TRUE(std::string(reference.begin(), reference.end()) == readBytes(dir_.Native("bytes.jpg")));
    }
}

TEST_F(TilePyramidTest, RebuildGivesBackTheImagesInTheirOwnFormats) {
    imgImage_C smooth;
    ASSERT_TRUE(smooth.Create(1000, 700));
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1000; ++x)
            smooth.SetPixel(x, y, imgRgb_S{uint8_t(x / 4), uint8_t(y / 3), uint8_t((x + y) / 7)});
    addImage("Harbour.jpg", smooth, imgFormat_E::Jpeg);
    addImage("map.bmp", smooth, imgFormat_E::Bmp);
    const imgImage_C original = loadOrEmpty(image("Harbour.jpg"));
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{}, error_));
    fs::remove_all(dir_.Native("image"));

    std::u16string error;
    ASSERT_TRUE(RebuildImagesFromTiles(project(), prjTileOptions_S{}, error)) << std::string(error.begin(), error.end());
    EXPECT_EQ(imgFormat_E::Jpeg, imgSniffFile(u16(image("Harbour.jpg"))));
    EXPECT_EQ(imgFormat_E::Bmp, imgSniffFile(u16(image("map.bmp"))));
    EXPECT_EQ((std::set<std::string>{"Harbour.jpg", "map.bmp"}), filesIn(dir_.Native("image")));
    for (const char* name : {"Harbour.jpg", "map.bmp"}) {
        const imgImage_C back = loadOrEmpty(image(name));
        EXPECT_EQ(1000, back.Width()) << name;
        EXPECT_EQ(700, back.Height()) << name;
        EXPECT_GT(psnr(original, back), 35) << name;
    }
}

TEST_F(TilePyramidTest, MissingOrBrokenTileLeavesItsAreaWhite) {
    addImage("m.png", testPicture(500, 300), imgFormat_E::Png);
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{}, error_));
    fs::remove(grid("m.png") + "/image_2.jpg");                         // (240, 0) .. (480, 240)
    std::ofstream(grid("m.png") + "/image_6.jpg", std::ios::trunc) << "garbage";  // (480, 240) .. (500, 300)
    // (0, 240) .. (240, 300): a tiny JPEG whose header claims 16000 x 16000, which would cost
    // 768 MB and seconds of decoding per tile; a tile is never larger than 240 x 240.
    std::vector<uint8_t> bomb;
    std::u16string error;
    ASSERT_TRUE(imgEncodeMemory(testPicture(16, 16).View(), imgFormat_E::Jpeg, bomb, error));
    const size_t sof = std::string(bomb.begin(), bomb.end()).find("\xFF\xC0");
    ASSERT_NE(std::string::npos, sof);
    for (size_t i : {sof + 5, sof + 7}) bomb[i] = 0x3E, bomb[i + 1] = 0x80;
    std::ofstream(grid("m.png") + "/image_4.jpg", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bomb.data()), std::streamsize(bomb.size()));
    int w = 0, h = 0;
    ASSERT_EQ(prjTileResult_E::Done, prjRebuildImageFromTiles(u16(grid("m.png")), u16(image("m.png")), imgFormat_E::Png,
                                                             prjTileOptions_S{}, w, h, error));
    // The rebuild decodes a tile within a tile's bound, where the bomb is refused by its header:
    // not one row of it is made.
    {
        int rows = 0;
        imgImage_C piece;
        std::u16string why;
        EXPECT_FALSE(imgDecodeMemory(bomb.data(), bomb.size(), piece, why, [&rows](int done) {
                                         rows = done;
                                         return true;
                                     },
                                     int64_t(240) * 240));
        EXPECT_EQ(0, rows);
        EXPECT_NE(std::u16string::npos, why.find(u"picture size out of range"));
    }
    const imgImage_C back = loadOrEmpty(image("m.png"));
    ASSERT_EQ(500, back.Width());
    const imgRgb_S white{255, 255, 255};
    for (const auto& [x, y] : {std::pair{240, 0}, std::pair{479, 239}, std::pair{480, 240}, std::pair{499, 299},
                               std::pair{0, 240}, std::pair{239, 299}})
        EXPECT_EQ(white, back.GetPixel(x, y)) << x << "," << y;
    EXPECT_NE(white, back.GetPixel(10, 10));
    EXPECT_NE(white, back.GetPixel(480, 10));
}

TEST_F(TilePyramidTest, HostileIndexFilesSkipTheirFolderAtTheIndex) {
    addImage("good.png", testPicture(300, 200), imgFormat_E::Png);
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{}, error_));
    const std::pair<const char*, std::string> bad[] = {
        {"v2.png", "2\r\n3 1 240 300 200"},
        {"zero.png", "1\r\n3 1 240 0 200"},
        {"negative.png", "1\r\n3 1 240 300 -200"},
        {"huge.png", "1\r\n3 1 240 65500 65500"},
        {"truncated.png", "1\r\n3 1 240"},
        {"tilesize1.png", "1\r\n3 1 1 3000 3000"},  // 9 million tiles to look for: no writer makes it
        {"noindex.png", ""},
    };
    for (const auto& [name, text] : bad) {
        fs::create_directories(grid(name));
        fs::copy_file(grid("good.png") + "/image_1.jpg", grid(name) + "/image_1.jpg");
        if (*name != 'n') std::ofstream(grid(name) + "/index", std::ios::binary) << text;
    }
    fs::remove_all(dir_.Native("image"));
    std::u16string error;
    ASSERT_TRUE(RebuildImagesFromTiles(project(), prjTileOptions_S{}, error));
    // Only the good folder becomes an image.
    EXPECT_EQ((std::set<std::string>{"good.png"}), filesIn(dir_.Native("image")));
    // Each bad folder is given up at its index, before a tile is looked for or an image made
    // (the tile size 1 would have 9 million tiles to look for).
    for (const auto& [name, text] : bad) {
        SCOPED_TRACE(name);
        int w = 0, h = 0;
        std::u16string why;
        EXPECT_EQ(prjTileResult_E::Skipped, prjRebuildImageFromTiles(u16(grid(name)), u16(image(name)), imgFormat_E::Png,
                                                                     prjTileOptions_S{}, w, h, why));
        EXPECT_NE(std::u16string::npos, why.find(u"Cannot read tile index")) << std::string(why.begin(), why.end());
    }
}

TEST_F(TilePyramidTest, FailedWriteRemovesTheGridAndNamesTheFile) {
    addImage("a.jpg", testPicture(700, 500), imgFormat_E::Jpeg);
    std::u16string error;
    {
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view path) {
            return op == vuFileOp_E::Open && path.ends_with(u"/image_5.jpg");
        });
        EXPECT_FALSE(ExportTilePyramid(project(), prjTileOptions_S{3, nullptr}, error));
    }
    EXPECT_NE(std::u16string::npos, error.find(u"image_5.jpg"));
    EXPECT_FALSE(fs::exists(dir_.Native("imagegrid")));

    // The rebuild replaces an image only once the new file is whole.
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{}, error_));
    const std::string before = readBytes(image("a.jpg"));
    {
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Rename; });
        error.clear();
        EXPECT_FALSE(RebuildImagesFromTiles(project(), prjTileOptions_S{}, error));
    }
    EXPECT_NE(std::u16string::npos, error.find(u"a.jpg")) << std::string(error.begin(), error.end());
    EXPECT_EQ(before, readBytes(image("a.jpg")));
    EXPECT_EQ((std::set<std::string>{"a.jpg"}), filesIn(dir_.Native("image")));
}

// Every folder the export or the rebuild cannot make or clear fails the call with a text that
// names it; none of these may fail silently or with an older text.
TEST_F(TilePyramidTest, FolderFailuresNameTheFolder) {
    addImage("a.jpg", testPicture(300, 200), imgFormat_E::Jpeg);
    struct row { vuFileOp_E op; const char16_t* pathEnd; bool rebuild; const char16_t* named; const char* why; };
    const row rows[] = {
        {vuFileOp_E::Remove, u"/imagegrid/a.jpg/index", false, u"index", "the old grid cannot be deleted"},
        {vuFileOp_E::MakeFolder, u"/imagegrid", false, u"imagegrid", "the grid folder cannot be made"},
        {vuFileOp_E::MakeFolder, u"/imagegrid/a.jpg", false, u"a.jpg", "an image's tile folder cannot be made"},
        {vuFileOp_E::MakeFolder, u"/image", true, u"image", "the image folder cannot be made"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{}, error_)) << std::string(error_.begin(), error_.end());
        if (r.rebuild) fs::remove_all(dir_.Native("image"));
        std::u16string error;
        {
            vuScopedFileFault_C fault([&r](vuFileOp_E op, std::u16string_view path) {
                return op == r.op && path.ends_with(r.pathEnd);
            });
            EXPECT_FALSE(r.rebuild ? RebuildImagesFromTiles(project(), prjTileOptions_S{}, error)
                                   : ExportTilePyramid(project(), prjTileOptions_S{}, error));
        }
        EXPECT_NE(std::u16string::npos, error.find(r.named)) << std::string(error.begin(), error.end());
        if (r.rebuild) {
            fs::create_directories(dir_.Native("image"));
            addImage("a.jpg", testPicture(300, 200), imgFormat_E::Jpeg);
        }
    }
}

// A rebuilt image whose write fails leaves nothing in place: no image, no hidden sibling.
TEST_F(TilePyramidTest, FailedWriteOfARebuiltImageLeavesNothingInPlace) {
    addImage("a.jpg", testPicture(700, 500), imgFormat_E::Jpeg);
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{}, error_));
    fs::remove(image("a.jpg"));
    std::u16string error;
    {
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view path) {
            return op == vuFileOp_E::Write && path.ends_with(u"image/a.jpg");
        });
        EXPECT_FALSE(RebuildImagesFromTiles(project(), prjTileOptions_S{}, error));
    }
    EXPECT_NE(std::u16string::npos, error.find(u"a.jpg"));
    EXPECT_TRUE(filesIn(dir_.Native("image")).empty());
}

TEST_F(TilePyramidTest, ProgressReachesTheEndAndCancelLeavesNothing) {
    addImage("a.jpg", testPicture(1500, 1200), imgFormat_E::Jpeg);
    addImage("b.jpg", testPicture(400, 400), imgFormat_E::Jpeg);
    int reports = 0;
    vuProgress_C progress([&](const vuProgress_C&) { ++reports; });
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{0, &progress}, error_));
    EXPECT_EQ(progress.Total(), progress.Done());
    EXPECT_GT(progress.Total(), 0);
    EXPECT_GT(reports, 1);

    vuProgress_C cancelling([](const vuProgress_C& p) {
        if (p.Done() > 0) const_cast<vuProgress_C&>(p).Cancel();
    });
    std::u16string error;
    EXPECT_FALSE(ExportTilePyramid(project(), prjTileOptions_S{1, &cancelling}, error));
    EXPECT_NE(std::u16string::npos, error.find(u"cancelled"));
    EXPECT_FALSE(fs::exists(dir_.Native("imagegrid")));
}

// A rebuild that must not make pixels up (a project's missing map picture) needs every level-0
// tile: a folder with only its index (which gave an all-white picture of the index's size, 776
// MB for 16384 x 16384), a missing tile, a tile that is no picture or a named pipe in a tile's
// place (its open used to wait for a writer for good) gives Skipped, a text that names what
// is missing, and no file.
TEST_F(TilePyramidTest, ARebuildThatNeedsEveryTileWritesNothingWithoutThem) {
    addImage("m.jpg", testPicture(500, 300), imgFormat_E::Jpeg);
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{}, error_));
    const std::string folder = grid("m.jpg");  // 3 x 2 tiles of level 0
    const auto brokenCopy = [&](const std::string& name, const std::function<void(const std::string&)>& breakIt) {
        fs::copy(folder, grid(name));
        breakIt(grid(name));
        return grid(name);
    };
    struct case_S {
        std::string folder;
        const char* expected;  // in the error text
        const char* why;
    };
    const case_S cases[] = {
        {brokenCopy("index-only.jpg",
                    [](const std::string& f) {
                        for (const auto& e : fs::directory_iterator(f))
                            if (e.path().filename() != "index") fs::remove(e.path());
                    }),
         "6 of its 6 tiles are missing (the first is \"image_1.jpg\"", "only the index"},
        {brokenCopy("one-missing.jpg", [](const std::string& f) { fs::remove(f + "/image_5.jpg"); }),
         "1 of its 6 tiles are missing (the first is \"image_5.jpg\"", "one tile missing"},
        {brokenCopy("garbage.jpg",
                    [](const std::string& f) { std::ofstream(f + "/image_2.jpg", std::ios::trunc) << "garbage"; }),
         "tile 2 cannot be read as a picture", "a tile that is no picture"},
        {brokenCopy("pipe.jpg",
                    [](const std::string& f) {
                        fs::remove(f + "/image_4.jpg");
                        ASSERT_EQ(0, ::mkfifo((f + "/image_4.jpg").c_str(), 0600));
                    }),
         "tile 4 cannot be read as a picture", "a named pipe in a tile's place"},
    };
    for (const case_S& c : cases) {
        for (int threads : {1, 3}) {
            SCOPED_TRACE(::testing::Message() << c.why << ", " << threads << " threads");
            prjTileOptions_S options{threads, nullptr};
            options.needEveryTile = true;
            int w = 0, h = 0;
            std::u16string error;
            EXPECT_EQ(prjTileResult_E::Skipped, prjRebuildImageFromTiles(u16(c.folder), u16(dir_.Native("out.jpg")),
                                                                         imgFormat_E::Jpeg, options, w, h, error));
            const std::string text = vuUtf16ToUtf8(error);
            EXPECT_NE(std::string::npos, text.find(c.expected)) << text;
            EXPECT_NE(std::string::npos, text.find("out.jpg")) << text;
            EXPECT_FALSE(fs::exists(dir_.Native("out.jpg")));
        }
    }
    prjTileOptions_S options;
    options.needEveryTile = true;
    int w = 0, h = 0;
    std::u16string error;
    EXPECT_EQ(prjTileResult_E::Done, prjRebuildImageFromTiles(u16(folder), u16(dir_.Native("out.jpg")), imgFormat_E::Jpeg,
                                                             options, w, h, error))
        << vuUtf16ToUtf8(error);
}

// A cancel reaches the tiles that wait for a worker: they are dropped, not decoded. The workers
// are held busy while the tiles are handed in, so that every tile still waits when the cancel
// comes; before, Finish waited for all of them to be decoded and only then said "cancelled".
TEST_F(TilePyramidTest, ACancelDropsTheTilesThatWaitForAWorker) {
    addImage("m.jpg", testPicture(1200, 960), imgFormat_E::Jpeg);
    ASSERT_TRUE(ExportTilePyramid(project(), prjTileOptions_S{}, error_));
    prjTileIndex_S index;
    ASSERT_TRUE(prjReadTileIndex(u16(grid("m.jpg")), index, error_));
    const int tiles = 5 * 4;
    vuWorkPool_C pool(2);
    std::mutex lock;
    std::condition_variable changed;
    bool release = false;
    int busy = 0;
    for (int k = 0; k < pool.Workers(); ++k) {
        pool.Submit([&](int) {
            std::unique_lock<std::mutex> g(lock);
            ++busy;
            changed.notify_all();
            changed.wait(g, [&] { return release; });
        });
    }
    {
        std::unique_lock<std::mutex> g(lock);
        changed.wait(g, [&] { return busy == pool.Workers(); });
    }
    prjTileRebuild_C rebuild(index, pool);
    ASSERT_TRUE(rebuild.Begin(u16(dir_.Native("out.jpg")), error_));
    for (int n = 1; n <= tiles; ++n)
        rebuild.AddTileFile(n, u16(grid("m.jpg") + "/image_" + std::to_string(n) + ".jpg"));
    // The cancel comes in through Finish's progress; the workers are let go once it has begun.
    vuProgress_C progress([&](const vuProgress_C&) {
        std::lock_guard<std::mutex> g(lock);
        release = true;
        changed.notify_all();
    });
    progress.Cancel();
    std::u16string error;
    EXPECT_EQ(prjTileResult_E::Cancelled, rebuild.Finish(u16(dir_.Native("out.jpg")), imgFormat_E::Jpeg, &progress, error));
    EXPECT_EQ(0, rebuild.TilesDecoded()) << "of " << tiles << " tiles waiting";
    EXPECT_FALSE(fs::exists(dir_.Native("out.jpg")));
}

}  // namespace
