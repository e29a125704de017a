// The POI page environment of the page benchmarks: pictures, attachments and the style sheet
// in one folder, the project database given.
#pragma once

#include <string>

#include "app/common/logic/poipage/POIHtmlBuilder.h"
#include "app/common/logic/poipage/POIPictureWidth.h"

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
