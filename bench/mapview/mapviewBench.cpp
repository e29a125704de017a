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
#include <dlfcn.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/desktop/mapview/CMainAreaMapWnd.h"
#include "app/desktop/mapview/mapRaster.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/vusys/vuText.h"
#include "bench/benchDisplay.h"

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

int run(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ravlet-mapview-bench IMAGE [WIDTH HEIGHT] [REPEATS]\n");
        return 2;
    }
    const std::u16string path = vuUtf8ToUtf16(argv[1]);
    const int width = argc > 3 ? std::atoi(argv[2]) : 1280;
    const int height = argc > 3 ? std::atoi(argv[3]) : 800;
    const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 30;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    static mapViewEnv_V env;
    auto* wnd = new CMainAreaMapWnd(frame, &env);
    frame->SetClientSize(width, height);
    frame->Show();
    for (int i = 0; i < 20; ++i) wxYield();
    wnd->SetSize(frame->GetClientSize());
    mainMapView_C& v = wnd->View();
    const wxSize cs = wnd->GetClientSize();
    v.OnSize(cs.x, cs.y);

    paintOnce(wnd);  // the process's first paint sets up drawing; not counted
    const double t0 = now();
    if (!v.LoadMapImage(path)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const double open = now() - t0;

    const double cold100 = paintOnce(wnd);
    std::vector<double> warm;
    for (int i = 0; i < repeats; ++i) warm.push_back(paintOnce(wnd));
    const double repaint100 = median(warm);

    std::vector<double> pans;
    v.OnLButtonDown({cs.x / 2, cs.y / 2});
    for (int i = 1; i <= repeats; ++i) {
        const double p0 = now();
        v.OnMouseMove({cs.x / 2 - 16 * i, cs.y / 2});
        wnd->Update();
        roundTrip();
        pans.push_back(now() - p0);
    }
    v.OnLButtonUp({cs.x / 2 - 16 * repeats, cs.y / 2});

    v.ZoomToFit();
    const int fitZoom = v.GetZoom();
    const double coldFit = paintOnce(wnd);
    warm.clear();
    for (int i = 0; i < repeats; ++i) warm.push_back(paintOnce(wnd));
    const double repaintFit = median(warm);

    const mapTileCache_C& cache = mapTileCache_C::Shared();
    std::printf("result: width=%d height=%d fitZoom=%d open=%.3f cold100=%.4f repaint100=%.4f pan=%.4f "
                "coldFit=%.4f repaintFit=%.4f cacheMB=%.1f cacheTiles=%zu levelsMB=%.1f seconds=%.3f\n",
                v.ImageWidth(), v.ImageHeight(), fitZoom, open, cold100, repaint100, median(pans), coldFit,
                repaintFit, cache.BytesHeld() / 1048576.0, cache.Count(), v.Raster()->SizeBytes() / 1048576.0,
                open);
    frame->Destroy();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;  // our arguments are not wx's options
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) return 2;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int rc = run(argc, argv);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
