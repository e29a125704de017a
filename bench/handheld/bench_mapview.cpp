// ravlet-bench-handheld map-pan TILEDIR [--make SIZE] [--qvga] [--zoom Z] [--frames N]
//
// Opens a tile pyramid in the handheld's map view (a VGA view of 480 x 536 unless --qvga: 240
// x 268) and measures, each frame ending with a round trip to the X server (a pixel read back
// from the window):
//   first_ms    from opening the map to its first picture on the screen (index, thumbnail and
//               the visible tiles decoded)
//   redraw_ms   median of N full redraws from the tile cache
//   pan_ms      median of N pan steps (the pen moves 4 pixels, the map 8), drawn as the view
//               draws while the pen moves: cached tiles, the thumbnail for the rest
//   pan_decodes tiles decoded during the pan (expected 0)
// --zoom Z shows Z map pixels a screen pixel (1 by default; 1.8 fills a VGA view with 30 tiles).
// --make SIZE first cuts a SIZE x SIZE synthetic map into TILEDIR when it has no "index".
// Run under a display (xvfb-run -a). The result line follows the other benchmarks' form.
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/handheld/tileview/CAreaMapWnd.h"
#include "base/files/FolderUtil.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnRecords.h"
#include "base/tiles/TileIndex.h"
#include "base/tiles/TilePyramid.h"
#include "base/vusys/vuText.h"
#include "bench/benchWxMain.h"

namespace {

using clock_t_ = std::chrono::steady_clock;

double msSince(clock_t_::time_point t0) {
    return std::chrono::duration<double, std::milli>(clock_t_::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Reads one pixel back from the window: the frame is on the screen when this returns.
void roundTrip(wxWindow* w) {
    static wxBitmap pixel(1, 1);
    wxMemoryDC mem(pixel);
    wxClientDC dc(w);
    mem.Blit(0, 0, 1, 1, &dc, w->GetClientSize().x / 2, w->GetClientSize().y / 2);
}

void frame(CAreaMapWnd* w) {
    w->Redraw();
    w->Update();
    roundTrip(w);
}

// A map with detail everywhere (so every tile is a real JPEG of typical size).
bool makeMap(const std::filesystem::path& tileDir, int size) {
    imgImage_C picture;
    if (!picture.Create(size, size)) return false;
    uint32_t noise = 12345;
    for (int y = 0; y < size; ++y) {
        uint8_t* row = picture.Row(y);
        for (int x = 0; x < size; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 27);
            row[3 * x] = uint8_t((x / 7 + n) & 255);
            row[3 * x + 1] = uint8_t((y / 5 + n) & 255);
            row[3 * x + 2] = uint8_t(((x ^ y) / 3) & 255);
        }
    }
    const std::filesystem::path image = tileDir.parent_path() / "bench-map.jpg";
    std::u16string error;
    if (!imgSaveFile(vuUtf8ToUtf16(image.string()), picture.View(), imgFormat_E::Jpeg, error)) return false;
    picture.Clear();
    prjTileCutStats_S stats;
    const bool ok = prjCutTilePyramid(vuUtf8ToUtf16(image.string()), vuUtf8ToUtf16(tileDir.string()),
                                      prjTileOptions_S{}, stats, error) == prjTileResult_E::Done;
    std::filesystem::remove(image);
    if (!ok) std::fprintf(stderr, "%s\n", vuUtf16ToUtf8(error).c_str());
    return ok;
}

int run(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != "map-pan") {
        std::fprintf(stderr, "usage: ravlet-bench-handheld map-pan TILEDIR [--make SIZE] [--qvga] [--zoom Z] [--frames N]\n");
        return 2;
    }
    std::filesystem::path tileDir = std::filesystem::absolute(argv[2]);
    int makeSize = 0, frames = 60;
    bool qvga = false;
    double zoom = 1.0;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--make" && i + 1 < argc) makeSize = std::atoi(argv[++i]);
        else if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--qvga") qvga = true;
        else if (a == "--zoom" && i + 1 < argc) zoom = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    const std::u16string folder = vuUtf8ToUtf16(tileDir.string() + "/");
    if (makeSize > 0 && !std::filesystem::exists(tileDir / "index")) {
        std::filesystem::create_directories(tileDir.parent_path());
        if (!makeMap(tileDir, makeSize)) return 1;
    }
    prjTileIndex_S index;
    std::u16string error;
    if (!prjReadTileIndex(folder, index, error)) {
        std::fprintf(stderr, "%s\n", vuUtf16ToUtf8(error).c_str());
        return 1;
    }

    // A scratch project with one map whose tiles are TILEDIR.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("ravlet-bench-map-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    kwnPrjDB_S prj;
    if (!kwnOpenPrjDB(&prj, vuUtf8ToUtf16((scratch / "bwuser.poi").string()).c_str())) {
        std::fprintf(stderr, "cannot create the scratch project\n");
        return 1;
    }
    kwnMapRec_S* map = kwnNewMap(prj.db.get(), u"Bench", u"bench.jpg");

    const wxSize client = qvga ? wxSize(240, 268) : wxSize(480, 536);
    auto* top = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxDefaultSize,
                            wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX));
    top->SetClientSize(client);
    auto* view = new CAreaMapWnd(top, nullptr, qvga ? HhQvgaScreen() : HhVgaScreen());
    CAreaMapWnd::services_S services;
    services.gridFolder = [&folder](kwnMapRec_S*) { return vuWString_C(folder); };
    view->SetServices(services);
    long long paints = 0;  // proof that every frame was painted
    view->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& e) {
        ++paints;
        e.Skip();
    });
    top->Show();
    view->SetSize(top->GetClientSize());
    view->Model().Viewport().SetClientSize(client.x, client.y);
    for (int i = 0; i < 10; ++i) wxYield();
    view->Model().SetProject(&prj);
    frame(view);

    const long long paintsBefore = paints;
    const auto total = clock_t_::now();
    auto t0 = clock_t_::now();
    view->Model().OpenMap(map);
    view->Model().Viewport().SetZoom(static_cast<float>(zoom));
    view->Model().Viewport().Clamp(false);
    frame(view);
    const double firstMs = msSince(t0);

    std::vector<double> redraws;
    for (int i = 0; i < frames; ++i) {
        t0 = clock_t_::now();
        frame(view);
        redraws.push_back(msSince(t0));
    }

    const long long decodesBefore = view->Loader().Decodes();
    std::vector<double> pans;
    AreaMapModel_C& model = view->Model();
    const pxPoint_S start{client.x / 2, client.y / 2};
    model.OnPenDown(start);
    int x = start.x, dx = -4;
    for (int i = 0; i < frames; ++i) {
        if (x + dx < 8 || x + dx > client.x - 8) dx = -dx;
        x += dx;
        t0 = clock_t_::now();
        model.OnPenMove({x, start.y + i % 3});  // also a little up and down
        view->Update();
        roundTrip(view);
        pans.push_back(msSince(t0));
    }
    const long long panDecodes = view->Loader().Decodes() - decodesBefore;
    const double seconds = std::chrono::duration<double>(clock_t_::now() - total).count();
    const long long framesPainted = paints - paintsBefore;
    const int entries = model.Tiles().EntryCount(), cached = model.Tiles().LoadedCount();
    model.OnPenUp({x, start.y});
    model.OnPrjClosed();

    std::printf("result: size=%dx%d view=%dx%d zoom=%.2f tiles=%d cached=%d first_ms=%.2f redraw_ms=%.2f pan_ms=%.2f "
                "pan_decodes=%lld paints=%lld seconds=%.3f\n",
                index.width, index.height, client.x, client.y, zoom, entries, cached, firstMs, median(redraws), median(pans), panDecodes, framesPainted, seconds);
    top->Destroy();
    kwnClosePrjDB(&prj);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return benchWxMain(argc, argv, run); }
