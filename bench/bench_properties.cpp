// props-fill DIR [--fields N] [--repeats R]
//
// The Properties pane's content for one POI, as selecting it on the map makes it: a scratch
// project database in the empty or missing folder DIR gets a chain of three types whose fields
// (N in all, default 50, every field type in turn) are spread over the chain, one map and one
// POI with a value for every field. Then, R times (default 20), the POI's object handle fills
// the pane's store through the row classes and the pane takes it, and every row is read as the
// grid reads it (text, check box, choices). Prints the median of the fills as seconds, with
// rows= and fields=.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/desktop/mapview/kwnObjHdl.h"
#include "app/desktop/mapview/mainMapView.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/panes/properties/PoiValues.h"
#include "app/desktop/panes/properties/PropStore.h"
#include "base/files/FolderUtil.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "bench/benchCommand.h"

namespace {

long count(const std::string& text, long max) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return errno || end == text.c_str() || *end || v < 1 || v > max ? -1 : v;
}

int runPropsFill(const std::vector<std::string>& args) {
    const char* usage = "usage: ravlet-bench props-fill DIR [--fields N] [--repeats R]\n";
    if (args.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    long fields = 50, repeats = 20;
    for (size_t i = 1; i + 1 < args.size(); i += 2) {
        long* target = args[i] == "--fields" ? &fields : args[i] == "--repeats" ? &repeats : nullptr;
        if (!target || (*target = count(args[i + 1], 10000)) < 0) {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    const std::u16string dir = vuUtf8ToUtf16(args[0]);
    std::u16string why;
    if (!CreateFolderIfMissing(dir, why)) {
        std::fprintf(stderr, "props-fill: %s\n", vuUtf16ToUtf8(why).c_str());
        return 1;
    }
    const vuWString_C file = JoinPath(dir, u"bwuser.poi", false);
    if (vuFileExists(file.Str())) {
        std::fprintf(stderr, "props-fill: \"%s\" exists; give an empty folder\n", vuUtf16ToUtf8(file.Str()).c_str());
        return 1;
    }
    kwnPrjDB_S prj;
    if (!kwnOpenPrjDB(&prj, file.c_str())) {
        std::fprintf(stderr, "props-fill: cannot create \"%s\"\n", vuUtf16ToUtf8(file.Str()).c_str());
        return 1;
    }
    kwnDB_S* db = prj.db.get();
    kwnTypeRec_S* chain[3];
    chain[0] = kwnNewType(db, nullptr, u"Place", u"place.png");
    chain[1] = kwnNewType(db, chain[0], u"Food", u"food.png");
    chain[2] = kwnNewType(db, chain[1], u"Cafe", u"cafe.png");
    kwnMapRec_S* map = kwnNewMap(db, u"Harbour", u"Harbour.jpg");
    kwnPoiRec_S* poi = kwnNewPoi(db, u"Quay", chain[2], map, {10, 20}, {0.0, 0.0});
    if (!chain[2] || !map || !poi) {
        std::fprintf(stderr, "props-fill: cannot make the project: %s\n", vuUtf16ToUtf8(db->lastError.c_str()).c_str());
        return 1;
    }
    const auto types = g_GetPOIFieldTypes();
    for (long i = 0; i < fields; ++i) {
        const int code = types[static_cast<size_t>(i) % types.size()].code;
        kwnFieldDefRec_S* f = kwnAddTypeField(db, vuFormat(u"Field %d", static_cast<int>(i)).c_str(), chain[i % 3],
                                              static_cast<uint8_t>(code));
        if (!f || !kwnNewValue(db, poi, f, code == poiFieldRating ? u"4" : u"Some text")) {
            std::fprintf(stderr, "props-fill: cannot add field %ld: %s\n", i, vuUtf16ToUtf8(db->lastError.c_str()).c_str());
            return 1;
        }
    }

    mapViewEnv_V env;
    mainMapView_C view(&env);
    view.SetMapRec(map);
    propPane_C pane;
    propStoreFiller_C filler(pane.Store(), nullptr);
    std::vector<double> times;
    size_t rows = 0, readBytes = 0;
    for (long r = 0; r < repeats; ++r) {
        benchTimer_C timer;
        kwnPOIHdl_C(poi).FillPropertyStore(view, filler);
        pane.Load();
        rows = 0;
        const propStore_C& s = pane.Shown();
        for (int id = 1; id <= s.Count(); ++id) {
            const propItem_S* it = s.Item(id);
            if (!it->value) continue;
            ++rows;
            readBytes += it->value->Text().size() + it->value->Choices().size() + (it->value->Checked() ? 1 : 0);
        }
        times.push_back(timer.Seconds());
    }
    kwnClosePrjDB(&prj);
    std::sort(times.begin(), times.end());
    std::printf("result: fields=%ld rows=%zu repeats=%ld read=%zu seconds=%.6f\n", fields, rows, repeats, readBytes,
                times[times.size() / 2]);
    return 0;
}

}  // namespace

RAVLET_BENCH_COMMAND(propsFill, "props-fill", "DIR [--fields N] [--repeats R]", runPropsFill);
