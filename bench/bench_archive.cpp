// ravlet-bench export WORKSPACE NAME ARCHIVE: exports project NAME of WORKSPACE to ARCHIVE.
// ravlet-bench import WORKSPACE ARCHIVE: imports ARCHIVE into WORKSPACE; the replace question is
// answered No, so an existing name gets a new one. The program folder (working copies and
// staging) is $RAVLET_PROGRAM_DIR, or a temporary folder removed afterwards.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/vusys/vuText.h"
#include "base/archive/ArchiveExtract.h"
#include "base/files/FolderUtil.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/workspace/ProjectArchive.h"
#include "bench/benchCommand.h"

namespace {

void printError(const std::u16string& error) { std::fprintf(stderr, "%s\n", vuUtf16ToUtf8(error).c_str()); }

// The program folder for one run; a temporary one is deleted at the end.
class programFolder_C {
public:
    programFolder_C() {
        const char* given = std::getenv("RAVLET_PROGRAM_DIR");
        if (given && *given) {
            path_ = given;
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "ravlet-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            path_ = pattern;
            temporary_ = true;
        }
    }
    ~programFolder_C() {
        std::u16string ignored;
        if (temporary_) DeleteFolder(vuUtf8ToUtf16(path_), ignored);
    }
    std::u16string Folder() const { return vuUtf8ToUtf16(path_ + "/"); }
    bool IsSet() const { return !path_.empty(); }

private:
    std::string path_;
    bool temporary_ = false;
};

bool setUp(PrjWorkspaceMgr_C& mgr, const programFolder_C& program, const std::string& workspace) {
    if (!program.IsSet()) {
        printError(u"No program folder can be made.");
        return false;
    }
    mgr.Init(program.Folder());
    if (const PrjErr err = mgr.SetWorkspace(vuUtf8ToUtf16(workspace)); err != prjErrOk) {
        printError(prjErrMessage(err, vuUtf8ToUtf16(workspace)).Str());
        return false;
    }
    return true;
}

int runExport(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ravlet-bench export WORKSPACE NAME ARCHIVE\n");
        return 2;
    }
    const programFolder_C program;
    PrjWorkspaceMgr_C mgr;
    if (!setUp(mgr, program, args[0])) return 1;
    const std::u16string archive = vuUtf8ToUtf16(args[2]);
    std::u16string why;
    const benchTimer_C timer;
    const PrjErr err = ExportPrj(mgr, vuUtf8ToUtf16(args[1]), archive, nullptr, why);
    const double seconds = timer.Seconds();
    if (err != prjErrOk) {
        printError(why.empty() ? prjErrMessage(err, archive).Str() : why);
        return 1;
    }
    ArchiveListing_S listing;
    ListArchive(archive, listing, why);
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(args[2], ec);
    std::printf("result: entries=%zu bytes=%llu seconds=%.3f\n", listing.entries.size(),
                static_cast<unsigned long long>(ec ? 0 : bytes), seconds);
    return 0;
}

int runImport(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ravlet-bench import WORKSPACE ARCHIVE\n");
        return 2;
    }
    const programFolder_C program;
    PrjWorkspaceMgr_C mgr;  // no prompts: the replace question gets its default, No
    if (!setUp(mgr, program, args[0])) return 1;
    const std::u16string archive = vuUtf8ToUtf16(args[1]);
    std::u16string why;
    PrjErr err = prjErrOk;
    const benchTimer_C timer;
    const vuWString_C name = ImportPrj(mgr, archive, err, nullptr, why);
    const double seconds = timer.Seconds();
    if (err != prjErrOk) {
        printError(why.empty() ? prjErrMessage(err, archive).Str() : why);
        return 1;
    }
    std::printf("result: project=%s seconds=%.3f\n", vuUtf16ToUtf8(name).c_str(), seconds);
    return 0;
}

}  // namespace

RAVLET_BENCH_COMMAND(exportPrj, "export", "WORKSPACE NAME ARCHIVE", runExport);
RAVLET_BENCH_COMMAND(importPrj, "import", "WORKSPACE ARCHIVE", runImport);
