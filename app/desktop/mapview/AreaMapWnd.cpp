/*
 * Implements the map view model without any window. The constructor guarantees an environment, and
 * host calls are dropped while no window host is set. SetMapRec chooses the map and fills the
 * calibration: stored points for an ordinary map, or four extent corners on a global-map-sized
 * image for the global map. Zoom and scroll commands change the viewport, then repaint and notify
 * the panes. The first view that builds a global calibration claims the environment's shared
 * global-view slot, and every other view's picture changes reach only that view.
 */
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

// A view made without an environment (the benchmark, tests) has one of its own, shared with no
// other view.
AreaMapWnd_V::AreaMapWnd_V(mapViewEnv_V* env) : env_(env) {
    // After this env_ is never null, so every other method dereferences it unchecked.
    if (!env_) {
        ownEnv_ = std::make_unique<mapViewEnv_V>();
        env_ = ownEnv_.get();
    }
}

AreaMapWnd_V::~AreaMapWnd_V() {
    // The shared slot must not keep pointing at a destroyed view; another view's registration is
    // left alone.
    if (env_->Shared().globalMapView == this) env_->Shared().globalMapView = nullptr;
}

// ---------------------------------------------------------------- host helpers

void AreaMapWnd_V::Repaint(bool erase) {
    // Without a host (tests, or after the window cleared it in its destructor) the request is
    // dropped.
    if (host_) host_->Repaint(erase);
}
void AreaMapWnd_V::DrawNow() {
    if (host_) host_->DrawNow();
}
bool AreaMapWnd_V::HasCapture() const { return host_ && host_->HasCapture(); }

bool AreaMapWnd_V::HasProjectDB() {
    return kwnIsOpen(env_->GetPrjDB());
}

// Default: the point is ignored and the whole client area repaints; OnClickAction handles no
// click.
void AreaMapWnd_V::InvalidateObjAt(mvPoint_S) { Repaint(false); }
bool AreaMapWnd_V::OnClickAction(mvPoint_S) { return false; }

// ---------------------------------------------------------------- lifecycle

void AreaMapWnd_V::ResetView() {
    // Map, calibration, picture, placement and mouse state all go back to empty, and a global view
    // gives up the shared slot so other maps' picture changes stop reaching it.
    map_ = nullptr;
    calib_.Free();
    image_.Reset();
    viewport_.Reset();
    mouse_.Reset();
    wrap_ = false;
    if (env_->Shared().globalMapView == this) env_->Shared().globalMapView = nullptr;
}

// The flags count only when exactly 1; any other value reads as not global or not calibrated.
bool AreaMapWnd_V::IsGlobalMap() const { return map_ && map_->fMapGlobal == 1; }
bool AreaMapWnd_V::IsCalibrated() const { return map_ && map_->fBeCal == 1; }

int mvLoadMapCalibration(kwnMapRec_S* map, CalibTransform_C& calib) {
    // The global map's stored points are never read: its table is emptied and the count is 0.
    if (map && map->fMapGlobal == 1) {
        calib.Free();
        return 0;
    }
    return prjLoadMapCalibration(map, calib);
}

void AreaMapWnd_V::SetMapRec(kwnMapRec_S* map) {
    map_ = map;
    if (!map) return;
    // A global map not flagged calibrated keeps calib_ as it stands.
    if (map->fMapGlobal == 1) {
        if (map->fBeCal == 1) BuildGlobalCalibration();
        return;
    }
    // Every stored point is loaded, also on a map not flagged calibrated: a map left with one
    // point (or whose flag was lost) keeps its table equal to its points, and a second point
    // then calibrates it from both.
    mvLoadMapCalibration(map, calib_);
}

// Solve runs only with two or more points, and again on every call.
bool AreaMapWnd_V::CanConvertGeo() { return calib_.GetCount() >= 2 && calib_.Solve(); }

// ---------------------------------------------------------------- image

void AreaMapWnd_V::TakeImage(int width, int height, bool storeSize) {
    viewport_.TakeImage(width, height);
    // The mouse's last scroll delta is cleared for the new image.
    mouse_.SetDelta({});
    if (storeSize) StoreMapSize(width, height);
}

void AreaMapWnd_V::StoreMapSize(int width, int height) {
    // No write is tried without a map, with an unchanged size, or when the record's database is
    // not live.
    if (!map_ || (map_->fMapWidth == width && map_->fMapHeight == height) || !kwnLiveRecDB(map_)) return;
    // A true result means the size was stored; otherwise the error text goes to the prompts, if
    // any.
    if (kwnSetMapSize(map_, {width, height})) return;
    if (PrjPrompts_V* prompts = env_->GetPrompts()) prompts->ShowError(StoreFailureText(kwnRecDB(map_)));
}

mapViewsShared_S& AreaMapWnd_V::SharedViews() { return env_->Shared(); }

PrjPrompts_V* AreaMapWnd_V::Prompts() { return env_->GetPrompts(); }

void AreaMapWnd_V::PictureChanged() {
    // Only the registered global view hears, and never about its own picture.
    AreaMapWnd_V* global = env_->Shared().globalMapView;
    if (global && global != this) global->OnMapPictureChanged(*this);
}

bool AreaMapWnd_V::HasOtherGlobalMapView() const {
    const AreaMapWnd_V* global = env_->Shared().globalMapView;
    return global && global != this;
}

void AreaMapWnd_V::OnMapPictureChanged(AreaMapWnd_V& other) {
    // Maps that are not calibrated have no place on the global map, so their changes draw nothing.
    if (IsGlobalMap() && other.IsCalibrated()) Repaint(false);
}

mvSize_S mvGlobalMapSize(const kwnMapExtent_S& e) {
    const double d1 = GeoDistanceKm(e.maxLon, e.minLat, e.minLon, e.minLat);
    const double d2 = GeoDistanceKm(e.minLon, e.maxLat, e.minLon, e.minLat);
    // d1 runs east–west along minLat, d2 north–south along minLon. For example, d1=200 km and
    // d2=100 km give {2000, 1000}, while d1=100000 and d2=1 are held at {64000, 1000}; min runs
    // before the cast, so the int never overflows.
    const int s = AreaMapWnd_V::globalShortSide;
    // A thin or empty box would divide by (almost) zero and ask for a bitmap of gigabytes.
    if (!std::isfinite(d1) || !std::isfinite(d2) || d1 <= 0.0 || d2 <= 0.0) return {s, s};
    const double limit = AreaMapWnd_V::maxGlobalSide;
    if (d1 >= d2) return {static_cast<int>(std::min(d1 * s / d2, limit)), s};
    return {s, static_cast<int>(std::min(d2 * s / d1, limit))};
}

bool AreaMapWnd_V::BuildGlobalCalibration() {
    calib_.Free();
    // The first view to build claims the slot; a later one does not replace it.
    if (!env_->Shared().globalMapView) env_->Shared().globalMapView = this;
    if (!map_) return true;
    const kwnMapExtent_S e = kwnGetMapExtent(map_);
    const mvSize_S size = mvGlobalMapSize(e);
    // The size is stored before the points, so their pixel corners match it: y grows downward, so
    // the left-bottom corner sits at (0, height) and the right-upper one at (width, 0).
    StoreMapSize(size.width, size.height);
    // An empty extent adds no points, so CanConvertGeo stays false.
    if (!e.IsEmpty()) {
        calib_.AddPnt(0, size.height, e.lbLon, e.lbLat);
        calib_.AddPnt(size.width, 0, e.ruLon, e.ruLat);
        calib_.AddPnt(0, 0, e.luLon, e.luLat);
        calib_.AddPnt(size.width, size.height, e.rbLon, e.rbLat);
    }
    // The grey image is remade only when one is already shown.
    if (viewport_.HasImage()) CreateGlobalImage();
    return true;
}

bool AreaMapWnd_V::CreateGlobalImage() {
    image_.Drop();
    viewport_.DropImage();
    if (!map_) return true;
    int w = map_->fMapWidth, h = map_->fMapHeight;
    // A stored size that is missing or above maxGlobalSide is replaced by the size computed from
    // the extent.
    if (w <= 0 || h <= 0 || w > maxGlobalSide || h > maxGlobalSide) {
        const mvSize_S size = mvGlobalMapSize(kwnGetMapExtent(map_));
        w = size.width;
        h = size.height;
    }
    TakeImage(w, h, true);
    OnViewChanged();
    // True when TakeImage produced no image.
    return !viewport_.HasImage();
}

// ---------------------------------------------------------------- conversions

kwnLonLat_S mvImageToLatLong(CalibTransform_C& calib, mvPoint_S p) {
    const CalibGeo_S g = calib.PixelToGeo(p.x, p.y);
    return {g.longitude, g.latitude};
}

mvPoint_S mvLatLongToImage(CalibTransform_C& calib, kwnLonLat_S ll) {
    const CalibPixel_S p = calib.GeoToPixel(ll.lon, ll.lat);
    return {p.x, p.y};
}

kwnMapExtent_S mvImageRectToGeoQuad(CalibTransform_C& calib, const mvRect_S& r) {
    // Corners go in the order left-top, left-bottom, right-bottom, right-top.
    return kwnMapExtent_S::FromCorners(
        mvImageToLatLong(calib, {r.left, r.top}), mvImageToLatLong(calib, {r.left, r.bottom}),
        mvImageToLatLong(calib, {r.right, r.bottom}), mvImageToLatLong(calib, {r.right, r.top}));
}

void mvGeoQuadToPixelQuad(CalibTransform_C& calib, const kwnMapExtent_S& e, mvPoint_S out[4]) {
    out[0] = mvLatLongToImage(calib, {e.lbLon, e.lbLat});
    out[1] = mvLatLongToImage(calib, {e.luLon, e.luLat});
    out[2] = mvLatLongToImage(calib, {e.ruLon, e.ruLat});
    out[3] = mvLatLongToImage(calib, {e.rbLon, e.rbLat});
}

bool mvGetImageExtent(AreaMapWnd_V& view, kwnMapExtent_S& out) {
    // Cleared first, so a false return leaves an empty extent.
    out = kwnMapExtent_S();
    const mapViewport_C& v = view.Viewport();
    // Only the point count is checked here, not Solve.
    if (!v.HasImage() || view.Calibration().GetCount() < 2) return false;
    out = mvImageRectToGeoQuad(view.Calibration(), {0, 0, v.ImageWidth(), v.ImageHeight()});
    return true;
}

// ---------------------------------------------------------------- zoom

void AreaMapWnd_V::zoomChanged() {
    // Order: repaint first, then the panes through OnViewChanged, then OnZoomChanged.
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
    // A zero result means there is no further step, so the zoom stays.
    if (const int next = mapViewport_C::NextZoomIn(viewport_.GetZoom(), wrap_)) SetZoom(next);
}

void AreaMapWnd_V::ZoomOut() {
    HidePOIInfoTip();
    OnZoomingOut();
    // OnZoomingOut runs even when no zoom-out step follows.
    if (const int next = mapViewport_C::NextZoomOut(viewport_.GetZoom())) SetZoom(next);
}

void AreaMapWnd_V::ZoomInWrap() {
    // wrap_ is true only for this call, which ZoomIn passes to NextZoomIn.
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
    // The step is a tenth of the window: an 800×600 window scrolls 80 or 60 px, and a side under
    // 10 px gives 0 and returns.
    const int sx = size.width / 10, sy = size.height / 10;
    mvPoint_S d;
    switch (dir) {
        case scrollDown: d = {0, sy}; break;
        case scrollUp: d = {0, -sy}; break;
        case scrollRight: d = {sx, 0}; break;
        case scrollLeft: d = {-sx, 0}; break;
    }
    if (d.x == 0 && d.y == 0) return;
    // AdjustScroll may shrink the delta. The mouse gets the adjusted value, and the viewport moves
    // only if it is non-zero, but the view repaints either way.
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
        // Arrow keys report false although they scroll; only Enter can report true, through
        // OnEnterKey.
        case keyDown: ScrollStep(scrollDown); return false;
        case keyUp: ScrollStep(scrollUp); return false;
        case keyLeft: ScrollStep(scrollLeft); return false;
        case keyRight: ScrollStep(scrollRight); return false;
        case keyEnter: return OnEnterKey();
    }
    return false;
}
