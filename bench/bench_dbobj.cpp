// Project database benchmarks, all through the project object and the object interface, as the
// programs call them:
//   db-create DIR --pois N [--types T] [--fields F] [--batch B]
//       a new project (header and database) in the empty or missing folder DIR; a type tree of
//       T types (one root type, the others its children), each with F text fields of its own;
//       one calibrated map; N POIs spread over the types in turn, each with a value for every
//       field of its type. Every object is written as it is made, one statement each; with
//       --batch B the POIs and their values are written B POIs to a transaction (a fast way to
//       fill a large project; the default 1 writes each object on its own, as the programs do).
//   db-open DIR
//       opens the project in DIR: header check, load of every table, global map.
//   db-search DIR TEXT
//       opens the project, then runs the POI name search for TEXT on all maps; only the search
//       is timed.
//   db-delete-map DIR
//       copies the project in DIR to a scratch folder, opens the copy and deletes its first
//       map that is not the global map, with all its POIs, their values and links; only the
//       deletion is timed. The copy is removed afterwards.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnSearch.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "base/files/FolderUtil.h"
#include "base/project/PrjDB.h"
#include "bench/benchCommand.h"

namespace {

constexpr int textFieldType = 1;  // a one-line text field

// A whole number from 1 to max, or -1.
long parseCount(const std::string& text, long max) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < 1 || v > max) return -1;
    return v;
}

std::string u8(const char16_t* text) { return text ? vuUtf16ToUtf8(text) : std::string(); }

// The log of a failed create or open, as one line.
int runDbCreate(const std::vector<std::string>& args) {
    const char* usage = "usage: ravlet-bench db-create DIR --pois N [--types T] [--fields F] [--batch B]\n";
    if (args.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    long pois = -1, types = 20, fields = 5, batch = 1;
    for (size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            std::fputs(usage, stderr);
            return 2;
        }
        long* target = args[i] == "--pois" ? &pois : args[i] == "--types" ? &types
                                                   : args[i] == "--fields" ? &fields
                                                   : args[i] == "--batch"  ? &batch : nullptr;
        if (!target || (*target = parseCount(args[i + 1], 10000000)) < 0) {
            std::fprintf(stderr, "db-create: bad option \"%s %s\"\n", args[i].c_str(), args[i + 1].c_str());
            return 2;
        }
    }
    if (pois < 0) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::u16string folder = vuUtf8ToUtf16(args[0]);
    const int content = GetFolderContent(folder);
    if (content == 2 || (content == 1 && (vuFileExists(JoinPath(folder, u"bwuser.bwx", false).Str()) ||
                                          vuFileExists(JoinPath(folder, u"bwuser.poi", false).Str())))) {
        std::fprintf(stderr, "db-create: \"%s\" is not an empty or missing folder\n", args[0].c_str());
        return 1;
    }
    std::u16string why;
    if (!CreateFolderIfMissing(folder, why)) {
        std::fprintf(stderr, "db-create: %s\n", u8(why.c_str()).c_str());
        return 1;
    }

    const benchTimer_C timer;
    PrjDB_C prj;
    kwnPrjDB_S* prjDB = prj.Create(folder.c_str());
    if (!prjDB) {
        benchReportProjectError("db-create", args[0], prj);
        return 1;
    }
    kwnDB_S* db = prjDB->db.get();
    auto fail = [&](const char* what) {
        std::fprintf(stderr, "db-create: cannot create %s: %s\n", what, u8(db->lastError.c_str()).c_str());
        return 1;
    };

    std::vector<kwnTypeRec_S*> typeList;
    std::vector<std::vector<kwnFieldDefRec_S*>> fieldLists;
    for (long t = 0; t < types; ++t) {
        const std::u16string name = vuFormat(u"Type %ld", t + 1);
        kwnTypeRec_S* type = kwnNewType(db, t == 0 ? nullptr : typeList.front(), name.c_str(), u"type.png");
        if (!type) return fail("a type");
        typeList.push_back(type);
        fieldLists.emplace_back();
        for (long f = 0; f < fields; ++f) {
            const std::u16string fieldName = vuFormat(u"Field %ld", f + 1);
            kwnFieldDefRec_S* field = kwnAddTypeField(db, fieldName.c_str(), type, textFieldType);
            if (!field) return fail("a field");
            fieldLists.back().push_back(field);
        }
    }

    kwnMapRec_S* map = kwnNewMap(db, u"Map", u"Map.jpg");
    if (!map) return fail("the map");
    constexpr int mapEdgePx = 10000;
    if (!kwnSetMapSize(map, {mapEdgePx, mapEdgePx})) return fail("the map size");
    kwnSetMapExtent(map, kwnMapExtent_S(120, 23, 120, 22, 121, 22, 121, 23));

    long values = 0;
    std::unique_ptr<kwnChange_C> group;
    for (long i = 0; i < pois; ++i) {
        if (batch > 1 && i % batch == 0) {
            if (group && !group->Commit()) return fail("a batch of POIs");
            group = std::make_unique<kwnChange_C>(db);
            if (!group->Begin()) return fail("a batch of POIs");
        }
        const size_t t = static_cast<size_t>(i % types);
        // Positions walk the map in a fixed pattern, so runs are repeatable.
        const int32_t x = static_cast<int32_t>((i * 7919) % mapEdgePx);
        const int32_t y = static_cast<int32_t>((i * 104729) % mapEdgePx);
        const std::u16string name = vuFormat(u"POI %ld", i + 1);
        kwnPoiRec_S* poi = kwnNewPoi(db, name.c_str(), typeList[t], map, {x, y},
                                     {120.0 + x / double(mapEdgePx), 23.0 - y / double(mapEdgePx)});
        if (!poi) return fail("a POI");
        for (kwnFieldDefRec_S* field : fieldLists[t]) {
            const std::u16string text = vuFormat(u"Value %ld of %ld", values % 1000, i + 1);
            if (!kwnNewValue(db, poi, field, text.c_str())) return fail("a value");
            ++values;
        }
    }
    if (group && !group->Commit()) return fail("a batch of POIs");
    if (!kwnDBFlushCounters(db)) return fail("the counters");
    const double seconds = timer.Seconds();
    std::printf("result: pois=%ld values=%ld seconds=%.3f\n", pois, values, seconds);
    return 0;
}

int runDbOpen(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: ravlet-bench db-open DIR\n");
        return 2;
    }
    PrjDB_C prj;
    const benchTimer_C timer;
    kwnPrjDB_S* prjDB = benchOpenProject("db-open", args[0], prj);
    const double seconds = timer.Seconds();
    if (!prjDB) return 1;
    long objects = 0;
    long pois = 0;
    for (int type = kwnObjTypeD; type <= kwnObjPropText; ++type) {
        const kwnTable_S* table = kwnGetTable(prjDB->db->schema, static_cast<uint8_t>(type));
        if (!table) continue;
        const long live = table->highestId - table->freedCount;
        objects += live;
        if (type == kwnObjPOI) pois = live;
    }
    std::printf("result: objects=%ld pois=%ld seconds=%.3f\n", objects, pois, seconds);
    return 0;
}

int runDbSearch(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ravlet-bench db-search DIR TEXT\n");
        return 2;
    }
    PrjDB_C prj;
    kwnPrjDB_S* prjDB = benchOpenProject("db-search", args[0], prj);
    if (!prjDB) return 1;
    const std::u16string text = vuUtf8ToUtf16(args[1]);
    kwnObjFilter_S filter;
    filter.Set(kwnObjPOI, true);
    kwnObjList_S found;
    const benchTimer_C timer;
    const int count = kwnSearchMapObjs(nullptr, prjDB, text.c_str(), {}, filter, &found);
    const double seconds = timer.Seconds();
    std::printf("result: found=%d seconds=%.3f\n", count, seconds);
    return 0;
}

int runDbDeleteMap(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: ravlet-bench db-delete-map DIR\n");
        return 2;
    }
    const std::u16string from = vuUtf8ToUtf16(args[0]);
    char scratchName[] = "/tmp/ravlet-bench-delete-XXXXXX";
    if (!mkdtemp(scratchName)) {
        std::fprintf(stderr, "db-delete-map: cannot make a scratch folder\n");
        return 1;
    }
    const std::string scratch = scratchName;
    const std::u16string to = vuUtf8ToUtf16(scratch);
    std::u16string why;
    for (const char16_t* file : {u"bwuser.bwx", u"bwuser.poi"}) {
        if (!CopyFiles(JoinPath(from, file, false).Str(), JoinPath(to, file, false).Str(), why)) {
            std::fprintf(stderr, "db-delete-map: %s\n", u8(why.c_str()).c_str());
            DeleteFolder(to, why);
            return 1;
        }
    }
    int rc = 1;
    {
        PrjDB_C prj;
        if (kwnPrjDB_S* prjDB = benchOpenProject("db-delete-map", scratch, prj)) {
            kwnObjList_S maps;
            kwnQueryMaps(prjDB->db.get(), &maps, 1, 0, 0);
            auto* map = static_cast<kwnMapRec_S*>(maps.GetHead());
            if (!map) {
                std::fprintf(stderr, "db-delete-map: the project has no map but the global one\n");
            } else {
                kwnObjList_S pois;
                const int count = kwnGetMapPois(map, &pois);
                const benchTimer_C timer;
                const bool ok = kwnDeleteMap(map, true);
                const double seconds = timer.Seconds();
                if (!ok) {
                    std::fprintf(stderr, "db-delete-map: the deletion failed: %s\n",
                                 u8(prjDB->db->lastError.c_str()).c_str());
                } else {
                    std::printf("result: pois=%d seconds=%.3f\n", count, seconds);
                    rc = 0;
                }
            }
        }
    }
    DeleteFolder(to, why);
    return rc;
}

}  // namespace

void benchReportProjectError(const char* command, const std::string& dir, const PrjDB_C& prj) {
    std::string log = u8(prj.GetLog().c_str());
    for (char& c : log) {
        if (c == '\n') c = ' ';
    }
    std::fprintf(stderr, "%s: cannot %s the project in \"%s\" (error %d)%s%s\n", command,
                 command[3] == 'c' ? "create" : "open", dir.c_str(), prj.GetErrorCode(),
                 log.empty() ? "" : ": ", log.c_str());
}

kwnPrjDB_S* benchOpenProject(const char* command, const std::string& dir, PrjDB_C& prj) {
    const std::u16string folder = vuUtf8ToUtf16(dir);
    // Opening creates a missing database; a measurement wants an existing project.
    const vuWString_C header = JoinPath(folder, u"bwuser.bwx", false);
    if (!vuFileExists(header.Str())) {
        std::fprintf(stderr, "%s: no project header \"%s\"\n", command, u8(header.c_str()).c_str());
        return nullptr;
    }
    kwnPrjDB_S* db = prj.Open(folder.c_str());
    if (!db) benchReportProjectError(command, dir, prj);
    return db;
}

RAVLET_BENCH_COMMAND(dbCreate, "db-create", "DIR --pois N [--types T] [--fields F] [--batch B]", runDbCreate);
RAVLET_BENCH_COMMAND(dbOpen, "db-open", "DIR", runDbOpen);
RAVLET_BENCH_COMMAND(dbSearch, "db-search", "DIR TEXT", runDbSearch);
RAVLET_BENCH_COMMAND(dbDeleteMap, "db-delete-map", "DIR", runDbDeleteMap);
