// POI information page benchmark:
//   page-build [--fields N] [--pictures P] [--builds B]
//       in a scratch folder, a project database with one type of N fields (every field type in
//       turn, the pictures not counted) and P picture fields, each picture a 640 x 480 PNG
//       file; one POI on a calibrated map with a value for every field. Builds the POI's page
//       once (its pictures decoded for their width: "cold") and then B times more ("warm": the
//       widths are known, as when a page is shown again); seconds is the median warm build.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/common/logic/poipage/POIHtmlBuilder.h"
#include "app/common/logic/poipage/POIPictureWidth.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"
#include "bench/benchCommand.h"
#include "bench/benchPageEnv.h"

namespace {

int argValue(const std::vector<std::string>& args, const char* name, int fallback) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) return std::atoi(args[i + 1].c_str());
    }
    return fallback;
}

int runPageBuild(const std::vector<std::string>& args) {
    const int fields = std::clamp(argValue(args, "--fields", 50), 1, 10000);
    const int pictures = std::clamp(argValue(args, "--pictures", 10), 0, 1000);
    const int builds = std::clamp(argValue(args, "--builds", 200), 1, 100000);
    benchScratchProject_C scratch;
    if (!scratch.Open("page-build")) return 1;
    kwnDB_S& db = scratch.db;
    const std::u16string& folder = scratch.folder;
    int rc = 0;
    {
        imgImage_C picture;
        picture.Create(640, 480);
        picture.Fill({90, 140, 200});
        kwnMapRec_S* map = kwnNewMap(&db, u"Harbour", u"harbour.jpg");
        map->fBeCal = 1;
        kwnSaveObj(map);
        kwnTypeRec_S* type = kwnNewType(&db, nullptr, u"Place", u"pin");
        kwnPoiRec_S* poi = kwnNewPoi(&db, u"Blue Cup", type, map, {10, 20}, {-122.25, 47.5});
        const uint8_t codes[] = {poiFieldString,   poiFieldNumber, poiFieldCheckbox, poiFieldAddress,
                                 poiFieldTelephone, poiFieldTime,  poiFieldDate,     poiFieldCurrency,
                                 poiFieldRating,   poiFieldURL,    poiFieldFile,     poiFieldText,
                                 poiFieldPriceRating};
        for (int i = 0; i < fields + pictures; ++i) {
            const bool isPicture = i >= fields;
            const uint8_t code = isPicture ? uint8_t(poiFieldImage) : codes[i % std::size(codes)];
            const std::u16string name = vuUtf8ToUtf16("Field " + std::to_string(i));
            kwnFieldDefRec_S* field = kwnAddTypeField(&db, name.c_str(), type, code);
            std::u16string value = code == poiFieldText ? u"A longer text\nover two lines & <more>" : u"3";
            if (code == poiFieldURL) value = u"www.example.org/page";
            if (code == poiFieldFile) value = u"menu card.pdf";
            if (isPicture) {
                value = vuUtf8ToUtf16("picture" + std::to_string(i) + ".png");
                std::u16string error;
                if (!imgSaveFile(folder + value, picture.View(), imgFormat_E::Png, error)) {
                    std::fprintf(stderr, "page-build: %s\n", vuUtf16ToUtf8(error).c_str());
                    rc = 1;
                }
            }
            kwnValueRec_S* v = kwnNewValue(&db, poi, field, value.c_str());
            if (isPicture && !kwnSetObjAnnotation(v, u"A caption")) rc = 1;
        }
        if (rc == 0) {
            benchPageEnv_C env(folder, &db);
            std::u16string page;
            benchTimer_C cold;
            POIHtmlBuilder_C(env, poi).Build(page);
            const double coldSeconds = cold.Seconds();
            std::vector<double> times;
            times.reserve(size_t(builds));
            for (int i = 0; i < builds; ++i) {
                benchTimer_C warm;
                POIHtmlBuilder_C(env, poi).Build(page);
                times.push_back(warm.Seconds());
            }
            std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
            std::printf("result: fields=%d pictures=%d chars=%zu cold_seconds=%.6f seconds=%.6f\n", fields, pictures,
                        page.size(), coldSeconds, times[times.size() / 2]);
        }
    }
    return rc;
}

}  // namespace

RAVLET_BENCH_COMMAND(pageBuild, "page-build", "[--fields N] [--pictures P] [--builds B]", runPageBuild);
