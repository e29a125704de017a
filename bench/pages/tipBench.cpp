// ravlet-bench-pages tip-show [--shows N] [--idle-ms MS]
//
// The desktop's POI tip as the program makes it: a frame and the tip made with it, hidden (its
// web engine starts then), then, after MS milliseconds of idling (default 3000: a first click
// comes some time after the program shows its map), a POI's page shown in the tip as a click on the POI does (the page built and written
// to its page file, the balloon placed and shown), timed until the page has loaded in the tip
// and the X server has done its share:
//   first_ms   the first show of the process
//   again_ms   the median of N (default 9) later shows, each after the tip was hidden
// and prints "result: ... seconds=S" with S the first show. The style sheet comes from the
// build's (or install's) share folder beside the executable.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/common/wxgui/wxPageView.h"
#include "app/desktop/panes/pages/CPoiPopupInfoWnd.h"
#include "app/desktop/panes/pages/PoiPageModel.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/settings/WorkspaceFolders.h"
#include "base/vusys/vuSysInfo.h"
#include "base/vusys/vuText.h"
#include "bench/benchDisplay.h"
#include "bench/benchPageEnv.h"
#include "bench/benchWxMain.h"

namespace {

double now() { return benchNow(); }

template <typename Done>
bool runUntil(Done done, double seconds) {
    const double until = now() + seconds;
    while (!done()) {
        if (now() > until) return false;
        wxYield();
        wxMilliSleep(1);
    }
    return true;
}

int argValue(int argc, char** argv, const char* name, int fallback) {
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

int run(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "tip-show") != 0) {
        std::fprintf(stderr, "usage: ravlet-bench-pages tip-show [--shows N] [--idle-ms MS]\n");
        return 2;
    }
    const int shows = std::clamp(argValue(argc, argv, "--shows", 9), 1, 1000);
    const int idleMs = std::clamp(argValue(argc, argv, "--idle-ms", 3000), 0, 60000);

    benchScratchProject_C scratch;
    if (!scratch.Open("tip-show")) return 1;
    kwnDB_S& db = scratch.db;
    const std::u16string& folder = scratch.folder;
    int rc = 0;
    // A POI as a user makes one: a name, a type and a few values.
    kwnMapRec_S* map = kwnNewMap(&db, u"Harbour", u"harbour.jpg");
    kwnTypeRec_S* type = kwnNewType(&db, nullptr, u"Cafe", u"pin");
    kwnPoiRec_S* poi = kwnNewPoi(&db, u"Harbour Cafe", type, map, {10, 20}, {10.21, 49.62});
    const std::pair<const char16_t*, const char16_t*> values[] = {
        {u"Phone", u"+49 40 1234567"}, {u"Opening hours", u"8:00 - 18:00"}, {u"Owner", u"Blue Cup Ltd."}};
    for (const auto& [name, value] : values) kwnNewValue(&db, poi, kwnAddTypeField(&db, name, type, 0), value);
    benchPageEnv_C env(folder, &db);
    vuSysInfo_C sys;
    env.SetProgramFolder(ShareFolderOf(sys.GetProgramFolder()).Str());

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    frame->SetClientSize(800, 600);
    frame->Show();
    auto* tip = new CPoiPopupInfoWnd(frame, {false, {}, {}, {}});
    runUntil([] { return false; }, idleMs / 1000.0);

    const wxPoint corner = frame->ClientToScreen(wxPoint(400, 300));
    auto showOnce = [&]() -> double {
        const double t0 = now();
        const poiPageFile_S file = WritePoiPageFile(env, poi, folder);
        if (!file.error.empty()) return -1;
        tip->ShowPage(file.url, PoiTipContentSize(file.page), {corner.x - 8, corner.y - 8, corner.x + 8, corner.y + 8},
                      {});
        if (!runUntil([&] { return tip->PageView()->LastLoadedUrl() == file.url; }, 20)) return -1;
        benchRoundTrip();
        return (now() - t0) * 1000;
    };
    const double first = showOnce();
    std::vector<double> again;
    for (int i = 0; i < shows && first >= 0; ++i) {
        tip->HideTip();
        runUntil([] { return false; }, 0.05);
        const double ms = showOnce();
        if (ms < 0) {
            rc = 1;
            break;
        }
        again.push_back(ms);
    }
    if (first < 0 || rc) {
        std::fprintf(stderr, "tip-show: the page did not load in the tip\n");
        rc = 1;
    } else {
        std::printf("result: first_ms=%.1f again_ms=%.1f shows=%d seconds=%.4f\n", first, benchMedian(again), shows,
                    first / 1000);
    }
    tip->Destroy();
    frame->Destroy();
    return rc;
}

}  // namespace

int main(int argc, char** argv) { return benchWxMain(argc, argv, run); }
