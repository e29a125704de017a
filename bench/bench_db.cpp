// db-open DIR: opens the project database "bwuser.poi" of the project folder DIR and loads
// every table, as opening a project does; only the open is timed.
#include <cstdio>
#include <string>
#include <vector>

#include "base/projectdb/kwnDB.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "bench/benchCommand.h"

namespace {

int runDbOpen(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: ravlet-bench db-open DIR\n");
        return 2;
    }
    std::u16string path = vuUtf8ToUtf16(args[0]);
    if (path.empty() || path.back() != u'/') path += u'/';
    path += u"bwuser.poi";
    // Opening a missing file would create an empty project database; a measurement wants
    // an existing one.
    if (!vuFileExists(path)) {
        std::fprintf(stderr, "db-open: no project database \"%s\"\n", vuUtf16ToUtf8(path).c_str());
        return 1;
    }
    kwnDB_S db;
    const benchTimer_C timer;
    const bool opened = kwnOpenDB(&db, path.c_str());
    const double seconds = timer.Seconds();
    if (!opened) {
        const std::string why = vuUtf16ToUtf8(db.lastError.Str());
        std::fprintf(stderr, "db-open: cannot open \"%s\"%s%s\n", vuUtf16ToUtf8(path).c_str(), why.empty() ? "" : ": ",
                     why.c_str());
        return 1;
    }
    long objects = 0;
    long pois = 0;
    for (int type = kwnObjTypeD; type <= kwnObjPropText; ++type) {
        const kwnTable_S* table = kwnGetTable(db.schema, static_cast<uint8_t>(type));
        if (!table) continue;
        const long live = table->highestId - table->freedCount;
        objects += live;
        if (type == kwnObjPOI) pois = live;
    }
    kwnCloseDB(&db);
    std::printf("result: objects=%ld pois=%ld seconds=%.3f\n", objects, pois, seconds);
    return 0;
}

}  // namespace

RAVLET_BENCH_COMMAND(dbOpen, "db-open", "DIR", runDbOpen);
