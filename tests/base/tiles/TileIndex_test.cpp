/*
 * Checks the tile index the export writes and the rebuild reads: a version line, then the next
 * free tile number, level count, tile size, width and height. Format and parse must round-trip.
 * The parser takes the line-end and blank variants listed here, and refuses any value that no
 * writer makes while leaving its output untouched. The tests also check the level plan and
 * thumbnail size those index values come from.
 */
#include "base/tiles/TileIndex.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "base/vusys/vuText.h"
#include "tests/base/imaging/imgTestPictures.h"

// gtest prints a failing prjTileIndex_S with this, fields in the same order as the index line.
void PrintTo(const prjTileIndex_S& i, std::ostream* os) {
    *os << "{" << i.nextTile << " " << i.levels << " " << i.tileSize << " " << i.width << " " << i.height << "}";
}

namespace {

TEST(TileIndex, WriterGivesTheExactBytesAndTheParserReadsThemBack) {
    // 2000 x 1500 cuts into levels of 9x7, 5x4 and 3x2 tiles of 240, so 63 + 20 + 6 = 89 tiles,
    // numbered from 1, and the next tile is 90.
    const prjTileIndex_S index{90, 3, 240, 2000, 1500};
    // The writer puts CRLF after the version and no line end after the last number.
    EXPECT_EQ(std::string("1\r\n90 3 240 2000 1500"), prjFormatTileIndex(index));
    prjTileIndex_S back;
    std::u16string error;
    ASSERT_TRUE(prjParseTileIndex(prjFormatTileIndex(index), back, error));
    EXPECT_EQ(index, back);

    testFolder_C folder;
    ASSERT_TRUE(prjWriteTileIndex(folder.Path(), index, error));
    ASSERT_TRUE(prjReadTileIndex(folder.Path(), back, error));
    EXPECT_EQ(index, back);
}

TEST(TileIndex, ParserAcceptsWhatOlderWritersVaryIn) {
    const struct {
        const char* text;
        prjTileIndex_S expected;
    } cases[] = {
        {"1\n3 1 240 300 200", {3, 1, 240, 300, 200}},                  // line feed only
        {"1\r\n2 1 240 100 80\r\n", {2, 1, 240, 100, 80}},              // final line end
        {"  1\r\n\r\n43\t1 240 10000 1 extra", {43, 1, 240, 10000, 1}},  // blanks; tail ignored
        {"1\r\n274 35 240 65500 1", {274, 35, 240, 65500, 1}},          // viewer caps 35 levels itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prjTileIndex_S out;
        std::u16string error;
        // The error text is narrowed unit by unit, which reads right for the ASCII texts the
        // parser gives.
        ASSERT_TRUE(prjParseTileIndex(c.text, out, error)) << std::string(error.begin(), error.end());
        EXPECT_EQ(c.expected, out);
    }
}

TEST(TileIndex, HostileFilesAreRefusedWithTheFieldNamed) {
    const struct {
        std::string text;
        const char16_t* field;
    } cases[] = {
        {"2\r\n90 3 240 2000 1500", u"version"},
        {"", u"version"},
        {"1\r\n90 3 240 0 1500", u"width"},
        {"1\r\n90 3 240 2000 -1500", u"height"},
        {"1\r\n90 3 240 70000 1500", u"width"},
        {"1\r\n90 3 240 65500 65500", u"pixels"},   // each side fine, the product is not
        {"1\r\n90 3 0 2000 1500", u"tile size"},
        {"1\r\n90 3 4097 2000 1500", u"tile size"},
        {"1\r\n2 1 1 65500 4096", u"tile size"},      // one-pixel tiles: 268 million of them
        {"1\r\n90 3 480 2000 1500", u"tile size"},    // no writer cuts other tiles than 240
        {"1\r\n91 3 240 2000 1500", u"next tile number"},  // the count disagrees with the levels
        {"1\r\n90 2 240 2000 1500", u"next tile number"},
        {"1\r\n90 -3 240 2000 1500", u"level count"},
        {"1\r\n0 3 240 2000 1500", u"next tile number"},
        {"1\r\n90 3 240 2000", u"height"},          // truncated
        {"1\r\n90 3 240 2000 15x0", u"height"},
        {"1\r\n99999999999999999999 3 240 2000 1500", u"next tile number"},
        {"1\r\n90 3 240 2000 1500" + std::string(5000, ' '), u"bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Filling with 7s shows whether a refused parse wrote any field before it failed.
        prjTileIndex_S out{7, 7, 7, 7, 7};
        std::u16string error;
        EXPECT_FALSE(prjParseTileIndex(c.text, out, error));
        // Each refusal must name the field at fault, so a user can tell which value broke the
        // file.
        EXPECT_NE(std::u16string::npos, error.find(c.field)) << std::string(error.begin(), error.end());
        EXPECT_EQ((prjTileIndex_S{7, 7, 7, 7, 7}), out) << "a refused file changes nothing";
    }
}

// An index found by fuzzing the handheld's viewer: one level of one-pixel tiles over 65500 x
// 4096 pixels. No writer makes it, and a view fitted to it would ask for 268 million tiles.
TEST(TileIndex, AnIndexNoWriterMakesIsRefused) {
    prjTileIndex_S out{7, 7, 7, 7, 7};
    std::u16string error;
    // The file's 65500 x 4096 at tile size 1 passes every size limit and is caught only by the
    // tile-size rule, whose text gives both sizes.
    EXPECT_FALSE(prjReadTileIndex(vuUtf8ToUtf16(std::string(RAVLET_TEST_DATA_DIR) + "/tiles/hostile-index"), out, error));
    EXPECT_NE(std::u16string::npos, error.find(u"tile size 1 (expected 240)")) << std::string(error.begin(), error.end());
    EXPECT_EQ((prjTileIndex_S{7, 7, 7, 7, 7}), out);
}

TEST(TileIndex, ReadingNamesTheFile) {
    testFolder_C folder;
    prjTileIndex_S out;
    std::u16string error;
    EXPECT_FALSE(prjReadTileIndex(folder.Path(), out, error));
    // A missing index fails with the full file path in the text, not just the folder.
    EXPECT_NE(std::u16string::npos, error.find(folder.File("index")));
    std::ofstream(folder.Native("index"), std::ios::binary) << "1\r\n90 3 240 2000 0";
    EXPECT_FALSE(prjReadTileIndex(folder.Path(), out, error));
    // Reading a file goes through the same checks as parsing, and the error gives the bad value.
    EXPECT_NE(std::u16string::npos, error.find(u"height 0"));
    // A named pipe by the name is refused at once: its open used to wait for a writer for good.
    std::filesystem::remove(folder.Native("index"));
    // A FIFO named index would block an open with no writer, so the read must look at the file
    // type first.
    ASSERT_EQ(0, ::mkfifo(folder.Native("index").c_str(), 0600));
    EXPECT_FALSE(prjReadTileIndex(folder.Path(), out, error));
    EXPECT_NE(std::u16string::npos, error.find(u"not a regular file"));
}

TEST(TileIndex, ExportLevelsHalveUntilTooSmall) {
    const struct {
        int w, h;
        std::vector<std::array<int, 5>> levels;  // width, height, columns, rows, first tile
    } cases[] = {
        {2000, 1500, {{2000, 1500, 9, 7, 1}, {1000, 750, 5, 4, 64}, {500, 375, 3, 2, 84}}},
        {800, 400, {{800, 400, 4, 2, 1}}},      // 400 x 200 = 80000 < 160000
        {800, 401, {{800, 401, 4, 2, 1}}},
        {800, 800, {{800, 800, 4, 4, 1}, {400, 400, 2, 2, 17}}},  // 400 x 400 = 160000 is enough
        {481, 481, {{481, 481, 3, 3, 1}}},
        {10000, 1, {{10000, 1, 42, 1, 1}}},
        {1, 1, {{1, 1, 1, 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        // Each level halves the last until the next half would fall below 160000 pixels. For 2000
        // x 1500, level 0 uses tiles 1..63, so level 1 starts at 64 and level 2 at 64 + 20 = 84.
        const std::vector<prjTileLevel_S> levels = prjExportLevels(c.w, c.h);
        ASSERT_EQ(c.levels.size(), levels.size());
        for (size_t k = 0; k < levels.size(); ++k) {
            EXPECT_EQ(c.levels[k][0], levels[k].width);
            EXPECT_EQ(c.levels[k][1], levels[k].height);
            EXPECT_EQ(c.levels[k][2], levels[k].columns);
            EXPECT_EQ(c.levels[k][3], levels[k].rows);
            EXPECT_EQ(c.levels[k][4], levels[k].firstTile);
        }
    }
}

TEST(TileIndex, ThumbnailKeepsTheLongerSideAt240AndNeverEnlarges) {
    const struct {
        int w, h, tw, th;
    } cases[] = {
        {500, 375, 240, 180}, {300, 200, 240, 160}, {200, 300, 160, 240}, {100, 80, 100, 80},
        {481, 481, 240, 240}, {10000, 1, 240, 1},   {1, 10000, 1, 240},   {240, 240, 240, 240},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        // The longer side becomes 240, unless it is already shorter. The other side scales with
        // it, so 500 x 375 gives 375 * 240 / 500 = 180, and a 1-pixel side stays 1.
        prjThumbnailSize(c.w, c.h, w, h);
        EXPECT_EQ(c.tw, w) << c.w << "x" << c.h;
        EXPECT_EQ(c.th, h) << c.w << "x" << c.h;
    }
}

}  // namespace
