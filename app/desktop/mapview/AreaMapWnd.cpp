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

int clampZoom(long long zoom) {
    return static_cast<int>(std::clamp<long long>(zoom, AreaMapWnd_V::minZoom, AreaMapWnd_V::maxZoom));
}

// trunc of a float into the zoom range; a value that is not finite counts as the top.
int zoomFromFloat(float value) {
    if (!std::isfinite(value) || value >= static_cast<float>(AreaMapWnd_V::maxZoom)) return AreaMapWnd_V::maxZoom;
    return clampZoom(static_cast<long long>(value));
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
    imageW_ = imageH_ = 0;
    zoom_ = 100;
    delta_ = {};
    remX_ = remY_ = 0.0;
    areaZoomArmed_ = clickArmed_ = dragStarted_ = panned_ = false;
    wrap_ = false;
    client_ = {};
    zoomBand_ = {};
    mode_ = mouseIdle;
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
    imageW_ = width;
    imageH_ = height;
    if (client_.IsEmpty()) visible_ = {0, 0, width, height};
    else visible_ = mvCenteredRect(width / 2, height / 2, client_.Width(), client_.Height());
    // A new image opens centred: left = W/2 - cw/2, right = W/2 + cw/2.
    zoom_ = 100;
    delta_ = {};
    remX_ = remY_ = 0.0;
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
        imageW_ = imageH_ = 0;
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
        if (raster->Width() != imageW_ || raster->Height() != imageH_) {
            SetRaster(raster);  // the file changed since its header was read
            pictureChanged();
            return;
        }
        storeMapSize(imageW_, imageH_);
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
    if (HasImage()) CreateGlobalImage();
    return true;
}

bool AreaMapWnd_V::CreateGlobalImage() {
    dropRaster();
    imageW_ = imageH_ = 0;
    if (!map_) return true;
    int w = map_->fMapWidth, h = map_->fMapHeight;
    if (w <= 0 || h <= 0 || w > maxGlobalSide || h > maxGlobalSide) {
        const mvSize_S size = mvGlobalMapSize(kwnGetMapExtent(map_));
        w = size.width;
        h = size.height;
    }
    TakeImage(w, h);
    OnViewChanged();
    return !HasImage();
}

// ---------------------------------------------------------------- conversions

float AreaMapWnd_V::zoomFactor() const { return static_cast<float>(1.0 / (zoom_ / 100.0)); }

mvRect_S AreaMapWnd_V::ShownArea() const {
    const float f = zoomFactor();
    const int cx = visible_.CenterX(), cy = visible_.CenterY();
    const int hw = static_cast<int>(visible_.Width() * f * 0.5);
    const int hh = static_cast<int>(visible_.Height() * f * 0.5);
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

mvPoint_S AreaMapWnd_V::ImageToClient(mvPoint_S image) const { return MapRectToRect(image, ShownArea(), client_); }
mvPoint_S AreaMapWnd_V::ClientToImage(mvPoint_S client) const { return MapRectToRect(client, client_, ShownArea()); }

mvRect_S AreaMapWnd_V::ClientRectToImageRect(const mvRect_S& r) const {
    const mvPoint_S a = ClientToImage({r.left, r.top});
    const mvPoint_S b = ClientToImage({r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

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
    if (!HasImage() || calib_.GetCount() < 2) return false;
    out = ImageRectToGeoQuad({0, 0, imageW_, imageH_});
    return true;
}

// ---------------------------------------------------------------- zoom

void AreaMapWnd_V::setZoomKeepCentre(int zoom) {
    zoom_ = clampZoom(zoom);
    remX_ = remY_ = 0.0;
    visible_ = mvCentreFittingAxes(visible_, zoomFactor(), imageW_, imageH_);
    Repaint(true);
    OnViewChanged();
    OnZoomChanged();
}

void AreaMapWnd_V::SetZoom(int zoom) { setZoomKeepCentre(zoom); }

void AreaMapWnd_V::ZoomIn() {
    HidePOIInfoTip();
    int next = 0;
    if (zoom_ >= zoomSteps[std::size(zoomSteps) - 1]) {
        if (!wrap_) return;
        next = zoomSteps[0];
    } else {
        for (int s : zoomSteps) {
            if (s > zoom_) {
                next = s;
                break;
            }
        }
    }
    setZoomKeepCentre(next);
}

void AreaMapWnd_V::ZoomOut() {
    HidePOIInfoTip();
    OnZoomingOut();
    if (zoom_ <= zoomSteps[0]) return;
    int next = zoomSteps[0];
    for (int s : zoomSteps) {
        if (s < zoom_) next = s;
    }
    setZoomKeepCentre(next);
}

void AreaMapWnd_V::ZoomInWrap() {
    wrap_ = true;
    ZoomIn();
    wrap_ = false;
}

float AreaMapWnd_V::GetFitRatio() const {
    const float clientAspect = static_cast<float>(client_.Width()) / static_cast<float>(client_.Height());
    const float imageAspect = static_cast<float>(imageW_) / static_cast<float>(imageH_);
    if (clientAspect >= imageAspect) return static_cast<float>(imageH_) / static_cast<float>(client_.Height());
    return static_cast<float>(imageW_) / static_cast<float>(client_.Width());
}

void AreaMapWnd_V::ZoomToFit() {
    HidePOIInfoTip();
    // Without an image or with no client area the ratio divides by zero: nothing to fit.
    if (!HasImage() || client_.IsEmpty()) return;
    const float ratio = GetFitRatio();
    zoom_ = zoomFromFloat((1.0f / ratio) * 100.0f);
    remX_ = remY_ = 0.0;
    visible_ = mvCenteredRect(imageW_ / 2, imageH_ / 2, client_.Width(), client_.Height());
    Repaint(true);
    OnViewChanged();
    OnZoomChanged();
}

void AreaMapWnd_V::ZoomToClientRect(const mvRect_S& r) {
    const mvPoint_S a = ClientToImage({r.left, r.top});
    const mvPoint_S b = ClientToImage({r.right, r.bottom});
    ZoomToImageRect({a.x, a.y, b.x, b.y});
}

void AreaMapWnd_V::ZoomToImageRect(const mvRect_S& r) {
    const int rw = r.right - r.left, rh = r.bottom - r.top;
    // A band without width or height (a click while area zoom is armed) says nothing.
    if (rw <= 0 || rh <= 0 || client_.IsEmpty()) return;
    const float ca = static_cast<float>(client_.Width()) / static_cast<float>(client_.Height());
    const float ra = static_cast<float>(rw) / static_cast<float>(rh);
    int nw = 0, nh = 0;
    float s = 0.0f;
    if (ca < ra) {
        nw = rw;
        nh = static_cast<int>(rw / ca);
        s = static_cast<float>(nw) / static_cast<float>(client_.Width());
    } else {
        nh = rh;
        nw = static_cast<int>(ca * rh);
        s = static_cast<float>(nh) / static_cast<float>(client_.Height());
    }
    const float wanted = (1.0f / s) * 100.0f;
    const bool held = !(wanted >= static_cast<float>(minZoom) && wanted < static_cast<float>(maxZoom + 1));
    zoom_ = zoomFromFloat(wanted);
    remX_ = remY_ = 0.0;
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    mvRect_S v{static_cast<int>(cx - (nw / 2) / s), static_cast<int>(cy - (nh / 2) / s),
               static_cast<int>(cx + (nw / 2) / s), static_cast<int>(cy + (nh / 2) / s)};
    // A band of a pixel or two (or one that needs a zoom beyond the limit) leaves halves of 0:
    // the visible rectangle is then the client's size on the band's centre, as it is otherwise.
    if (v.IsEmpty() || held)
        v = mvCenteredRect(cx, cy, client_.Width(), client_.Height());
    visible_ = v;
    Repaint(true);
    OnViewChanged();
}

// ---------------------------------------------------------------- scrolling

void AreaMapWnd_V::ClampScroll(mvPoint_S* s) const {
    if (!HasImage()) return;
    mvClampScrollStep(visible_, zoomFactor(), imageW_, imageH_, s);
}

void AreaMapWnd_V::ScrollBy() {
    const float f = zoomFactor();
    // Above 100 % a client pixel is less than an image pixel; the part of a pixel that a move
    // does not reach is kept for the next move, so a slow drag still moves the map.
    const double wantX = delta_.x * f + remX_;
    const double wantY = delta_.y * f + remY_;
    mvPoint_S s{static_cast<int>(wantX), static_cast<int>(wantY)};
    remX_ = wantX - s.x;
    remY_ = wantY - s.y;
    const mvPoint_S asked = s;
    ClampScroll(&s);
    if (s.x != asked.x) remX_ = 0.0;
    if (s.y != asked.y) remY_ = 0.0;
    visible_ = mvCentreFittingAxes(visible_.Offset(s.x, s.y), f, imageW_, imageH_);
}

void AreaMapWnd_V::ScrollStep(scrollDir_E dir) {
    const mvSize_S size = host_ ? host_->GetWindowSize() : mvSize_S{client_.Width(), client_.Height()};
    const int sx = size.width / 10, sy = size.height / 10;
    mvPoint_S d;
    switch (dir) {
        case scrollDown: d = {0, sy}; break;
        case scrollUp: d = {0, -sy}; break;
        case scrollRight: d = {sx, 0}; break;
        case scrollLeft: d = {-sx, 0}; break;
    }
    if (d.x == 0 && d.y == 0) return;
    delta_ = d;
    AdjustScroll(&delta_);
    if (delta_.x != 0 || delta_.y != 0) ScrollBy();
    Repaint(false);
}

void AreaMapWnd_V::CenterOn(mvPoint_S p) {
    visible_ = mvCenteredRect(p.x, p.y, client_.Width(), client_.Height());
    Repaint(true);
}

void AreaMapWnd_V::ToggleAreaZoom() {
    HidePOIInfoTip();
    areaZoomArmed_ = !areaZoomArmed_;
    mode_ = areaZoomArmed_ ? mouseAreaZoom : mouseIdle;
    if (!areaZoomArmed_) zoomBand_ = {};
}

void AreaMapWnd_V::ToggleClickAction() {
    clickArmed_ = !clickArmed_;
    mode_ = clickArmed_ ? mouseClickArmed : mouseIdle;
}

// ---------------------------------------------------------------- window events

void AreaMapWnd_V::OnSize(int w, int h) {
    client_ = {0, 0, std::max(w, 0), std::max(h, 0)};
    visible_ = mvCentreFittingAxes(
        mvCenteredRect(visible_.CenterX(), visible_.CenterY(), client_.Width(), client_.Height()), zoomFactor(),
        imageW_, imageH_);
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

void AreaMapWnd_V::OnLButtonDown(mvPoint_S p) {
    delta_ = {};
    press_ = p;
    if (areaZoomArmed_) {
        mode_ = mouseAreaZoom;
        last_ = p;
    } else if (mode_ == mouseObjectUnder) {
        HitTestSelect(p);
        mode_ = mouseObjectPressed;
        dragStarted_ = false;
        if (host_) host_->StartDragTimer(dragTimerMs);
    } else {
        mode_ = mousePanning;
        panned_ = false;
        remX_ = remY_ = 0.0;
        last_ = p;
    }
    if (host_) host_->CaptureMouse();
}

void AreaMapWnd_V::OnMouseMove(mvPoint_S p) {
    OnHover(p);
    if (!HasCapture()) return;
    if (areaZoomArmed_) {
        zoomBand_ = mvRectOfPoints(press_, p);
        Repaint(false);
    } else if (mode_ == mouseObjectPressed) {
        InvalidateObjAt(last_);
        if (dragStarted_) HidePOIInfoTip();
        delta_ = {p.x - press_.x, p.y - press_.y};
        if (!dragStarted_ && (std::abs(delta_.x) >= dragStartPx || std::abs(delta_.y) >= dragStartPx)) {
            dragStarted_ = true;
            InvalidateObjAt(p);
        }
    } else if (mode_ == mousePanning) {
        HidePOIInfoTip();
        delta_ = {last_.x - p.x, last_.y - p.y};
        panned_ = true;
        ScrollBy();
        Repaint(false);
    }
    last_ = p;
}

void AreaMapWnd_V::OnDragTimer() {
    if (host_) host_->StopDragTimer();
    if (mode_ != mouseObjectPressed || dragStarted_ || !host_) return;
    const mvPoint_S now = host_->GetPointerPos();
    if (now == press_) return;
    dragStarted_ = true;
    delta_ = {now.x - press_.x, now.y - press_.y};
    InvalidateObjAt(now);
}

void AreaMapWnd_V::OnLButtonUp(mvPoint_S p) {
    if (!HasCapture()) return;
    host_->ReleaseMouse();
    host_->StopDragTimer();
    mode_ = mouseIdle;
    if (areaZoomArmed_) {
        zoomBand_ = {};
        ZoomToClientRect(mvRectOfPoints(press_, p));
        areaZoomArmed_ = false;
        if (clickArmed_) mode_ = mouseClickArmed;
        OnZoomChanged();
    } else if (dragStarted_) {
        delta_ = {p.x - press_.x, p.y - press_.y};
        dragStarted_ = false;
        MoveSelObj(delta_);
    } else if (panned_) {
        panned_ = false;
        delta_ = {last_.x - p.x, last_.y - p.y};
        ScrollBy();
        Repaint(false);
        last_ = p;
        if (clickArmed_) mode_ = mouseClickArmed;
    } else if (clickArmed_) {
        clickArmed_ = false;
        OnClickAction(p);
    } else {
        if (HitTestSelect(p)) ShowPOIInfoTip(0);
        else HidePOIInfoTip();
    }
}

void AreaMapWnd_V::OnCaptureLost() {
    if (host_) host_->StopDragTimer();
    zoomBand_ = {};
    dragStarted_ = false;
    panned_ = false;
    delta_ = {};
    remX_ = remY_ = 0.0;
    mode_ = areaZoomArmed_ ? mouseAreaZoom : clickArmed_ ? mouseClickArmed : mouseIdle;
    Repaint(false);
}
