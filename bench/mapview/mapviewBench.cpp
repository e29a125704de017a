// ravlet-mapview-bench IMAGE [WIDTH HEIGHT] [REPEATS]
//
// Opens IMAGE in the desktop map view in a WIDTH x HEIGHT client area (default 1280 x 800) and
// measures, each time until the X server has done its share (a round trip):
//   open        decoding the image and building its display levels
//   repaint100  a full repaint at 100 % with the display tiles cached (median of REPEATS)
//   cold100     the first full repaint at 100 % (tiles made)
//   repaintFit  a full repaint at the fitted zoom, tiles cached (median)
//   coldFit     the first full repaint at the fitted zoom
//   pan         one 16-pixel pan step at 100 % with its repaint (median of REPEATS steps)
//   cacheMB     the display tile cache after the run; levelsMB the decoded levels
// and prints "result: ... seconds=S" with S the open time.
//
// ravlet-mapview-bench labels [--pois N] [--repeats R]
//
// A 4000 x 4000 map with N labelled POIs (default 2000) spread over the part a 1280 x 800 view
// shows at 100 %, in a new project in a scratch folder. Measures, each until the X server has
// done its share: first_ms, the first paint (display tiles and labels made); paint_ms, the
// median full repaint with the display tiles cached; pan_ms, the median 16-pixel pan step with
// its repaint (the labels move). The POIs' type has an icon name without a picture: each POI
// shows a plain marker. seconds: the median repaint.
//
// ravlet-mapview-bench make-map PATH [--size N]
//
// Writes a map-like N x N JPEG (default 10000; smooth colour with a fine grain that stands for
// lettering, quality 90) for open-large.
//
// ravlet-mapview-bench open-large IMAGE [--whole] [--breakdown]
//
// Opens IMAGE in a 1280 x 800 map view as the program does and keeps the event loop running
// until the whole picture is shown. first_s: from the open to the end of the first paint that
// shows a picture; full_s: to the end of the first paint of the whole picture; stall_ms: the
// longest the event loop was held meanwhile (the open itself included), paint_ms the longest
// of those paints (tiles made, a round trip to the X server); rgbMB: the decoded
// picture (3 bytes a pixel); baseMB: resident memory before the open; peakMB: the process's
// peak; ratio: (peakMB - baseMB) / rgbMB. --whole decodes on the spot, in one step, as
// pictures below mapImageSource_C::defaultTwoStepPixels are. seconds: full_s.
// --breakdown also prints where the time went, each mark in seconds from the open: the open
// returning to the event loop, the loader's marks (mapRasterLoader_C::SetTrace), each picture
// seen by the event loop and painted; then, after the open, the header read alone
// (header_alone_s) and the reduced decode alone, with no whole decode beside it
// (reduced_alone_s).
//
// ravlet-mapview-bench cancel-large IMAGE [--after-ms 20,100,300]
//
// Opens IMAGE as open-large does and, after each of the given times, drops the load as closing
// the map does; prints per time cancel_ms (the drop) and hold_ms (the longest the event loop
// was held from the drop on, for 500 ms); seconds: the longest hold of all.
//
// ravlet-mapview-bench open-global IMAGE [--on-the-spot]
//
// A project in a scratch folder with one map, IMAGE, calibrated but not opened in its own view
// (its view holds no picture, as after the project opens), and the Global Map shown in a 1280 x
// 800 view as the program shows it. Keeps the event loop running until the global map shows
// the map's whole picture. stall_ms: the longest the event loop was held from the showing on
// (the showing itself included); first_s: from the showing to the end of the first paint with
// the map's picture on the global map; full_s: to the end of the first paint with its whole
// picture; paint_ms: the longest of those paints. --on-the-spot: the map's view decodes the
// picture where the global map asks for it, in one step, as every picture was before the
// global map asked for large ones in steps. seconds: full_s.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <string_view>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/desktop/mapview/CMainAreaMapWnd.h"
#include "app/desktop/mapview/mapRaster.h"
#include "app/desktop/mapview/mapRasterLoader.h"
#include "app/desktop/mapview/mapTileCache.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/vusys/vuText.h"
#include "bench/benchDisplay.h"
#include "bench/benchWxMain.h"

namespace {

double now() { return benchNow(); }
void roundTrip() { benchRoundTrip(); }

double paintOnce(CMainAreaMapWnd* w) {
    const double t0 = now();
    w->Refresh(false);
    w->Update();
    roundTrip();
    return now() - t0;
}

double median(std::vector<double> v) { return benchMedian(std::move(v)); }

class benchEnv_C : public mapViewEnv_V {
public:
    kwnPrjDB_S* GetPrjDB() override { return &prj; }
    kwnPrjDB_S prj;
};

// A map window filling a shown frame of width x height, its view told its size.
CMainAreaMapWnd* shownMapWindow(mapViewEnv_V* env, int width, int height) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* wnd = new CMainAreaMapWnd(frame, env);
    frame->SetClientSize(width, height);
    frame->Show();
    for (int i = 0; i < 20; ++i) wxYield();
    wnd->SetSize(frame->GetClientSize());
    const wxSize cs = wnd->GetClientSize();
    wnd->View().OnSize(cs.x, cs.y);
    return wnd;
}

int runLabels(int argc, char** argv) {
    int pois = 2000, repeats = 30;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--pois") pois = std::max(0, std::atoi(argv[i + 1]));
        else if (std::string(argv[i]) == "--repeats") repeats = std::max(1, std::atoi(argv[i + 1]));
    }
    char dirTemplate[] = "/tmp/ravlet-labels-XXXXXX";
    if (!mkdtemp(dirTemplate)) return 1;
    const std::string dir = dirTemplate;
    static benchEnv_C env;
    if (!kwnOpenPrjDB(&env.prj, vuUtf8ToUtf16(dir + "/bench.poi").c_str())) {
        std::fprintf(stderr, "cannot create a project in %s\n", dir.c_str());
        return 1;
    }
    kwnDB_S* db = env.prj.db.get();
    kwnTypeRec_S* type = kwnNewType(db, nullptr, u"Sight", u"sight.png");  // no picture: plain markers
    kwnMapRec_S* map = kwnNewMap(db, u"City", u"City.jpg");
    const int side = 4000, width = 1280, height = 800;
    // The view shows the map's centre at 100 %: POIs where it shows them.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> px(side / 2 - width / 2, side / 2 + width / 2 - 1);
    std::uniform_int_distribution<int> py(side / 2 - height / 2, side / 2 + height / 2 - 1);
    const char16_t* words[] = {u"Harbour", u"Museum", u"Old Mill", u"St. Mary's", u"Quay 7", u"Lookout", u"Café Nord"};
    for (int i = 0; i < pois; ++i) {
        const std::u16string name = std::u16string(words[i % 7]) + u" " + vuUtf8ToUtf16(std::to_string(i));
        if (!kwnNewPoi(db, name.c_str(), type, map, {px(rng), py(rng)}, {})) return 1;
    }
    imgImage_C img;
    if (!img.Create(side, side)) return 1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) img.SetPixel(x, y, imgRgb_S{uint8_t(x * 7), uint8_t(y * 5), uint8_t((x ^ y) & 0xFF)});

    CMainAreaMapWnd* wnd = shownMapWindow(&env, width, height);
    wxWindow* frame = wnd->GetParent();
    mainMapView_C& v = wnd->View();
    const wxSize cs = wnd->GetClientSize();
    v.SetMapRec(map);
    v.Image().SetRaster(mapRaster_C::FromImage(std::move(img)));
    v.Viewport().SetVisibleRect(mvCenteredRect(side / 2, side / 2, cs.x, cs.y));
    const double first = paintOnce(wnd);  // tiles made, labels seen once
    for (int i = 0; i < 200; ++i) wxYield();  // what the window does while the program waits
    paintOnce(wnd);
    std::vector<double> paints;
    for (int i = 0; i < repeats; ++i) paints.push_back(paintOnce(wnd));
    std::vector<double> pans;
    v.Mouse().OnLButtonDown({cs.x / 2, cs.y / 2});
    for (int i = 1; i <= repeats; ++i) {
        const int dx = (i % 2 ? -16 : 0);  // back and forth: the same tiles
        const double p0 = now();
        v.Mouse().OnMouseMove({cs.x / 2 + dx, cs.y / 2});
        wnd->Update();
        roundTrip();
        pans.push_back(now() - p0);
    }
    v.Mouse().OnLButtonUp({cs.x / 2, cs.y / 2});
    const std::vector<overlayItem_S> items = v.BuildOverlay(v.Viewport().ClientRectToImageRect({0, 0, cs.x, cs.y}));
    const auto labels = std::count_if(items.begin(), items.end(), [](const overlayItem_S& it) { return it.what == overlayItem_S::label; });
    std::printf("result: pois=%d labels=%td first_ms=%.1f paint_ms=%.2f pan_ms=%.2f seconds=%.4f\n", pois, labels,
                first * 1000, median(paints) * 1000, median(pans) * 1000, median(paints));
    frame->Destroy();
    kwnClosePrjDB(&env.prj);
    std::filesystem::remove_all(dir);
    return 0;
}

int runMakeMap(int argc, char** argv) {
    if (argc < 3) return 2;
    int side = 10000;
    if (argc > 4 && std::string(argv[3]) == "--size") side = std::max(16, std::atoi(argv[4]));
    imgImage_C img;
    if (!img.Create(side, side)) return 1;
    uint32_t seed = 12345;
    for (int y = 0; y < side; ++y) {
        uint8_t* row = img.Row(y);
        for (int x = 0; x < side; ++x, row += 3) {
            const double a = std::sin(x * 0.013) + std::sin(y * 0.011) + 0.5 * std::sin((x + y) * 0.05) +
                             0.25 * std::sin((x - 2 * y) * 0.19);
            const double b = std::cos(x * 0.007 + y * 0.003) + 0.5 * std::sin(x * 0.061) * std::cos(y * 0.057);
            seed = seed * 1664525u + 1013904223u;
            const int grain = int((seed >> 24) & 31) - 16;
            const auto put = [](double v) { return uint8_t(std::clamp(int(v), 0, 255)); };
            row[0] = put(128 + a * 40 + grain);
            row[1] = put(128 + b * 50 + grain);
            row[2] = put(128 + (a - b) * 30 + grain);
        }
    }
    std::u16string error;
    if (!imgSaveFile(vuUtf8ToUtf16(argv[2]), img.View(), imgFormat_E::Jpeg, error)) {
        std::fprintf(stderr, "%s\n", vuUtf16ToUtf8(error).c_str());
        return 1;
    }
    return 0;
}

double residentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The marks of one open, in seconds from its start (the loader's threads add theirs).
struct openMarks_S {
    static constexpr int capacity = 64;
    std::atomic<double> t0{0.0};
    std::atomic<int> count{0};
    std::array<std::pair<const char*, double>, capacity> marks{};
    void Add(const char* what, double at = 0.0) {
        const double t = (at > 0.0 ? at : now()) - t0.load();
        const int i = count.fetch_add(1);
        if (i < capacity) marks[size_t(i)] = {what, t};
    }
    // A decoder's last row comes on its own thread: what that thread cost until then.
    void AddThreadCost(const char* what) {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        const auto seconds = [](const timeval& tv) { return double(tv.tv_sec) + double(tv.tv_usec) / 1e6; };
        const std::lock_guard<std::mutex> lock(mutex);
        costs.push_back({what, seconds(usage.ru_utime), seconds(usage.ru_stime)});
    }
    struct cost_S {
        std::string what;
        double user, sys;
    };
    std::mutex mutex;
    std::vector<cost_S> costs;
};
openMarks_S openMarks;

void printBreakdown(const std::u16string& path) {
    const int n = std::min(openMarks.count.load(), openMarks_S::capacity);
    std::vector<std::pair<const char*, double>> marks(openMarks.marks.begin(), openMarks.marks.begin() + n);
    std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::printf("breakdown:");
    for (const auto& [what, t] : marks) std::printf(" %s=%.3f", what, t);
    for (const auto& c : openMarks.costs) std::printf(" %s_user=%.3f %s_sys=%.3f", c.what.c_str(), c.user, c.what.c_str(), c.sys);
    int w = 0, h = 0;
    double t = now();
    imgJpegFileSize(path, w, h);
    const double header = now() - t;
    struct pictureSink_C : imgRowSink_I {
        imgImage_C picture;
        bool Begin(int width, int height) override { return picture.Create(width, height); }
        uint8_t* Row(int y) override { return picture.Row(y); }
        bool Done(int) override { return true; }
    } sink;
    std::u16string error;
    t = now();
    imgStreamJpegFile(path, sink, error, 8);
    std::printf(" header_alone_s=%.4f reduced_alone_s=%.3f\n", header, now() - t);
}

// Runs the event loop until the view's whole picture has come (two minutes at most), painting
// the window each time the view's picture changes. Seconds from t0: first, the end of the first
// such paint; full, of the paint of the whole picture (0 when it did not come). stall: the
// longest the loop was held, counting from t0 to now as the first hold; paint: the longest
// of those paints.
struct arrival_S {
    double first = 0.0, full = 0.0, stall = 0.0, paint = 0.0;
};
arrival_S waitForWholePicture(const mainMapView_C& v, CMainAreaMapWnd* window, double t0) {
    arrival_S got;
    got.stall = now() - t0;
    const mapRaster_C* shown = nullptr;
    while (got.full == 0.0 && now() - t0 < 120.0) {
        const double a = now();
        wxYield();
        got.stall = std::max(got.stall, now() - a);
        if (v.Image().Raster() && v.Image().Raster().get() != shown) {
            shown = v.Image().Raster().get();
            const bool detail = v.Image().IsLoadingDetail();
            openMarks.Add(detail ? "first:yield" : "full:yield", a);
            openMarks.Add(detail ? "first:seen" : "full:seen");
            got.paint = std::max(got.paint, paintOnce(window));
            openMarks.Add(detail ? "first:painted" : "full:painted");
            if (got.first == 0.0) got.first = now() - t0;
            if (!v.Image().IsLoadingDetail()) got.full = now() - t0;
        }
        if (got.full == 0.0) wxMilliSleep(1);
    }
    return got;
}

int runOpenLarge(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::u16string path = vuUtf8ToUtf16(argv[2]);
    bool whole = false, breakdown = false;
    for (int i = 3; i < argc; ++i) {
        whole = whole || std::string(argv[i]) == "--whole";
        breakdown = breakdown || std::string(argv[i]) == "--breakdown";
    }
    if (breakdown)
        mapRasterLoader_C::SetTrace([](const char* what) {
            openMarks.Add(what);
            const std::string_view mark = what;
            if (mark == "reduced:rows") openMarks.AddThreadCost("reduced_thread");
            if (mark == "whole:rows") openMarks.AddThreadCost("whole_thread");
            if (mark == "whole:shrunk") openMarks.AddThreadCost("level_thread");
        });
    static mapViewEnv_V env;
    CMainAreaMapWnd* wnd = shownMapWindow(&env, 1280, 800);
    wxWindow* frame = wnd->GetParent();
    mainMapView_C& v = wnd->View();
    if (whole) v.Image().SetTwoStepPixels(INT64_MAX);
    paintOnce(wnd);  // the process's first paint sets up drawing; not counted
    const double base = residentMB();

    const double t0 = now();
    openMarks.t0 = t0;
    if (!v.Image().LoadMapImage(path)) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    openMarks.Add("open");
    const arrival_S got = waitForWholePicture(v, wnd, t0);
    if (got.full == 0.0) {
        std::fprintf(stderr, "the whole picture did not come\n");
        return 1;
    }
    const double first = got.first, full = got.full, stall = got.stall, paint = got.paint;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peak = double(usage.ru_maxrss) / 1024.0;
    const double rgb = double(v.Viewport().ImageWidth()) * v.Viewport().ImageHeight() * 3 / 1048576.0;
    std::printf("result: width=%d height=%d first_s=%.3f full_s=%.3f stall_ms=%.1f paint_ms=%.1f rgbMB=%.1f baseMB=%.1f peakMB=%.1f "
                "ratio=%.3f seconds=%.3f\n",
                v.Viewport().ImageWidth(), v.Viewport().ImageHeight(), first, full, stall * 1000, paint * 1000, rgb, base, peak, (peak - base) / rgb, full);
    if (breakdown) printBreakdown(path);
    frame->Destroy();
    return 0;
}

// Opens IMAGE as open-large does, runs the event loop for each of the given times (ms), then
// drops the load as closing the map does (ResetView), and keeps the event loop running for
// 500 ms more. hold_ms: the longest the event loop was held from the drop on (the drop
// included); cancel_ms: the drop itself. One open per time, in the same process.
int runCancelLarge(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::u16string path = vuUtf8ToUtf16(argv[2]);
    std::vector<int> afters = {20, 100, 300};
    for (int i = 3; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--after-ms") continue;
        afters.clear();
        for (const char* p = argv[i + 1]; *p;) {
            char* end = nullptr;
            afters.push_back(int(std::strtol(p, &end, 10)));
            p = *end == ',' ? end + 1 : end;
            if (end == p && *p) break;
        }
    }
    static mapViewEnv_V env;
    CMainAreaMapWnd* wnd = shownMapWindow(&env, 1280, 800);
    wxWindow* frame = wnd->GetParent();
    mainMapView_C& v = wnd->View();
    paintOnce(wnd);
    double worst = 0.0;
    for (const int after : afters) {
        if (!v.Image().LoadMapImage(path)) {
            std::fprintf(stderr, "cannot open %s\n", argv[2]);
            return 1;
        }
        const bool twoStep = v.Image().IsLoadingDetail();
        const double opened = now();
        while (now() - opened < after / 1000.0) {
            wxYield();
            wxMilliSleep(1);
        }
        const double t0 = now();
        v.ResetView();
        const double cancel = now() - t0;
        double hold = cancel;
        while (now() - t0 < 0.5) {
            const double a = now();
            wxYield();
            hold = std::max(hold, now() - a);
            wxMilliSleep(1);
        }
        worst = std::max(worst, hold);
        std::printf("after_ms=%d two_step=%d cancel_ms=%.1f hold_ms=%.1f\n", after, twoStep ? 1 : 0, cancel * 1000,
                    hold * 1000);
        std::fflush(stdout);
    }
    std::printf("result: runs=%zu hold_ms=%.1f seconds=%.4f\n", afters.size(), worst * 1000, worst);
    frame->Destroy();
    return 0;
}

class globalEnv_C : public benchEnv_C {
public:
    std::u16string GetMapImagePath(const kwnMapRec_S*) override { return image; }
    std::vector<AreaMapWnd_V*> GetMapViews() override { return views; }
    std::u16string image;
    std::vector<AreaMapWnd_V*> views;
};

int runOpenGlobal(int argc, char** argv) {
    if (argc < 3) return 2;
    const bool onTheSpot = argc > 3 && std::string(argv[3]) == "--on-the-spot";
    static globalEnv_C env;
    env.image = vuUtf8ToUtf16(argv[2]);
    int width = 0, height = 0;
    if (!imgJpegFileSize(env.image, width, height)) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    char dirTemplate[] = "/tmp/ravlet-global-XXXXXX";
    if (!mkdtemp(dirTemplate)) return 1;
    const std::string dir = dirTemplate;
    if (!kwnOpenPrjDB(&env.prj, vuUtf8ToUtf16(dir + "/bench.poi").c_str()) || !env.prj.globalMap) {
        std::fprintf(stderr, "cannot create a project in %s\n", dir.c_str());
        return 1;
    }
    kwnMapRec_S* map = kwnNewMap(env.prj.db.get(), u"Large", u"Large.jpg");
    if (!map) return 1;
    if (!kwnSetMapSize(map, {width, height})) return 1;
    {
        mainMapView_C calibrating(&env);
        calibrating.SetMapRec(map);
        calibrating.CalibEdits().AddCalibPnt({0, 0}, u"NW", 10.0, 50.0);
        calibrating.CalibEdits().AddCalibPnt({width, height}, u"SE", 10.8, 49.4);
    }
    if (map->fBeCal != 1) {
        std::fprintf(stderr, "the map did not calibrate\n");
        return 1;
    }

    CMainAreaMapWnd* global = shownMapWindow(&env, 1280, 800);
    wxWindow* frame = global->GetParent();
    auto* own = new CMainAreaMapWnd(frame, &env);  // the map's view, never shown
    own->Hide();
    mainMapView_C& v = own->View();
    v.SetMapRec(map);
    if (onTheSpot) v.Image().SetTwoStepPixels(INT64_MAX);
    mainMapView_C& g = global->View();
    env.views = {&v, &g};
    paintOnce(global);  // the process's first paint sets up drawing; not counted

    const double t0 = now();
    g.SetMapRec(env.prj.globalMap);
    g.CreateGlobalImage();
    global->Refresh();
    const arrival_S got = waitForWholePicture(v, global, t0);
    if (got.full == 0.0) {
        std::fprintf(stderr, "the whole picture did not come\n");
        return 1;
    }
    std::printf("result: width=%d height=%d first_s=%.3f full_s=%.3f stall_ms=%.1f paint_ms=%.1f seconds=%.3f\n",
                width, height, got.first, got.full, got.stall * 1000, got.paint * 1000, got.full);
    frame->Destroy();
    wxYield();
    kwnClosePrjDB(&env.prj);
    std::filesystem::remove_all(dir);
    return 0;
}

int run(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "labels") return runLabels(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "make-map") return runMakeMap(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "open-large") return runOpenLarge(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "open-global") return runOpenGlobal(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "cancel-large") return runCancelLarge(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ravlet-mapview-bench IMAGE [WIDTH HEIGHT] [REPEATS]\n");
        return 2;
    }
    const std::u16string path = vuUtf8ToUtf16(argv[1]);
    const int width = argc > 3 ? std::atoi(argv[2]) : 1280;
    const int height = argc > 3 ? std::atoi(argv[3]) : 800;
    const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 30;

    static mapViewEnv_V env;
    CMainAreaMapWnd* wnd = shownMapWindow(&env, width, height);
    wxWindow* frame = wnd->GetParent();
    mainMapView_C& v = wnd->View();
    const wxSize cs = wnd->GetClientSize();
    // The paints below need the whole picture: it is decoded on the spot (open-large times the
    // two-step open).
    v.Image().SetTwoStepPixels(INT64_MAX);

    paintOnce(wnd);  // the process's first paint sets up drawing; not counted
    const double t0 = now();
    if (!v.Image().LoadMapImage(path)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const double open = now() - t0;

    const double cold100 = paintOnce(wnd);
    std::vector<double> warm;
    for (int i = 0; i < repeats; ++i) warm.push_back(paintOnce(wnd));
    const double repaint100 = median(warm);

    std::vector<double> pans;
    v.Mouse().OnLButtonDown({cs.x / 2, cs.y / 2});
    for (int i = 1; i <= repeats; ++i) {
        const double p0 = now();
        v.Mouse().OnMouseMove({cs.x / 2 - 16 * i, cs.y / 2});
        wnd->Update();
        roundTrip();
        pans.push_back(now() - p0);
    }
    v.Mouse().OnLButtonUp({cs.x / 2 - 16 * repeats, cs.y / 2});

    v.ZoomToFit();
    const int fitZoom = v.Viewport().GetZoom();
    const double coldFit = paintOnce(wnd);
    warm.clear();
    for (int i = 0; i < repeats; ++i) warm.push_back(paintOnce(wnd));
    const double repaintFit = median(warm);

    const mapTileCache_C& cache = mapTileCache_C::Shared();
    std::printf("result: width=%d height=%d fitZoom=%d open=%.3f cold100=%.4f repaint100=%.4f pan=%.4f "
                "coldFit=%.4f repaintFit=%.4f cacheMB=%.1f cacheTiles=%zu levelsMB=%.1f seconds=%.3f\n",
                v.Viewport().ImageWidth(), v.Viewport().ImageHeight(), fitZoom, open, cold100, repaint100, median(pans), coldFit,
                repaintFit, cache.BytesHeld() / 1048576.0, cache.Count(), v.Image().Raster()->SizeBytes() / 1048576.0,
                open);
    frame->Destroy();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return benchWxMain(argc, argv, run); }
