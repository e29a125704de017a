// The POI page environment of the page benchmarks: pictures, attachments and the style sheet
// in one folder, the project database given.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/common/logic/poipage/POIHtmlBuilder.h"
#include "app/common/logic/poipage/POIPictureWidth.h"
#include "base/projectdb/kwnDB.h"
#include "base/vusys/vuText.h"

// A scratch folder under /tmp holding a new project database ("bwuser.poi"); the database
// closes and the folder goes with the object.
class benchScratchProject_C {
public:
    // False (the reason on standard error under command's name): no folder or no database.
    bool Open(const char* command) {
        char pattern[] = "/tmp/ravlet-bench-page-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::fprintf(stderr, "%s: cannot make a scratch folder\n", command);
            return false;
        }
        dir = std::string(pattern) + "/";
        folder = vuUtf8ToUtf16(dir);
        open_ = kwnOpenDB(&db, (folder + u"bwuser.poi").c_str());
        if (!open_) std::fprintf(stderr, "%s: %s\n", command, vuUtf16ToUtf8(db.lastError).c_str());
        return open_;
    }
    ~benchScratchProject_C() {
        if (open_) kwnCloseDB(&db);
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    kwnDB_S db;
    std::string dir;         // ends with "/"
    std::u16string folder;   // the same

private:
    bool open_ = false;
};

class benchPageEnv_C : public POIPageEnv_V {
public:
    benchPageEnv_C(std::u16string folder, kwnDB_S* db) : folder_(std::move(folder)), db_(db) {}
    std::u16string ProgramFolder() const override { return programFolder_.empty() ? folder_ : programFolder_; }
    std::u16string AttachFilePath(std::u16string_view name) const override { return folder_ + std::u16string(name); }
    std::u16string IconPath(std::u16string_view) const override { return {}; }
    int PictureWidthPx(std::u16string_view path) override { return widths_.WidthPx(path); }
    kwnDB_S* ProjectDB() const override { return db_; }
    // Where the style sheet and the rating pictures are (default: the folder).
    void SetProgramFolder(std::u16string folder) { programFolder_ = std::move(folder); }

private:
    std::u16string folder_;
    std::u16string programFolder_;
    kwnDB_S* db_;
    POIPictureWidths_C widths_;
};
