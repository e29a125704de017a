/*
 * Keeps the map view's state without drawing anything: the open project and map, the view centre
 * (cx_, cy_) in image pixels and the zoom as image pixels per client pixel. Pen, key, timer and
 * command events change that state, move the selection, open dialogs through dialogs_ and ask the
 * host for redraws and timers. POIs are found by a longitude/latitude search when the open map is
 * calibrated, otherwise by a pixel search on that map. The pen follows a small state machine that
 * runs from a pen-down through moves to a release or a held timer. PaintPlan turns the state into
 * what the paint draws.
 */
#include "app/handheld/tileview/AreaMapModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/common/logic/StoreFailure.h"
#include "base/project/MapCalibration.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"
#include "base/projectdb/kwnSearch.h"
#include "base/tiles/TileIndex.h"

namespace {

constexpr int globalMapEdge = 1000;   // the global map's plane, image pixels
// Global maps open at this zoom; ClampView lowers it to 1.2 times the zoom that fits the whole
// 1000-pixel plane when that is smaller.
constexpr float globalMapZoom = 5.0f;
constexpr int selectCandidates = 30;  // selection looks at no more POIs than this
constexpr int64_t selectReach = 10000;  // squared image pixels: only POIs closer than 100 qualify
constexpr int labelLimit = 30;        // from this many POIs in view on, only the selection is labelled
constexpr int leaveTapPx = 2;         // a move further than this leaves the tap
constexpr int keyStep = 40;           // image pixels an arrow key moves
// A zoom rectangle narrower or shorter than this many client pixels leaves the zoom as it is.
constexpr int minZoomRectPx = 5;

// Truncates toward zero; values beyond int saturate (a zoom that has run away must not make
// the conversion undefined).
int truncInt(double v) {
    // The negated comparison also catches NaN, which gives 0. For example 3e9 gives INT_MAX and
    // -2.7 gives -2.
    if (!(v > -2147483520.0)) return std::isnan(v) ? 0 : std::numeric_limits<int>::min();
    if (v >= 2147483520.0) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// The database search takes its own rectangle type; the fields are copied one to one.
kwnPixelRect_S pixelRect(const pxRect_S& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

// Higher-resolution screens use larger metrics; the standard resolution keeps the struct's default
// values.
amMetrics_S amMetrics_S::For(bool highResolution) {
    return highResolution ? amMetrics_S{32, 16, 70, 24} : amMetrics_S{};
}

// The box is centred on at.x, half an average character wider on each side than the text, and
// starts just below the icon. For example, with at (100, 50), textWidth 40, avgCharWidth 6,
// iconSize 16, halfIcon 8 and textHeight 12, it spans left 77, right 123, top 59, bottom 72. A
// selected label moves 4 pixels down and is one pixel shorter.
pxRect_S amLabelBox(pxPoint_S at, int textWidth, int textHeight, int avgCharWidth, const amMetrics_S& metrics,
                    bool selected) {
    const int halfChar = avgCharWidth / 2;
    const int left = at.x - halfChar - textWidth / 2;
    const int right = at.x + halfChar + textWidth / 2;
    int top = at.y + metrics.iconSize / 2 + 1;
    int bottom = at.y + metrics.halfIcon + textHeight + (selected ? 1 : 2);
    if (selected) {
        top += 4;
        bottom += 4;
    }
    return {left, top, right, bottom};
}

// Each '&' is doubled, so "R&D" becomes "R&&D". A null name gives an empty string.
std::u16string amLabelText(const char16_t* name) {
    std::u16string out;
    for (const char16_t* c = name; c && *c; ++c) {
        out += *c;
        if (*c == u'&') out += u'&';
    }
    return out;
}

// The tile cache limit follows the screen resolution.
AreaMapModel_C::AreaMapModel_C(AreaMapHost_V& host, AreaMapDialogs_V& dialogs, TileLoader_V& loader,
                               bool highResolution)
    : host_(host),
      dialogs_(dialogs),
      tiles_(loader, highResolution ? TileImage_C::vgaTileLimit : TileImage_C::qvgaTileLimit),
      metrics_(amMetrics_S::For(highResolution)) {}

bool AreaMapModel_C::isGlobal() const { return map_ && map_->fMapGlobal == 1; }
bool AreaMapModel_C::isCalibrated() const { return map_ && map_->fBeCal == 1; }

// The flags record which timer runs, so that stopTimer calls the host only for a running timer.
void AreaMapModel_C::startTimer(int id, int ms) {
    (id == amTimerRedraw ? redrawTimerOn_ : holdTimerOn_) = true;
    host_.StartTimer(id, ms);
}

void AreaMapModel_C::stopTimer(int id) {
    bool& on = id == amTimerRedraw ? redrawTimerOn_ : holdTimerOn_;
    if (!on) return;
    on = false;
    host_.StopTimer(id);
}

// --- map and project --------------------------------------------------------------------

void AreaMapModel_C::clearMap() {
    map_ = nullptr;
    selected_ = nullptr;
    gridFolder_ = vuWString_C();
    mapName_ = vuWString_C();
    imageWidth_ = imageHeight_ = 0;
    calib_.Free();
    tiles_.Clear();
    overviewVisible_ = false;
}

// Giving the same project again keeps its map open.
void AreaMapModel_C::SetProject(kwnPrjDB_S* prj) {
    if (prj == prj_) return;
    clearMap();
    prj_ = prj;
    host_.Redraw();
}

// Zoom-rectangle mode survives a closed project; any other pen state returns to Idle.
void AreaMapModel_C::OnPrjClosed() {
    stopTimer(amTimerRedraw);
    stopTimer(amTimerHold);
    clearMap();
    prj_ = nullptr;
    if (state_ != amPenState_E::ZoomRect) state_ = amPenState_E::Idle;
    host_.Redraw();
}

void AreaMapModel_C::dropDeadSelection() {
    // A deleted record keeps its memory (its id waits for reuse) but is no object any more.
    if (selected_ && (selected_->deleted || !kwnLiveRecDB(selected_))) selected_ = nullptr;
}

// Called after every dialog, because a dialog may have deleted the selected POI or the open map.
void AreaMapModel_C::OnUpdateAllViews() {
    dropDeadSelection();
    if (map_ && (map_->deleted || !kwnLiveRecDB(map_))) clearMap();
    host_.Redraw();
}

// Nothing opens without a project or a map, and any open map is replaced.
void AreaMapModel_C::OpenMap(kwnMapRec_S* map) {
    if (!prj_ || !map) return;
    clearMap();
    map_ = map;
    mapName_ = map->fName ? std::u16string_view(map->fName) : std::u16string_view();
    // The four corners tie the 1000 x 1000 plane to the map's extent with north up: (0, 0) is the
    // minimum longitude and maximum latitude, and (1000, 1000) is the maximum longitude and
    // minimum latitude.
    if (isGlobal()) {
        zoom_ = globalMapZoom;
        imageWidth_ = imageHeight_ = globalMapEdge;
        const kwnMapExtent_S e = kwnGetMapExtent(map);
        calib_.AddPnt(0, 0, e.minLon, e.maxLat);
        calib_.AddPnt(globalMapEdge, globalMapEdge, e.maxLon, e.minLat);
        calib_.AddPnt(0, globalMapEdge, e.minLon, e.minLat);
        calib_.AddPnt(globalMapEdge, 0, e.maxLon, e.maxLat);
    } else {
        gridFolder_ = host_.MapGridFolder(map);
        zoom_ = 1.0f;
        prjTileIndex_S index;
        std::u16string error;
        if (prjReadTileIndex(gridFolder_, index, error) &&
            tiles_.Init(gridFolder_, index.width, index.height, index.tileSize, index.levels)) {
            imageWidth_ = index.width;
            imageHeight_ = index.height;
        } else {
            // No usable pyramid: the map shows the background, with its POIs on the plane of
            // its recorded image size.
            const kwnPixelSize_S size = kwnGetMapSize(map);
            imageWidth_ = size.width > 0 ? size.width : globalMapEdge;
            imageHeight_ = size.height > 0 ? size.height : globalMapEdge;
        }
        // The calibration is loaded only for maps marked as calibrated; without it, QueryPois
        // falls back to the pixel search.
        if (isCalibrated()) {
            prjLoadMapCalibration(map, calib_);
            calib_.Solve();
        }
    }
    // Each map opens centred on its image, and then ClampView snaps a zoom near 1 to exactly 1.
    cx_ = imageWidth_ / 2;
    cy_ = imageHeight_ / 2;
    ClampView(true);
    host_.Redraw();
}

// The POI must be live and must still have its map.
void AreaMapModel_C::ShowPOI(kwnPoiRec_S* poi) {
    if (!prj_ || !poi || !kwnLiveRecDB(poi)) return;
    kwnMapRec_S* own = kwnGetPoiMap(poi);
    if (!own) return;  // its map is gone: there is nothing to show it on
    // When another map or the global map is open, the current map is kept only if both maps are
    // calibrated and the POI falls strictly inside the image; otherwise the POI's own map opens.
    if (own != map_ || isGlobal()) {
        bool keep = false;
        if (map_ && own->fBeCal == 1 && isCalibrated()) {
            const kwnLonLat_S ll = kwnGetObjLatLong(poi);
            const CalibPixel_S p = calib_.GeoToPixel(ll.lon, ll.lat);
            keep = 0 < p.x && p.x < imageWidth_ && 0 < p.y && p.y < imageHeight_;
        }
        if (!keep) OpenMap(own);
        // After OpenMap, PoiPlace measures on the map that now shows, so the view centres on the
        // POI there.
        const pxPoint_S place = PoiPlace(poi);
        cx_ = place.x;
        cy_ = place.y;
        selected_ = poi;
        host_.Redraw();
    } else {
        selected_ = poi;
        const kwnPixel_S p = kwnGetPoiPixel(poi);
        cx_ = p.x;
        cy_ = p.y;
    }
}

void AreaMapModel_C::ShowPOIDetails() {
    dropDeadSelection();
    if (!selected_) return;
    dialogs_.ShowPoiPage(selected_, amPageView);
    OnUpdateAllViews();
}

// --- geometry ---------------------------------------------------------------------------

void AreaMapModel_C::SetClientSize(int width, int height) {
    clientWidth_ = std::max(0, width);
    clientHeight_ = std::max(0, height);
}

// Offsets from the client centre are scaled by the zoom and added to the image centre. For
// example, with a 240 x 320 client, zoom 2 and centre (500, 400), client point (140, 160) maps to
// ((140 - 120) * 2 + 500, 0 + 400) = (540, 400).
pxPoint_S AreaMapModel_C::ClientToImage(pxPoint_S c) const {
    return {truncInt((c.x - clientWidth_ / 2) * zoom_) + cx_, truncInt((c.y - clientHeight_ / 2) * zoom_) + cy_};
}

// This is the inverse of ClientToImage, and it truncates toward zero.
pxPoint_S AreaMapModel_C::ImageToClient(pxPoint_S i) const {
    const float inverse = 1.0f / zoom_;
    return {truncInt((i.x - cx_) * inverse) + clientWidth_ / 2, truncInt((i.y - cy_) * inverse) + clientHeight_ / 2};
}

// The client area scaled by the zoom, centred on the view centre. At zoom 2 a 240 x 320 client
// covers 480 x 640 image pixels.
pxRect_S AreaMapModel_C::VisibleRect() const {
    const int w = truncInt(clientWidth_ * zoom_), h = truncInt(clientHeight_ * zoom_);
    return pxRect_S::At(cx_ - w / 2, cy_ - h / 2, w, h);
}

// With snap, a zoom between 0.5 and 1.5 becomes 1. The zoom may be at most 1.2 times fit, the zoom
// that shows the whole image. The pan limits let the view edges go at least 1000 image pixels
// beyond the image. For example, with an image 2000 wide, a client 240 wide and zoom 1, mx is
// 1000, so cx_ ranges from 120 - 1000 = -880 to 3000 - 120 = 2880.
void AreaMapModel_C::ClampView(bool snap) {
    if (snap && 0.5f < zoom_ && zoom_ < 1.5f) zoom_ = 1.0f;
    const int w = clientWidth_, h = clientHeight_;
    if (w > 0 && h > 0) {
        const float fit = std::max(float(imageWidth_) / w, float(imageHeight_) / h);
        // Without an image there is nothing to fit.
        if (fit > 0 && zoom_ > 1.2 * fit) zoom_ = static_cast<float>(1.2 * fit);
    }
    const int mx = std::max(1000, truncInt((w * zoom_ - imageWidth_) * 0.5));
    const int my = std::max(1000, truncInt((h * zoom_ - imageHeight_) * 0.5));
    panMinX_ = truncInt(w * zoom_ * 0.5 - mx);
    panMaxX_ = truncInt((imageWidth_ + mx) - w * zoom_ * 0.5);
    panMinY_ = truncInt(h * zoom_ * 0.5 - my);
    panMaxY_ = truncInt((imageHeight_ + my) - h * zoom_ * 0.5);
    cx_ = std::min(std::max(cx_, panMinX_), panMaxX_);
    cy_ = std::min(std::max(cy_, panMinY_), panMaxY_);
}

// 0.6 of an icon, in image pixels. An icon of 16 at zoom 2 gives 19.
int AreaMapModel_C::TapSearchDistance() const {
    return std::max(1, truncInt(metrics_.iconSize * double(zoom_) * 0.6));
}

// On its own non-global map a POI sits at its stored pixel. Everywhere else, its longitude and
// latitude go through the open map's calibration.
pxPoint_S AreaMapModel_C::PoiPlace(kwnPoiRec_S* poi) {
    if (map_ && poi->fMapID == map_->id && !isGlobal()) {
        const kwnPixel_S p = kwnGetPoiPixel(poi);
        return {p.x, p.y};
    }
    const kwnLonLat_S ll = kwnGetObjLatLong(poi);
    const CalibPixel_S p = calib_.GeoToPixel(ll.lon, ll.lat);
    return {p.x, p.y};
}

// The calibrated search turns the rectangle's four corners into a longitude/latitude extent and
// searches the whole project, so POIs of other maps come in too. It returns the number of POIs
// found.
int AreaMapModel_C::QueryPois(const pxRect_S& rect, kwnObjList_S* list) {
    if (!isMapOpen()) return 0;
    kwnObjFilter_S filter;
    filter.Set(kwnObjPOI, true);
    if (isCalibrated()) {
        auto geo = [this](int x, int y) {
            const CalibGeo_S g = calib_.PixelToGeo(x, y);
            return kwnLonLat_S{g.longitude, g.latitude};
        };
        const kwnMapExtent_S box =
            kwnMapExtent_S::FromCorners(geo(rect.left, rect.top), geo(rect.left, rect.bottom), geo(rect.right, rect.bottom),
                                        geo(rect.right, rect.top));
        return kwnSearchGeoObjs(box, prj_, nullptr, filter, list);
    }
    return kwnSearchMapObjs(map_, prj_, nullptr, pixelRect(rect), filter, list);
}

// Returns true whenever any POI lies in the search square. The nearest of the first 30 becomes the
// selection, but only if it is within 100 image pixels, so true can still leave selected_ null.
// Returns false, keeping the selection, when the square is empty.
bool AreaMapModel_C::SelectPOIAt(pxPoint_S client) {
    if (!isMapOpen()) return false;
    const pxPoint_S p = ClientToImage(client);
    const int d = TapSearchDistance();
    kwnObjList_S list;
    if (QueryPois(pxRect_S::At(p.x - d, p.y - d, 2 * d, 2 * d), &list) == 0) return false;
    selected_ = nullptr;
    int64_t best = selectReach;
    int seen = 0;
    for (const kwnObjNode_S* n = list.head; n && seen < selectCandidates; n = n->next, ++seen) {
        kwnPoiRec_S* poi = static_cast<kwnPoiRec_S*>(n->rec);
        const pxPoint_S place = PoiPlace(poi);
        const int64_t dx = int64_t(place.x) - p.x, dy = int64_t(place.y) - p.y;
        const int64_t distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            selected_ = poi;
        }
    }
    return true;
}

// A tap hits the selection within half an icon of its drawn place on each axis.
bool AreaMapModel_C::hitsSelected(pxPoint_S client) {
    dropDeadSelection();
    if (!selected_ || !isMapOpen()) return false;
    // Hit where it is drawn.
    const pxPoint_S place = PoiPlace(selected_);
    const int d = std::max(1, truncInt(metrics_.iconSize * double(zoom_) * 0.5));
    const pxPoint_S p = ClientToImage(client);
    return std::abs(int64_t(p.x) - place.x) < d && std::abs(int64_t(p.y) - place.y) < d;
}

// Left and Right accept POIs with a slope of at most 5 on the matching side; Up and Down need a
// slope of at least 0.2, with up as negative y. For example, dx = -10 and dy = 30 gives a slope of
// -3, which counts for Left. The nearest POI that passes is returned, or null.
kwnPoiRec_S* AreaMapModel_C::FindPOIInDirection(const pxRect_S& rect, pxPoint_S origin, bool skipSelected,
                                                amDirection_E direction) {
    kwnObjList_S list;
    QueryPois(rect, &list);
    kwnPoiRec_S* found = nullptr;
    double best = 0.0;
    for (const kwnObjNode_S* n = list.head; n; n = n->next) {
        kwnPoiRec_S* poi = static_cast<kwnPoiRec_S*>(n->rec);
        if (skipSelected && poi == selected_) continue;
        const pxPoint_S place = PoiPlace(poi);
        const double dx = double(place.x) - origin.x, dy = double(place.y) - origin.y;
        const double slope = dy / dx;  // +-inf straight up or down; NaN on the origin
        switch (direction) {
        case amDirection_E::Left:
        case amDirection_E::Right:
            if (direction == amDirection_E::Left ? dx > 0 : dx < 0) continue;
            if (slope > 5.0 || slope < -5.0) continue;
            break;
        case amDirection_E::Up:
        case amDirection_E::Down:
            if (direction == amDirection_E::Up ? dy > 0 : dy < 0) continue;
            if (-0.2 < slope && slope < 0.2) continue;
            break;
        case amDirection_E::None:
            break;
        }
        const int64_t ix = int64_t(place.x) - origin.x, iy = int64_t(place.y) - origin.y;
        const double distance = double(ix * ix + iy * iy);
        if (!found || distance < best) {
            found = poi;
            best = distance;
        }
    }
    return found;
}

// With a selection, the arrow moves it to the nearest POI in that direction inside the view, and
// step becomes zero so that OnKeyDown does not pan. If none is found, step stays and the view
// pans. Without a selection, it looks in a rectangle half the client size around the centre
// shifted by step, then in one twice as large. On a 240 x 320 client these are 120 x 160 and 240 x
// 320.
void AreaMapModel_C::MoveSelection(pxPoint_S& step) {
    if (!isMapOpen()) return;
    dropDeadSelection();
    if (selected_) {
        amDirection_E direction = amDirection_E::None;
        if (step.x < 0) direction = amDirection_E::Left;
        else if (step.x > 0) direction = amDirection_E::Right;
        else if (step.y < 0) direction = amDirection_E::Up;
        else if (step.y > 0) direction = amDirection_E::Down;
        if (kwnPoiRec_S* next = FindPOIInDirection(VisibleRect(), PoiPlace(selected_), true, direction)) {
            selected_ = next;
            step = {0, 0};
        }
        return;
    }
    const int qw = clientWidth_ / 4, qh = clientHeight_ / 4;
    pxRect_S rect = pxRect_S::At(cx_ - qw + step.x, cy_ - qh + step.y, 2 * qw, 2 * qh);
    kwnPoiRec_S* found = FindPOIInDirection(rect, {cx_, cy_}, false, amDirection_E::None);
    if (!found) {
        rect = {rect.left - qw, rect.top - qh, rect.right + qw, rect.bottom + qh};
        found = FindPOIInDirection(rect, {cx_, cy_}, false, amDirection_E::None);
    }
    if (found) selected_ = found;
}

// --- pen, timers, keys --------------------------------------------------------------------

void AreaMapModel_C::OnPenDown(pxPoint_S at) {
    penDown_ = true;
    if (!holdTimerOn_) startTimer(amTimerHold, amHoldDelayMs);
    centreAtTap_ = {cx_, cy_};
    tapStart_ = at;
    lastDrag_ = at;
    fullDraw_ = false;
    if (host_.IsOverviewOn() && isMapOpen() && !isGlobal()) overviewVisible_ = true;
    if (state_ == amPenState_E::ZoomRect) return;
    // Overlay buttons come before the selection, and a hit on the selection comes before a plain
    // tap.
    if (host_.OverlayButtonDown(at)) state_ = amPenState_E::ButtonPressed;
    else if (hitsSelected(at)) state_ = amPenState_E::TapOnSelection;
    else state_ = amPenState_E::TapPending;
}

// A move that arrives in Idle, without a pen-down, starts a pending tap at this point.
void AreaMapModel_C::OnPenMove(pxPoint_S at) {
    stopTimer(amTimerRedraw);
    if (state_ == amPenState_E::Idle) {
        state_ = amPenState_E::TapPending;
        tapStart_ = at;
        centreAtTap_ = {cx_, cy_};
    }
    // Leaving means more than 2 pixels on either axis, and it cancels the hold menu.
    const bool leaving = std::abs(at.x - tapStart_.x) > leaveTapPx || std::abs(at.y - tapStart_.y) > leaveTapPx;
    if (leaving) stopTimer(amTimerHold);
    switch (state_) {
    case amPenState_E::TapPending:
    case amPenState_E::Panning: {
        if (state_ == amPenState_E::TapPending && leaving) state_ = amPenState_E::Panning;
        // The centre moves against the pen by twice its distance in image pixels. At zoom 1, a pen
        // 10 pixels to the right moves the centre 20 pixels to the left. The move is clamped to
        // the pan limits.
        const int x = centreAtTap_.x + truncInt(2 * (tapStart_.x - at.x) * zoom_);
        const int y = centreAtTap_.y + truncInt(2 * (tapStart_.y - at.y) * zoom_);
        const int nx = std::min(std::max(x, panMinX_), panMaxX_);
        const int ny = std::min(std::max(y, panMinY_), panMaxY_);
        if (nx != cx_ || ny != cy_) {
            cx_ = nx;
            cy_ = ny;
            // While panning the draws are not full; the redraw timer asks for a full draw once the
            // pen rests.
            startTimer(amTimerRedraw, amRedrawDelayMs);
            fullDraw_ = false;
            host_.Redraw();
        }
        break;
    }
    case amPenState_E::TapOnSelection:
    case amPenState_E::DraggingPoi:
        if (state_ == amPenState_E::TapOnSelection && leaving) state_ = amPenState_E::DraggingPoi;
        if (state_ == amPenState_E::DraggingPoi) host_.Redraw();  // the frame follows the pen
        break;
    case amPenState_E::ZoomRect:
        host_.Redraw();  // the rubber band follows the pen
        break;
    default:
        break;
    }
    lastDrag_ = at;
}

// A release that arrives in Idle counts as a tap at the release point.
void AreaMapModel_C::OnPenUp(pxPoint_S at) {
    penDown_ = false;
    stopTimer(amTimerRedraw);
    stopTimer(amTimerHold);
    fullDraw_ = true;
    if (state_ == amPenState_E::Idle) {
        state_ = amPenState_E::TapPending;
        tapStart_ = at;
    }
    const bool overviewShown = overviewVisible_;
    overviewVisible_ = false;
    switch (state_) {
    case amPenState_E::TapPending: {
        // A tap on empty ground clears an earlier selection.
        kwnPoiRec_S* before = selected_;
        if (SelectPOIAt(at)) {
            host_.Redraw();
        } else if (before) {
            selected_ = nullptr;
            host_.Redraw();
        } else if (overviewShown) {
            host_.Redraw();
        }
        break;
    }
    case amPenState_E::TapOnSelection:
        if (overviewShown) host_.Redraw();
        ShowPOIDetails();
        break;
    case amPenState_E::Panning:
        host_.Redraw();
        break;
    case amPenState_E::DraggingPoi:
        dropSelected(at);
        break;
    case amPenState_E::ButtonPressed:
        host_.OverlayButtonUp(at);
        break;
    // Returns before the state is reset, because zoomRectangleDone decides whether zoom-rectangle
    // mode ends.
    case amPenState_E::ZoomRect:
        zoomRectangleDone(at);
        return;
    default:
        if (overviewShown) host_.Redraw();
        break;
    }
    state_ = amPenState_E::Idle;
}

// fLongitude and fLatitude hold the POI's pixel position on its own map; fRealLong and fRealLati
// hold its longitude and latitude.
void AreaMapModel_C::dropSelected(pxPoint_S client) {
    dropDeadSelection();
    if (!selected_ || !isMapOpen()) {
        host_.Redraw();
        return;
    }
    kwnPoiRec_S* poi = selected_;
    const pxPoint_S p = ClientToImage(client);
    kwnMapRec_S* own = kwnGetPoiMap(poi);
    // The fields change in memory first; a failed write puts them back as the file holds them.
    kwnDB_S* db = kwnLiveRecDB(poi);
    kwnChange_C change(db);
    if (!change.Begin()) {
        storeFailed(db);
        return;
    }
    if (own == map_) {
        poi->fLongitude = p.x;
        poi->fLatitude = p.y;
        if (isCalibrated()) {
            const CalibGeo_S g = calib_.PixelToGeo(p.x, p.y);
            poi->fRealLong = g.longitude;
            poi->fRealLati = g.latitude;
        }
    } else {
        // Shown on another map (the global one, or a calibrated map it overlaps): the new
        // place goes back to its own map through longitude/latitude. A POI whose own map
        // cannot convert keeps its pixel position there.
        const CalibGeo_S g = calib_.PixelToGeo(p.x, p.y);
        CalibTransform_C ownCalib(CalibOwner_E::Handheld);
        if (own && own->fBeCal == 1 && prjLoadMapCalibration(own, ownCalib) > 0 && ownCalib.Solve()) {
            const CalibPixel_S px = ownCalib.GeoToPixel(g.longitude, g.latitude);
            poi->fLongitude = px.x;
            poi->fLatitude = px.y;
        }
        poi->fRealLong = g.longitude;
        poi->fRealLati = g.latitude;
    }
    kwnSaveObj(poi);
    if (!change.Commit()) {
        storeFailed(db);
        return;
    }
    host_.Redraw();
}

// The view is redrawn before the message box opens, so it shows the current state behind the box.
void AreaMapModel_C::storeFailed(kwnDB_S* db) {
    const std::u16string why = StoreFailureText(db);
    host_.Redraw();
    ShowStoreFailure(host_.Prompts(), why);
}

// Zoom-rectangle mode stays on, as on every other reset.
void AreaMapModel_C::OnCaptureLost() {
    // The pen went elsewhere (a menu, another window): whatever it was doing ends here, as on
    // a release that does nothing.
    penDown_ = false;
    stopTimer(amTimerRedraw);
    stopTimer(amTimerHold);
    fullDraw_ = true;
    overviewVisible_ = false;
    if (state_ != amPenState_E::ZoomRect) state_ = amPenState_E::Idle;
    host_.Redraw();
}

// The centre always moves to the middle of the rectangle. The zoom scales by the larger ratio so
// that the whole rectangle fits: a 60 x 40 rectangle on a 240 x 320 client gives max(0.25, 0.125),
// which zooms in four times.
void AreaMapModel_C::zoomRectangleDone(pxPoint_S at) {
    const pxPoint_S middle{(tapStart_.x + at.x) / 2, (tapStart_.y + at.y) / 2};
    const pxPoint_S centre = ClientToImage(middle);
    cx_ = centre.x;
    cy_ = centre.y;
    const int w = std::abs(at.x - tapStart_.x), h = std::abs(at.y - tapStart_.y);
    if (w >= minZoomRectPx && h >= minZoomRectPx && clientWidth_ > 0 && clientHeight_ > 0) {
        const float rx = float(w) / clientWidth_, ry = float(h) / clientHeight_;
        zoom_ *= std::max(rx, ry);
        ClampView(false);
        state_ = amPenState_E::Idle;
    }
    // The rubber band is drawn by the paint, so a small rectangle repaints too (it stays in
    // zoom-rectangle mode).
    host_.Redraw();
}

// held_ is kept even without a map; addPoiAtHeld places the new POI there.
void AreaMapModel_C::showHoldMenu(pxPoint_S at) {
    held_ = at;
    if (!isMapOpen()) return;  // without a map there is nothing to offer
    // SelectPOIAt can be true with no POI near enough, so selected_ is checked too.
    if (SelectPOIAt(at) && selected_) {
        host_.Redraw();  // the selection marker shows under the menu
        host_.ShowMenu(amMenuPoi, at);
    } else {
        host_.ShowMenu(amMenuMap, at);
    }
}

// A menu asked for directly, not by a held pen, opens at once at that point.
void AreaMapModel_C::OnContextMenu(pxPoint_S at) {
    stopTimer(amTimerHold);
    tapStart_ = at;
    showHoldMenu(at);
    if (state_ != amPenState_E::ZoomRect) state_ = amPenState_E::Idle;
}

void AreaMapModel_C::OnTimer(int id) {
    if (id == amTimerRedraw) {
        fullDraw_ = true;
        host_.Redraw();
        stopTimer(amTimerRedraw);
    } else if (id == amTimerHold) {
        stopTimer(amTimerHold);
        // A hold is no drag: the overview shows neither under the menu nor after it. The menu
        // may take the release (GTK does), so no pen-up would ever clear it.
        overviewVisible_ = false;
        showHoldMenu(tapStart_);
        state_ = amPenState_E::MenuShown;
    }
}

// keyDowns_ counts repeats until OnKeyUp, so the overview shows only from the second press of a
// held key. Arrows return true even without a map; Return and other keys return false.
bool AreaMapModel_C::OnKeyDown(amKey_E key) {
    ++keyDowns_;
    pxPoint_S step;
    switch (key) {
    case amKey_E::Return:
        ShowPOIDetails();
        return false;
    case amKey_E::Left: step = {-keyStep, 0}; break;
    case amKey_E::Right: step = {keyStep, 0}; break;
    case amKey_E::Up: step = {0, -keyStep}; break;
    case amKey_E::Down: step = {0, keyStep}; break;
    case amKey_E::Other: return false;
    }
    if (!isMapOpen()) return true;
    MoveSelection(step);
    if (keyDowns_ > 1 && host_.IsOverviewOn() && !isGlobal()) overviewVisible_ = true;
    // Whatever step MoveSelection leaves pans the view, clamped to the pan limits.
    cx_ = std::min(std::max(cx_ + step.x, panMinX_), panMaxX_);
    cy_ = std::min(std::max(cy_ + step.y, panMinY_), panMaxY_);
    host_.Redraw();
    return true;
}

void AreaMapModel_C::OnKeyUp() {
    keyDowns_ = 0;
    if (overviewVisible_) {
        overviewVisible_ = false;
        host_.Redraw();
    }
}

// --- commands -----------------------------------------------------------------------------

void AreaMapModel_C::addPoiAtHeld() {
    if (!isMapOpen()) return;
    const pxPoint_S p = ClientToImage(held_);
    kwnLonLat_S ll;
    if (isCalibrated()) {
        const CalibGeo_S g = calib_.PixelToGeo(p.x, p.y);
        ll = {g.longitude, g.latitude};
    }
    dialogs_.AddPoi(map_, {p.x, p.y}, ll);
    OnUpdateAllViews();
}

// Map commands need an open map, POI commands need a live selection, and labels and the notes
// summary need a project.
bool AreaMapModel_C::IsCommandEnabled(int id) const {
    switch (id) {
    case hhCmdZoomIn:
    case hhCmdZoomOut:
    case hhCmdFit:
    case hhCmdZoomRect:
    case hhCmdOneToOne:
    case hhCmdAddPoiOnMap:
    case hhCmdAddPoi:
        return map_ != nullptr;
    case hhCmdDeletePoi:
    case hhCmdEditPoi:
    case hhCmdTakeNote:
    case hhCmdDetails:
        return selected_ != nullptr;
    case hhCmdLabels:
    case hhCmdNoteSummary:
        return prj_ != nullptr;
    default:
        return false;
    }
}

// Returns true only for the model's own commands, so the caller handles the rest.
bool AreaMapModel_C::OnUpdateCommand(int id, cmdState_S& state) {
    switch (id) {
    case hhCmdZoomIn:
    case hhCmdZoomOut:
    case hhCmdFit:
    case hhCmdZoomRect:
    case hhCmdOneToOne:
    case hhCmdAddPoiOnMap:
    case hhCmdAddPoi:
    case hhCmdDeletePoi:
    case hhCmdEditPoi:
    case hhCmdTakeNote:
    case hhCmdDetails:
    case hhCmdLabels:
    case hhCmdNoteSummary:
        state = {IsCommandEnabled(id), IsCommandChecked(id)};
        return true;
    default:
        return false;
    }
}

bool AreaMapModel_C::IsCommandChecked(int id) const {
    if (id == hhCmdZoomRect) return state_ == amPenState_E::ZoomRect;
    if (id == hhCmdLabels) return labels_;
    return false;
}

// Returns true for every command of the model, even when the command does nothing.
bool AreaMapModel_C::Command(int id) {
    switch (id) {
    case hhCmdZoomIn:
    case hhCmdZoomOut:
    case hhCmdOneToOne:
        if (!map_) return true;
        // Zooming in halves the image pixels per client pixel; zooming out doubles them.
        zoom_ = id == hhCmdZoomIn ? zoom_ * 0.5f : id == hhCmdZoomOut ? zoom_ * 2.0f : 1.0f;
        ClampView(true);
        host_.Redraw();
        return true;
    case hhCmdFit:
        if (!map_) return true;
        if (clientWidth_ > 0 && clientHeight_ > 0) {
            // The zoom that shows the whole image. The centre is set to the image middle after the
            // clamp.
            zoom_ = std::max(float(imageWidth_) / clientWidth_, float(imageHeight_) / clientHeight_);
            ClampView(false);
            cx_ = imageWidth_ / 2;
            cy_ = imageHeight_ / 2;
        }
        host_.Redraw();
        return true;
    case hhCmdZoomRect:
        state_ = state_ == amPenState_E::ZoomRect ? amPenState_E::Idle : amPenState_E::ZoomRect;
        host_.Redraw();
        return true;
    case hhCmdLabels:
        labels_ = !labels_;
        host_.Redraw();
        return true;
    case hhCmdNoteSummary:
        if (prj_) dialogs_.ShowNoteSummary();
        OnUpdateAllViews();
        return true;
    case hhCmdAddPoiOnMap:
    case hhCmdAddPoi:
        addPoiAtHeld();
        return true;
    case hhCmdDeletePoi:
        dropDeadSelection();
        if (selected_) {
            // A failed delete keeps the selection and reports the store's error.
            if (kwnDB_S* db = kwnLiveRecDB(selected_); db && !kwnDeletePoi(selected_)) {
                storeFailed(db);
                return true;
            }
            selected_ = nullptr;
            host_.Redraw();
        }
        return true;
    case hhCmdEditPoi:
        dropDeadSelection();
        if (selected_) {
            dialogs_.ShowPoiPage(selected_, amPageEdit);
            OnUpdateAllViews();
        }
        return true;
    case hhCmdTakeNote:
        dropDeadSelection();
        if (selected_) {
            dialogs_.TakeNote(selected_);
            OnUpdateAllViews();
        }
        return true;
    case hhCmdDetails:
        ShowPOIDetails();
        return true;
    default:
        return false;
    }
}

// --- painting -----------------------------------------------------------------------------

void AreaMapModel_C::PreloadTiles() {
    if (!fullDraw_ || !isMapOpen()) return;
    const pxRect_S v = VisibleRect();
    tiles_.Preload(clientWidth_, clientHeight_, v.left, v.top, v.Width(), v.Height());
}

// Without an open map, the plan keeps its default values.
amPaintPlan_S AreaMapModel_C::PaintPlan() {
    amPaintPlan_S plan;
    dropDeadSelection();
    if (!isMapOpen()) return plan;
    plan.background = false;
    plan.visible = VisibleRect();
    plan.overview = overviewVisible_ && !isGlobal();
    plan.zoomHint = state_ == amPenState_E::ZoomRect;
    kwnObjList_S list;
    const int count = QueryPois(plan.visible, &list);
    // Labels show only while fewer than 30 POIs are in view and labels are on.
    plan.labels = count < labelLimit && labels_;
    plan.pois.reserve(static_cast<size_t>(count));
    bool selectedInView = false;
    for (const kwnObjNode_S* n = list.head; n; n = n->next) {
        kwnPoiRec_S* poi = static_cast<kwnPoiRec_S*>(n->rec);
        if (poi == selected_) {
            selectedInView = true;
            continue;
        }
        plan.pois.push_back({poi, ImageToClient(PoiPlace(poi)), amLabelText(poi->fName), false});
    }
    // The selected POI goes last so that it is drawn on top. The buttons show only when it is in
    // view.
    if (selectedInView) {
        plan.buttons = true;
        plan.pois.push_back({selected_, ImageToClient(PoiPlace(selected_)), amLabelText(selected_->fName), true});
    }
    // A dragged POI shows as an icon-sized frame at the pen. The zoom rubber band shows only once
    // the pen has moved from where it went down.
    if (penDown_ && state_ == amPenState_E::DraggingPoi) {
        plan.dragFrame = true;
        plan.frame = pxRect_S::At(lastDrag_.x - metrics_.halfIcon, lastDrag_.y - metrics_.halfIcon,
                                  metrics_.iconSize, metrics_.iconSize);
        plan.frameWidth = 2;
    } else if (penDown_ && state_ == amPenState_E::ZoomRect && !(lastDrag_ == tapStart_)) {
        plan.dragFrame = true;
        plan.frame = pxRectOfPoints(tapStart_, lastDrag_);
        plan.frameWidth = 1;
    }
    return plan;
}
