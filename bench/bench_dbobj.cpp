// db-create DIR --pois N [--types T] [--fields F]: a new project in DIR (header and database)
// filled through the object interface: a type tree of T types (a root and its children), each
// with F fields of its own, one map, and N POIs spread over the types, each with a value for
// every field of its type. Every object is written as the programs write it, one row at a time.
//
// db-search DIR TEXT: opens the project in DIR and runs the POI name search for TEXT on all
// maps; only the search is timed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnSearch.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjDB.h"
#include "bench/benchCommand.h"

namespace {

// A whole number from an option's text, within [low, high]; false for anything else.
bool parseCount(const std::string& text, long low, long high, long* out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

std::u16string folderOf(const std::string& dir) {
    std::u16string folder = vuUtf8ToUtf16(dir);
    if (folder.empty() || folder.back() != u'/') folder += u'/';
    return folder;
}

int fail(const char* command, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", command, what.c_str());
    return 1;
}

int runDbCreate(const std::vector<std::string>& args) {
    const char* usage = "usage: ravlet-bench db-create DIR --pois N [--types T] [--fields F]\n";
    if (args.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    long pois = -1;
    long types = 20;
    long fields = 5;
    for (size_t i = 1; i < args.size(); i += 2) {
        const bool hasValue = i + 1 < args.size();
        bool ok = hasValue;
        if (ok && args[i] == "--pois") {
            ok = parseCount(args[i + 1], 0, 10000000, &pois);
        } else if (ok && args[i] == "--types") {
            ok = parseCount(args[i + 1], 1, 100000, &types);
        } else if (ok && args[i] == "--fields") {
            ok = parseCount(args[i + 1], 0, 1000, &fields);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (pois < 0) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::filesystem::path dir(args[0]);
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_empty(dir, ec)) {
        return fail("db-create", "\"" + args[0] + "\" is not empty");
    }
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("db-create", "cannot create \"" + args[0] + "\": " + ec.message());

    const std::u16string folder = folderOf(args[0]);
    const benchTimer_C timer;
    PrjDB_C project;
    kwnPrjDB_S* prjDB = project.Create(folder.c_str());
    if (!prjDB) {
        return fail("db-create", "cannot create the project in \"" + args[0] + "\": " +
                                     vuUtf16ToUtf8(project.GetLog().Str()));
    }
    kwnDB_S* db = prjDB->db;
    auto dbError = [&](const char* what) {
        return fail("db-create", std::string(what) + ": " + vuUtf16ToUtf8(db->lastError.Str()));
    };
    std::vector<kwnTypeRec_S*> typeRecs;
    std::vector<std::vector<kwnFieldDefRec_S*>> typeFields;
    for (long t = 0; t < types; ++t) {
        const std::u16string name = u"Type " + vuUtf8ToUtf16(std::to_string(t + 1));
        kwnTypeRec_S* type = kwnNewType(db, t == 0 ? nullptr : typeRecs.front(), name.c_str(), u"Generic_Type.png");
        if (!type) return dbError("cannot create a type");
        typeRecs.push_back(type);
        typeFields.emplace_back();
        for (long f = 0; f < fields; ++f) {
            const std::u16string fieldName = u"Field " + vuUtf8ToUtf16(std::to_string(f + 1));
            kwnFieldDefRec_S* field = kwnAddTypeField(db, fieldName.c_str(), type, static_cast<uint8_t>(1 + f % 12));
            if (!field) return dbError("cannot create a field");
            typeFields.back().push_back(field);
        }
    }
    kwnMapRec_S* map = kwnNewMap(db, u"Map", u"map.jpg");
    if (!map) return dbError("cannot create the map");
    long values = 0;
    for (long p = 0; p < pois; ++p) {
        const size_t t = static_cast<size_t>(p % types);
        const std::u16string name = u"POI " + vuUtf8ToUtf16(std::to_string(p + 1));
        const kwnPixel_S pixel{static_cast<int32_t>(p % 4000), static_cast<int32_t>((p / 4000) % 4000)};
        const kwnLonLat_S lonLat{120.0 + static_cast<double>(p % 1000) / 1000.0,
                                 22.0 + static_cast<double>(p / 1000 % 1000) / 1000.0};
        kwnPoiRec_S* poi = kwnNewPoi(db, name.c_str(), typeRecs[t], map, pixel, lonLat);
        if (!poi) return dbError("cannot create a POI");
        for (kwnFieldDefRec_S* field : typeFields[t]) {
            const std::u16string text = u"Value " + vuUtf8ToUtf16(std::to_string(p + 1));
            if (!kwnNewValue(db, poi, field, text.c_str())) return dbError("cannot create a value");
            ++values;
        }
    }
    if (!kwnDBFlushCounters(db)) return dbError("cannot write the counters");
    project.Close();
    const double seconds = timer.Seconds();
    std::printf("result: pois=%ld values=%ld seconds=%.3f\n", pois, values, seconds);
    return 0;
}

int runDbSearch(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ravlet-bench db-search DIR TEXT\n");
        return 2;
    }
    const std::u16string folder = folderOf(args[0]);
    PrjDB_C project;
    kwnPrjDB_S* prjDB = project.Open(folder.c_str());
    if (!prjDB) {
        return fail("db-search", "cannot open the project in \"" + args[0] + "\": " +
                                     vuUtf16ToUtf8(project.GetLog().Str()));
    }
    const std::u16string text = vuUtf8ToUtf16(args[1]);
    kwnObjFilter_S filter;
    filter.Set(kwnObjPOI, true);
    kwnObjList_S found;
    const benchTimer_C timer;
    const int count = kwnSearchMapObjs(nullptr, prjDB, text.empty() ? nullptr : text.c_str(), kwnPixelRect_S{},
                                       filter, &found);
    const double seconds = timer.Seconds();
    found.RemoveAll();
    project.Close();
    std::printf("result: found=%d seconds=%.3f\n", count, seconds);
    return 0;
}

}  // namespace

RAVLET_BENCH_COMMAND(dbCreate, "db-create", "DIR --pois N [--types T] [--fields F]", runDbCreate);
RAVLET_BENCH_COMMAND(dbSearch, "db-search", "DIR TEXT", runDbSearch);
