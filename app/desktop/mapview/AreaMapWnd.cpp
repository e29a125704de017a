#include "app/desktop/mapview/AreaMapWnd.h"

#include <algorithm>
#include <cmath>

#include "app/common/logic/StoreFailure.h"
#include "app/desktop/mapview/mapRaster.h"
#include "app/desktop/mapview/mapRasterLoader.h"
#include "app/desktop/mapview/mapTileCache.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/project/MapCalibration.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"
#include "base/imaging/imgCodec.h"
#include "base/vusys/vuWString.h"

namespace {

mapViewEnv_V& defaultEnv() {
    static mapViewEnv_V env;
    return env;
}

}  // namespace

AreaMapWnd_V::AreaMapWnd_V(mapViewEnv_V* env)
    : env_(env ? env : &defaultEnv()), self_(std::make_shared<AreaMapWnd_V*>(this)) {}

AreaMapWnd_V::~AreaMapWnd_V() {
    if (env_->Shared().globalMapView == this) env_->Shared().globalMapView = nullptr;
    self_.reset();
    dropRaster();
}

// The display tiles of the image go with it: the shared cache holds window-system bitmaps,
// which must not outlive the views (nor be left to a static destructor). A load on its way
// goes too.
void AreaMapWnd_V::dropRaster() {
    cancelLoad();
    if (raster_) mapTileCache_C::Shared().DropRaster(raster_->Id());
    raster_.reset();
}

void AreaMapWnd_V::cancelLoad() {
    loader_.reset();  // stops its threads without waiting for a decode
    ++loadGeneration_;
}

// ---------------------------------------------------------------- host helpers

void AreaMapWnd_V::Repaint(bool erase) {
    if (host_) host_->Repaint(erase);
}
void AreaMapWnd_V::DrawNow() {
    if (host_) host_->DrawNow();
}
bool AreaMapWnd_V::HasCapture() const { return host_ && host_->HasCapture(); }

bool AreaMapWnd_V::HasProjectDB() {
    return kwnIsOpen(env_->GetPrjDB());
}

void AreaMapWnd_V::InvalidateObjAt(mvPoint_S) { Repaint(false); }
bool AreaMapWnd_V::OnClickAction(mvPoint_S) { return false; }

// ---------------------------------------------------------------- lifecycle

void AreaMapWnd_V::ResetView() {
    map_ = nullptr;
    calib_.Free();
    dropRaster();
    quietError_.clear();
    viewport_.Reset();
    mouse_.Reset();
    wrap_ = false;
    if (env_->Shared().globalMapView == this) env_->Shared().globalMapView = nullptr;
}

bool AreaMapWnd_V::IsGlobalMap() const { return map_ && map_->fMapGlobal == 1; }
bool AreaMapWnd_V::IsCalibrated() const { return map_ && map_->fBeCal == 1; }

int mvLoadMapCalibration(kwnMapRec_S* map, CalibTransform_C& calib) {
    if (map && map->fMapGlobal == 1) {
        calib.Free();
        return 0;
    }
    return prjLoadMapCalibration(map, calib);
}

void AreaMapWnd_V::SetMapRec(kwnMapRec_S* map) {
    map_ = map;
    if (!map) return;
    if (map->fMapGlobal == 1) {
        if (map->fBeCal == 1) BuildGlobalCalibration();
        return;
    }
    // Every stored point is loaded, also on a map not flagged calibrated: a map left with one
    // point (or whose flag was lost) keeps its table equal to its points, and a second point
    // then calibrates it from both.
    mvLoadMapCalibration(map, calib_);
}

bool AreaMapWnd_V::CanConvertGeo() { return calib_.GetCount() >= 2 && calib_.Solve(); }

// ---------------------------------------------------------------- image

void AreaMapWnd_V::TakeImage(int width, int height, bool storeSize) {
    viewport_.TakeImage(width, height);
    mouse_.SetDelta({});
    if (storeSize) storeMapSize(width, height);
}

void AreaMapWnd_V::storeMapSize(int width, int height) {
    if (!map_ || (map_->fMapWidth == width && map_->fMapHeight == height) || !kwnLiveRecDB(map_)) return;
    if (kwnSetMapSize(map_, {width, height})) return;
    if (PrjPrompts_V* prompts = env_->GetPrompts()) prompts->ShowError(StoreFailureText(kwnRecDB(map_)));
}

void AreaMapWnd_V::reportImageError(const std::u16string& text) {
    bool& shown = env_->Shared().imageErrorShown;
    if (shown) return;
    shown = true;
    if (PrjPrompts_V* prompts = env_->GetPrompts())
        prompts->Ask({u"Open Image Error", text, PrjPrompts_V::buttonsOk, PrjPrompts_V::iconWarning, PrjPrompts_V::answerOk});
}

std::u16string AreaMapWnd_V::imageErrorText(std::u16string_view path) const {
    // A picture gone from the project has no path: the map's own file name says which.
    const std::u16string_view named = path.empty() && map_ && map_->fFile ? std::u16string_view(map_->fFile) : path;
    return vuFormat(u"Can't open image - %s!", named);
}

bool AreaMapWnd_V::startTwoStepLoad(std::u16string_view path, bool quiet) {
    int width = 0, height = 0;
    mapViewHost_V::uiPost_F post = host_ ? host_->UiPoster() : mapViewHost_V::uiPost_F();
    if (!post || !imgJpegFileSize(path, width, height) || int64_t(width) * height < twoStepPixels_) return false;
    dropRaster();
    // The size is stored with the whole picture: a file that fails to decode stores nothing.
    TakeImage(width, height, false);
    loadingPath_ = path;
    quietLoad_ = quiet;
    quietError_.clear();
    const uint64_t generation = loadGeneration_;
    std::weak_ptr<AreaMapWnd_V*> back = self_;
    loader_ = std::make_unique<mapRasterLoader_C>(
        std::u16string(path), width, height, std::move(post), [back, generation](const mapRasterLoader_C::step_S& step) {
            if (const auto view = back.lock()) (*view)->onLoadStep(generation, step.raster, step.whole);
        });
    if (!loader_->Started()) {
        // No thread for the decode: the caller decodes on the spot.
        cancelLoad();
        return false;
    }
    Repaint(true);
    OnViewChanged();
    return true;
}

bool AreaMapWnd_V::LoadMapImage(std::u16string_view path) {
    if (startTwoStepLoad(path, false)) return true;
    std::u16string text;
    if (!TryLoadMapImage(path, text)) {
        reportImageError(text);
        return false;
    }
    env_->Shared().imageErrorShown = false;
    return true;
}

bool AreaMapWnd_V::LoadMapImageQuietly(std::u16string_view path, std::u16string& errorText) {
    return startTwoStepLoad(path, true) || TryLoadMapImage(path, errorText);
}

void AreaMapWnd_V::pictureChanged() {
    AreaMapWnd_V* global = env_->Shared().globalMapView;
    if (global && global != this) global->OnMapPictureChanged(*this);
}

void AreaMapWnd_V::OnMapPictureChanged(AreaMapWnd_V& other) {
    if (IsGlobalMap() && other.IsCalibrated()) Repaint(false);
}

void AreaMapWnd_V::onLoadStep(uint64_t generation, const std::shared_ptr<mapRaster_C>& raster, bool whole) {
    if (generation != loadGeneration_ || !loader_) return;  // dropped meanwhile
    if (whole) loader_.reset();  // its last step: the threads end at once
    if (whole && !raster) {
        dropRaster();
        viewport_.DropImage();
        Repaint(true);
        OnViewChanged();
        const std::u16string text = imageErrorText(loadingPath_);
        const AreaMapWnd_V* global = env_->Shared().globalMapView;
        if (quietLoad_ && global && global != this) quietError_ = text;
        else reportImageError(text);
        pictureChanged();
        return;
    }
    if (!raster) return;
    if (whole) {
        ++loadGeneration_;
        env_->Shared().imageErrorShown = false;
        if (raster->Width() != viewport_.ImageWidth() || raster->Height() != viewport_.ImageHeight()) {
            SetRaster(raster);  // the file changed since its header was read
            pictureChanged();
            return;
        }
        storeMapSize(viewport_.ImageWidth(), viewport_.ImageHeight());
    }
    // The new picture takes the old one's place: the same size, zoom and place.
    if (raster_) mapTileCache_C::Shared().DropRaster(raster_->Id());
    raster_ = raster;
    Repaint(false);
    pictureChanged();
}

bool AreaMapWnd_V::TryLoadMapImage(std::u16string_view path, std::u16string& errorText) {
    cancelLoad();
    quietError_.clear();
    if (host_) host_->SetBusy(true);
    std::u16string error;
    std::shared_ptr<mapRaster_C> raster = mapRaster_C::Load(path, error);
    if (host_) host_->SetBusy(false);
    if (!raster) {
        errorText = imageErrorText(path);
        return false;
    }
    SetRaster(std::move(raster));
    return true;
}

void AreaMapWnd_V::SetRaster(std::shared_ptr<mapRaster_C> raster) {
    dropRaster();
    raster_ = std::move(raster);
    if (!raster_) return;
    TakeImage(raster_->Width(), raster_->Height());
    OnViewChanged();
}

mvSize_S mvGlobalMapSize(const kwnMapExtent_S& e) {
    const double d1 = GeoDistanceKm(e.maxLon, e.minLat, e.minLon, e.minLat);
    const double d2 = GeoDistanceKm(e.minLon, e.maxLat, e.minLon, e.minLat);
    const int s = AreaMapWnd_V::globalShortSide;
    // A thin or empty box would divide by (almost) zero and ask for a bitmap of gigabytes.
    if (!std::isfinite(d1) || !std::isfinite(d2) || d1 <= 0.0 || d2 <= 0.0) return {s, s};
    const double limit = AreaMapWnd_V::maxGlobalSide;
    if (d1 >= d2) return {static_cast<int>(std::min(d1 * s / d2, limit)), s};
    return {s, static_cast<int>(std::min(d2 * s / d1, limit))};
}

bool AreaMapWnd_V::BuildGlobalCalibration() {
    calib_.Free();
    if (!env_->Shared().globalMapView) env_->Shared().globalMapView = this;
    if (!map_) return true;
    const kwnMapExtent_S e = kwnGetMapExtent(map_);
    const mvSize_S size = mvGlobalMapSize(e);
    storeMapSize(size.width, size.height);
    if (!e.IsEmpty()) {
        calib_.AddPnt(0, size.height, e.lbLon, e.lbLat);
        calib_.AddPnt(size.width, 0, e.ruLon, e.ruLat);
        calib_.AddPnt(0, 0, e.luLon, e.luLat);
        calib_.AddPnt(size.width, size.height, e.rbLon, e.rbLat);
    }
    if (viewport_.HasImage()) CreateGlobalImage();
    return true;
}

bool AreaMapWnd_V::CreateGlobalImage() {
    dropRaster();
    viewport_.DropImage();
    if (!map_) return true;
    int w = map_->fMapWidth, h = map_->fMapHeight;
    if (w <= 0 || h <= 0 || w > maxGlobalSide || h > maxGlobalSide) {
        const mvSize_S size = mvGlobalMapSize(kwnGetMapExtent(map_));
        w = size.width;
        h = size.height;
    }
    TakeImage(w, h);
    OnViewChanged();
    return !viewport_.HasImage();
}

// ---------------------------------------------------------------- conversions

kwnLonLat_S AreaMapWnd_V::ImageToLatLong(mvPoint_S p) {
    const CalibGeo_S g = calib_.PixelToGeo(p.x, p.y);
    return {g.longitude, g.latitude};
}

mvPoint_S AreaMapWnd_V::LatLongToImage(kwnLonLat_S ll) {
    const CalibPixel_S p = calib_.GeoToPixel(ll.lon, ll.lat);
    return {p.x, p.y};
}

kwnMapExtent_S AreaMapWnd_V::ImageRectToGeoQuad(const mvRect_S& r) {
    return kwnMapExtent_S::FromCorners(ImageToLatLong({r.left, r.top}), ImageToLatLong({r.left, r.bottom}),
                                       ImageToLatLong({r.right, r.bottom}), ImageToLatLong({r.right, r.top}));
}

void AreaMapWnd_V::GeoQuadToPixelQuad(const kwnMapExtent_S& e, mvPoint_S out[4]) {
    out[0] = LatLongToImage({e.lbLon, e.lbLat});
    out[1] = LatLongToImage({e.luLon, e.luLat});
    out[2] = LatLongToImage({e.ruLon, e.ruLat});
    out[3] = LatLongToImage({e.rbLon, e.rbLat});
}

bool AreaMapWnd_V::GetImageExtent(kwnMapExtent_S& out) {
    out = kwnMapExtent_S();
    if (!viewport_.HasImage() || calib_.GetCount() < 2) return false;
    out = ImageRectToGeoQuad({0, 0, viewport_.ImageWidth(), viewport_.ImageHeight()});
    return true;
}

// ---------------------------------------------------------------- zoom

void AreaMapWnd_V::zoomChanged() {
    Repaint(true);
    OnViewChanged();
    OnZoomChanged();
}

void AreaMapWnd_V::SetZoom(int zoom) {
    viewport_.SetZoom(zoom);
    zoomChanged();
}

void AreaMapWnd_V::ZoomIn() {
    HidePOIInfoTip();
    if (const int next = mapViewport_C::NextZoomIn(viewport_.GetZoom(), wrap_)) SetZoom(next);
}

void AreaMapWnd_V::ZoomOut() {
    HidePOIInfoTip();
    OnZoomingOut();
    if (const int next = mapViewport_C::NextZoomOut(viewport_.GetZoom())) SetZoom(next);
}

void AreaMapWnd_V::ZoomInWrap() {
    wrap_ = true;
    ZoomIn();
    wrap_ = false;
}

void AreaMapWnd_V::ZoomToFit() {
    HidePOIInfoTip();
    if (viewport_.ZoomToFit()) zoomChanged();
}

// ---------------------------------------------------------------- scrolling

void AreaMapWnd_V::ScrollStep(scrollDir_E dir) {
    const mvRect_S& client = viewport_.GetClientRect();
    const mvSize_S size = host_ ? host_->GetWindowSize() : mvSize_S{client.Width(), client.Height()};
    const int sx = size.width / 10, sy = size.height / 10;
    mvPoint_S d;
    switch (dir) {
        case scrollDown: d = {0, sy}; break;
        case scrollUp: d = {0, -sy}; break;
        case scrollRight: d = {sx, 0}; break;
        case scrollLeft: d = {-sx, 0}; break;
    }
    if (d.x == 0 && d.y == 0) return;
    AdjustScroll(&d);
    mouse_.SetDelta(d);
    if (d.x != 0 || d.y != 0) viewport_.ScrollBy(d);
    Repaint(false);
}

void AreaMapWnd_V::CenterOn(mvPoint_S p) {
    viewport_.CenterOn(p);
    Repaint(true);
}

// ---------------------------------------------------------------- window events

void AreaMapWnd_V::OnSize(int w, int h) {
    viewport_.Resize(w, h);
    Repaint(false);
}

bool AreaMapWnd_V::OnKeyDown(key_E key) {
    switch (key) {
        case keyDown: ScrollStep(scrollDown); return false;
        case keyUp: ScrollStep(scrollUp); return false;
        case keyLeft: ScrollStep(scrollLeft); return false;
        case keyRight: ScrollStep(scrollRight); return false;
        case keyEnter: return OnEnterKey();
    }
    return false;
}
