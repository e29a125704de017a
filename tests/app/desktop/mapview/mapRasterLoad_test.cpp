// A large map picture opened in two steps: a reduced picture first, the whole one after it, on
// threads of their own, handed to the view through a queue that the test runs as the program's
// user-interface thread would.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "app/desktop/mapview/AreaMapWnd.h"
#include "app/desktop/mapview/mapRaster.h"
#include "app/desktop/mapview/mapRasterLoader.h"
#include "app/desktop/mapview/mapTileCache.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnSQLite.h"
#include "tests/app/desktop/mapview/mainMapTestEnv.h"
#include "tests/app/desktop/mapview/mapViewTestUtil.h"
#include "tests/support/testFolder.h"

namespace {

// The user-interface thread's queue: any thread posts, the test runs what came.
class uiQueue {
public:
    mapViewHost_V::uiPost_F Poster() {
        return [this](std::function<void()> work) {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(work));
            ready_.notify_all();
        };
    }
    // Runs what comes until done() holds; false after 20 s without it.
    bool RunUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            std::function<void()> work;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (!ready_.wait_until(lock, limit, [this] { return !queue_.empty(); })) return false;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
        return true;
    }
    // Waits (20 s at most) until something waits to be run, and runs nothing.
    bool WaitForPost() {
        std::unique_lock<std::mutex> lock(mutex_);
        return ready_.wait_for(lock, std::chrono::seconds(20), [this] { return !queue_.empty(); });
    }
    // Runs what has come so far.
    void RunPending() {
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (queue_.empty()) return;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
};

class postingHost : public mvtest::fakeHost {
public:
    explicit postingHost(uiQueue& q) : queue(q) {}
    uiPost_F UiPoster() const override { return queue.Poster(); }
    uiQueue& queue;
};

class promptEnv : public mapViewEnv_V {
public:
    PrjPrompts_V* GetPrompts() override { return &prompts; }
    mvtest::scriptedPrompts prompts;
};

// A JPEG with detail everywhere, of width x height, seeded so that two differ.
std::u16string writeMap(const testFolder_C& folder, const char* name, int width, int height, int seed) {
    imgImage_C img;
    EXPECT_TRUE(img.Create(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.SetPixel(x, y, {uint8_t(x * 3 + y + seed), uint8_t((y * 2) ^ x), uint8_t((x * y) >> 6)});
    const std::u16string path = folder.File(name);
    std::u16string error;
    EXPECT_TRUE(imgSaveFile(path, img.View(), imgFormat_E::Jpeg, error)) << vuUtf16ToUtf8(error);
    return path;
}

bool sameLevels(const mapRaster_C& a, const mapRaster_C& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.FirstLevel() != b.FirstLevel() ||
        a.LevelCount() != b.LevelCount())
        return false;
    for (int k = a.FirstLevel(); k < a.LevelCount(); ++k) {
        const imgImage_C &p = a.Level(k), &q = b.Level(k);
        if (p.Width() != q.Width() || p.Height() != q.Height() || std::memcmp(p.Pixels(), q.Pixels(), p.SizeBytes()) != 0)
            return false;
    }
    return true;
}

class MapRasterLoad : public ::testing::Test {
protected:
    void SetUp() override { path = writeMap(folder, "big.jpg", 2000, 1500, 0); }
    testFolder_C folder{"bigmap"};
    std::u16string path;
    uiQueue ui;
};

// The reduced picture stands where the whole one will: the same size, and at every zoom its
// tiles cover the same client pixels as the whole picture's do.
TEST_F(MapRasterLoad, AReducedPictureHasTheImagesSizeAndPlaces) {
    std::u16string error;
    imgImage_C small;
    class sink_C : public imgRowSink_I {
    public:
        explicit sink_C(imgImage_C& i) : img(i) {}
        bool Begin(int w, int h) override { return img.Create(w, h); }
        uint8_t* Row(int y) override { return img.Row(y); }
        bool Done(int) override { return true; }
        imgImage_C& img;
    } sink(small);
    ASSERT_TRUE(imgStreamJpegFile(path, sink, error, 8)) << vuUtf16ToUtf8(error);
    EXPECT_EQ(250, small.Width());
    EXPECT_EQ(188, small.Height()) << "sides rounded up, as the levels halve";
    const auto whole = mapRaster_C::Load(path, error);
    const auto reduced = mapRaster_C::FromReduced(std::move(small), 3, 2000, 1500);
    ASSERT_TRUE(whole && reduced);
    EXPECT_EQ(2000, reduced->Width());
    EXPECT_EQ(1500, reduced->Height());
    EXPECT_EQ(3, reduced->FirstLevel());
    EXPECT_EQ(whole->LevelCount(), reduced->LevelCount());
    imgImage_C other;
    ASSERT_TRUE(other.Create(250, 187));
    EXPECT_FALSE(mapRaster_C::FromReduced(std::move(other), 3, 2000, 1500)) << "not that level's size";

    for (int zoom : {5, 12, 25, 50, 100, 300}) {
        SCOPED_TRACE(zoom);
        EXPECT_EQ(std::max(3, whole->LevelForZoom(zoom)), reduced->LevelForZoom(zoom));
        const mvPoint_S origin = mapZoomedOrigin(1000, 750, zoom, 800, 600);
        const mvRect_S dirty{0, 0, 800, 600};
        mvRect_S a, b;  // the union of the tiles' places
        for (const auto& t : mapVisibleTiles(*whole, zoom, origin, dirty)) a = a.Union(t.dest);
        for (const auto& t : mapVisibleTiles(*reduced, zoom, origin, dirty)) {
            b = b.Union(t.dest);
            EXPECT_EQ(3, t.key.level);
        }
        const auto clip = [&](const mvRect_S& r) {
            return mvRect_S{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, 800), std::min(r.bottom, 600)};
        };
        EXPECT_EQ(clip(a), clip(b));
    }
    imgImage_C fit;
    EXPECT_TRUE(mapFitPicture(*reduced, 1000, 750, fit)) << "enlarged from the reduced level";
}

// The loader ends with the very levels a whole decode gives; a reduced step, when one comes,
// comes first.
TEST_F(MapRasterLoad, TheLoaderEndsWithTheWholeDecode) {
    std::vector<mapRasterLoader_C::step_S> steps;
    {
        mapRasterLoader_C loader(path, 2000, 1500, ui.Poster(), [&](const mapRasterLoader_C::step_S& s) { steps.push_back(s); });
        ASSERT_TRUE(ui.RunUntil([&] { return !steps.empty() && steps.back().whole; }));
    }
    ui.RunPending();
    ASSERT_LE(steps.size(), 2u);
    std::u16string error;
    const auto reference = mapRaster_C::Load(path, error);
    ASSERT_TRUE(reference && steps.back().raster);
    EXPECT_TRUE(sameLevels(*reference, *steps.back().raster));
    if (steps.size() == 2) {
        EXPECT_FALSE(steps[0].whole);
        EXPECT_EQ(3, steps[0].raster->FirstLevel());
    }
}

// Through the view: the image's size at once, then the whole picture with the zoom and the
// place the user chose meanwhile; the loaded picture is the whole decode's. A small picture
// loads on the spot.
TEST_F(MapRasterLoad, TheViewKeepsItsZoomAndPlaceWhenTheDetailArrives) {
    promptEnv env;
    mvtest::pointView v(&env);
    postingHost host(ui);
    v.SetHost(&host);
    v.OnSize(800, 600);
    v.SetTwoStepPixels(1);
    ASSERT_TRUE(v.LoadMapImage(path));
    EXPECT_TRUE(v.HasImage());
    EXPECT_EQ(2000, v.ImageWidth());
    EXPECT_EQ(1500, v.ImageHeight());
    EXPECT_TRUE(v.IsLoadingDetail());
    v.SetZoom(50);
    v.CenterOn({600, 400});
    const mvRect_S visible = v.GetVisibleRect();
    ASSERT_TRUE(ui.RunUntil([&] { return !v.IsLoadingDetail(); }));
    EXPECT_EQ(50, v.GetZoom());
    EXPECT_EQ(visible, v.GetVisibleRect());
    std::u16string error;
    ASSERT_TRUE(v.Raster());
    EXPECT_EQ(0, v.Raster()->FirstLevel());
    EXPECT_TRUE(sameLevels(*mapRaster_C::Load(path, error), *v.Raster()));
    EXPECT_TRUE(env.prompts.shown.empty());

    v.SetTwoStepPixels(AreaMapWnd_V::defaultTwoStepPixels);
    ASSERT_TRUE(v.LoadMapImage(path));
    EXPECT_FALSE(v.IsLoadingDetail()) << "3 megapixels: on the spot";
    ASSERT_TRUE(v.Raster());
    EXPECT_EQ(0, v.Raster()->FirstLevel());
}

// A map closed or replaced while its picture is decoded: nothing of the old load reaches the
// view, also when its steps were already waiting in the queue; a view gone meanwhile is left
// alone.
TEST_F(MapRasterLoad, AClosedOrReplacedLoadIsDropped) {
    const std::u16string second = writeMap(folder, "other.jpg", 1800, 1200, 99);
    std::u16string error;
    const auto secondWhole = mapRaster_C::Load(second, error);
    ASSERT_TRUE(secondWhole);
    promptEnv env;
    postingHost host(ui);
    auto view = std::make_unique<mvtest::pointView>(&env);
    view->SetHost(&host);
    view->OnSize(800, 600);
    view->SetTwoStepPixels(1);

    // Replaced: a step of the first load waits in the queue while the second one loads.
    ASSERT_TRUE(view->LoadMapImage(path));
    ASSERT_TRUE(ui.WaitForPost());
    view->SetTwoStepPixels(AreaMapWnd_V::defaultTwoStepPixels);
    ASSERT_TRUE(view->LoadMapImage(second));
    ui.RunPending();
    EXPECT_EQ(1800, view->ImageWidth());
    ASSERT_TRUE(view->Raster());
    EXPECT_TRUE(sameLevels(*secondWhole, *view->Raster()));
    // ... also by a load in two steps.
    view->SetTwoStepPixels(1);
    ASSERT_TRUE(view->LoadMapImage(path));
    ASSERT_TRUE(ui.WaitForPost());
    ASSERT_TRUE(view->LoadMapImage(second));
    ASSERT_TRUE(ui.RunUntil([&] { return !view->IsLoadingDetail(); }));
    ui.RunPending();
    ASSERT_TRUE(view->Raster());
    EXPECT_TRUE(sameLevels(*secondWhole, *view->Raster()));

    // Closed: ResetView drops the load; what it posted does nothing.
    ASSERT_TRUE(view->LoadMapImage(path));
    ASSERT_TRUE(ui.WaitForPost());
    view->ResetView();
    EXPECT_FALSE(view->IsLoadingDetail());
    ui.RunPending();
    EXPECT_FALSE(view->HasImage());
    EXPECT_FALSE(view->Raster());

    // The view destroyed with a load on its way and a step in the queue.
    ASSERT_TRUE(view->LoadMapImage(path));
    ASSERT_TRUE(ui.WaitForPost());
    view.reset();
    ui.RunPending();
    EXPECT_TRUE(env.prompts.shown.empty());
}

// A file whose header reads but whose data is cut short: the view has the size at first, then
// no image, and the failure is shown once, naming the file.
TEST_F(MapRasterLoad, AFileThatFailsToDecodeIsReportedOnce) {
    const std::string bytes = folder.ReadBytes("big.jpg");
    const std::u16string cut = folder.WriteBytes("cut.jpg", bytes.substr(0, bytes.size() / 2));
    promptEnv env;
    mvtest::pointView v(&env);
    postingHost host(ui);
    v.SetHost(&host);
    v.OnSize(800, 600);
    ASSERT_TRUE(v.LoadMapImage(path)) << "a good load first: a failure is shown once per run of failures";
    v.SetTwoStepPixels(1);
    ASSERT_TRUE(v.LoadMapImage(cut));
    EXPECT_TRUE(v.HasImage());
    ASSERT_TRUE(ui.RunUntil([&] { return !v.IsLoadingDetail(); }));
    ui.RunPending();
    EXPECT_FALSE(v.HasImage());
    EXPECT_FALSE(v.Raster());
    ASSERT_EQ(1u, env.prompts.shown.size());
    EXPECT_EQ(u"Can't open image - " + cut + u"!", env.prompts.shown[0]);
}

// A progressive picture shows its first picture from its first scans, before the whole decode
// reads the rest: also when the rest is missing, the reduced step comes, then the failure.
// (Its reduced decode used to read every scan first, and often lost the race to the whole one.)
TEST_F(MapRasterLoad, AProgressivePictureShowsItsFirstScansFirst) {
    imgImage_C img;
    ASSERT_TRUE(img.Create(1600, 1200));
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x) img.SetPixel(x, y, {uint8_t(x * 3 + y), uint8_t((y * 2) ^ x), uint8_t((x * y) >> 6)});
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(0, tjCompress2(tj, img.Pixels(), 1600, int(img.Stride()), 1200, TJPF_RGB, &out, &size, TJSAMP_420, 90,
                             TJFLAG_PROGRESSIVE));
    tjDestroy(tj);
    const std::string bytes(reinterpret_cast<const char*>(out), size);
    tjFree(out);
    const std::u16string whole = folder.WriteBytes("progressive.jpg", bytes);
    // Cut inside the second scan: the first holds every DC, all a 1/8 picture needs.
    const size_t second = bytes.find("\xFF\xDA", bytes.find("\xFF\xDA") + 2);
    ASSERT_NE(std::string::npos, second);
    const std::u16string cut = folder.WriteBytes("cut.jpg", bytes.substr(0, second + 64));

    struct case_S {
        std::u16string path;
        bool decodes;
    };
    for (const case_S& c : {case_S{whole, true}, case_S{cut, false}}) {
        SCOPED_TRACE(vuUtf16ToUtf8(c.path));
        std::vector<mapRasterLoader_C::step_S> steps;
        {
            mapRasterLoader_C loader(c.path, 1600, 1200, ui.Poster(), [&](const mapRasterLoader_C::step_S& s) { steps.push_back(s); });
            ASSERT_TRUE(ui.RunUntil([&] { return !steps.empty() && steps.back().whole; }));
        }
        ui.RunPending();
        ASSERT_EQ(2u, steps.size());
        ASSERT_TRUE(steps[0].raster);
        EXPECT_FALSE(steps[0].whole);
        EXPECT_EQ(3, steps[0].raster->FirstLevel());
        EXPECT_EQ(1600, steps[0].raster->Width());
        EXPECT_EQ(c.decodes, bool(steps[1].raster));
        if (c.decodes) {
            std::u16string error;
            const auto reference = mapRaster_C::Load(c.path, error);
            ASSERT_TRUE(reference);
            EXPECT_TRUE(sameLevels(*reference, *steps[1].raster));
        } else {
            EXPECT_NE(std::u16string::npos, steps[1].error.find(u"cut.jpg"));
        }
    }
}

}  // namespace

namespace {

// Both decodes held at their headers until the test lets them go: they stand for long decodes
// whatever the machine's speed (the reduced one, left to run, may post its step before the load
// is dropped, as it may).
std::mutex heldMutex;
std::condition_variable heldChanged;
int heldReached = 0;
bool heldReleased = false;
void holdAtHeaders(const char* mark) {
    if (std::strcmp(mark, "whole:header") != 0 && std::strcmp(mark, "reduced:header") != 0) return;
    std::unique_lock<std::mutex> lock(heldMutex);
    ++heldReached;
    heldChanged.notify_all();
    heldChanged.wait(lock, [] { return heldReleased; });
}

bool waitForNoLoaderThreads() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mapRasterLoader_C::RunningThreads() != 0) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

// Dropping a load never waits for its decode: the loader's end returns while the decode is
// still held, and posts nothing; the decode ends on its own once it runs again. (The loader
// used to join its threads here, on the user-interface thread.)
TEST_F(MapRasterLoad, DroppingALoadDoesNotWaitForItsDecode) {
    heldReached = 0;
    heldReleased = false;
    mapRasterLoader_C::SetTrace(holdAtHeaders);
    int delivered = 0;
    {
        mapRasterLoader_C loader(path, 2000, 1500, ui.Poster(), [&](const mapRasterLoader_C::step_S&) { ++delivered; });
        ASSERT_TRUE(loader.Started());
        std::unique_lock<std::mutex> lock(heldMutex);
        ASSERT_TRUE(heldChanged.wait_for(lock, std::chrono::seconds(20), [] { return heldReached == 2; }));
    }
    // Here only because the loader's end did not wait for the held decodes.
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        heldReleased = true;
    }
    heldChanged.notify_all();
    EXPECT_TRUE(waitForNoLoaderThreads());
    mapRasterLoader_C::SetTrace(nullptr);
    ui.RunPending();
    EXPECT_EQ(0, delivered) << "nothing is posted once the load is dropped";
}

// With no thread to be had the loader says so instead of ending the program, and the view
// decodes the picture on the spot: the whole picture at once, nothing left loading.
TEST_F(MapRasterLoad, AThreadThatCannotStartFallsBackToTheOneStepDecode) {
    mapRasterLoader_C::SetThreadStartFault(true);
    {
        mapRasterLoader_C loader(path, 2000, 1500, ui.Poster(), [](const mapRasterLoader_C::step_S&) {});
        EXPECT_FALSE(loader.Started());
    }
    promptEnv env;
    mvtest::pointView v(&env);
    postingHost host(ui);
    v.SetHost(&host);
    v.OnSize(800, 600);
    v.SetTwoStepPixels(1);
    EXPECT_TRUE(v.LoadMapImage(path));
    mapRasterLoader_C::SetThreadStartFault(false);
    EXPECT_FALSE(v.IsLoadingDetail());
    ASSERT_TRUE(v.Raster());
    EXPECT_EQ(0, v.Raster()->FirstLevel());
    std::u16string error;
    EXPECT_TRUE(sameLevels(*mapRaster_C::Load(path, error), *v.Raster()));
    EXPECT_TRUE(env.prompts.shown.empty());
    EXPECT_TRUE(waitForNoLoaderThreads());
}

// The picture's size goes to the map record when it opens; a write the project database
// refuses keeps the stored size and is shown, once (it used to be dropped without a word).
TEST_F(MapRasterLoad, APictureSizeThatCannotBeStoredIsShownAndTheStoredSizeKept) {
    kwnPrjDB_S prj;
    ASSERT_TRUE(kwnOpenPrjDB(&prj, folder.File("bwuser.poi").c_str()));
    kwnMapRec_S* map = kwnNewMap(prj.db.get(), u"Big", u"big.jpg");
    ASSERT_TRUE(map);
    {
        promptEnv env;
        mvtest::pointView v(&env);
        v.SetMapRec(map);
        v.OnSize(800, 600);
        {
            kwnScopedStatementFault_C fail([](std::u16string_view sql) { return sql.rfind(u"UPDATE", 0) == 0; });
            ASSERT_TRUE(v.LoadMapImage(path));
        }
        EXPECT_EQ(2000, v.ImageWidth());
        EXPECT_EQ(0, kwnGetMapSize(map).width);
        ASSERT_EQ(1u, env.prompts.shown.size());
        EXPECT_NE(std::u16string::npos, env.prompts.shown[0].find(u"Cannot write")) << vuUtf16ToUtf8(env.prompts.shown[0]);
        ASSERT_TRUE(v.LoadMapImage(path));
        EXPECT_EQ(2000, kwnGetMapSize(map).width) << "stored once the database takes it";
    }
    kwnClosePrjDB(&prj);
}
