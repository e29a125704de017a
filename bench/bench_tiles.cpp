// ravlet-bench tiles IMAGE OUTDIR: cuts the pyramid of one map image into OUTDIR/<file name>/
// as export does. ravlet-bench rebuild TILEDIR OUTFILE: rebuilds the full image from one tile
// folder as import does, in the format of OUTFILE's extension.
#include <cstdio>

#include "base/imaging/imgFormat.h"
#include "base/vusys/vuText.h"
#include "base/files/FolderUtil.h"
#include "base/tiles/TilePyramid.h"
#include "bench/benchCommand.h"

namespace {

// Writes one UTF-16 message to stderr as UTF-8, one message a line.
void printError(const std::u16string& error) { std::fprintf(stderr, "%s\n", vuUtf16ToUtf8(error).c_str()); }

// Returns 2 for a wrong argument count, 1 when the output folder or the cut fails, and 0 after the
// result line.
int runTiles(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ravlet-bench tiles IMAGE OUTDIR\n");
        return 2;
    }
    const std::u16string image = vuUtf8ToUtf16(args[0]);
    const FilePathParts_S parts = SplitFilePath(image);
    const vuWString_C outDir = SetFinalSlash(vuUtf8ToUtf16(args[1]), true);
    std::u16string why;
    if (!CreateFolderIfMissing(outDir, why)) {
        printError(why);
        return 1;
    }
    // The tiles go into a folder named after the image's file name: for IMAGE "maps/harbour.jpg"
    // that is "harbour.jpg" inside OUTDIR.
    const vuWString_C folder = JoinPath(outDir, std::u16string(parts.title) + std::u16string(parts.ext), false);
    // Export starts from an empty grid folder; so does each run here.
    if (GetFolderContent(folder) != 0 && !DeleteFolder(folder, why)) {
        printError(why);
        return 1;
    }
    prjTileCutStats_S stats;
    std::u16string error;
    // The timer starts only after the folder is prepared, so seconds covers just the pyramid cut.
    const benchTimer_C timer;
    const prjTileResult_E result = prjCutTilePyramid(image, folder, prjTileOptions_S{}, stats, error);
    const double seconds = timer.Seconds();
    if (result != prjTileResult_E::Done) {
        // A failed cut that leaves no message is reported as an image that cannot be decoded.
        printError(error.empty() ? u"the image cannot be decoded" : error);
        return 1;
    }
    std::printf("result: levels=%d tiles=%d seconds=%.3f\n", stats.levels, stats.tiles, seconds);
    return 0;
}

// Returns 2 for a wrong argument count, 1 when nothing is rebuilt, and 0 after printing the image
// size.
int runRebuild(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ravlet-bench rebuild TILEDIR OUTFILE\n");
        return 2;
    }
    const std::u16string outFile = vuUtf8ToUtf16(args[1]);
    // The extension keeps its leading dot: "full.png" gives ".png", which is trimmed to "png"
    // before imgFormatFromExt; a name with no extension passes an empty view.
    std::u16string_view ext = SplitFilePath(outFile).ext;
    if (!ext.empty()) ext.remove_prefix(1);
    int width = 0, height = 0;
    std::u16string error;
    const benchTimer_C timer;
    const prjTileResult_E result = prjRebuildImageFromTiles(vuUtf8ToUtf16(args[0]), outFile, imgFormatFromExt(ext),
                                                            prjTileOptions_S{}, width, height, error);
    const double seconds = timer.Seconds();
    if (result != prjTileResult_E::Done) {
        printError(error.empty() ? u"nothing was rebuilt" : error);
        return 1;
    }
    std::printf("result: width=%d height=%d seconds=%.3f\n", width, height, seconds);
    return 0;
}

}  // namespace

// Each registration ties a runner to its command word and to the usage text shown for it.
RAVLET_BENCH_COMMAND(tiles, "tiles", "IMAGE OUTDIR", runTiles);
RAVLET_BENCH_COMMAND(rebuild, "rebuild", "TILEDIR OUTFILE", runRebuild);
