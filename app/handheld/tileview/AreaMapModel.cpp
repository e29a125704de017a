#include "app/handheld/tileview/AreaMapModel.h"

#include <algorithm>
#include <cstdlib>

#include "app/common/logic/StoreFailure.h"
#include "base/project/MapCalibration.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"
#include "base/tiles/TileIndex.h"

namespace {

constexpr int globalMapEdge = 1000;   // the global map's plane, image pixels
constexpr float globalMapZoom = 5.0f;
constexpr int labelLimit = 30;        // from this many POIs in view on, only the selection is labelled
constexpr int leaveTapPx = 2;         // a move further than this leaves the tap
constexpr int keyStep = 40;           // image pixels an arrow key moves
constexpr int minZoomRectPx = 5;

// The commands the view serves, each once, and what it needs to be enabled.
enum class needs_E { Map, Selection, Project };
struct viewCommand_S {
    int id;
    needs_E needs;
};
constexpr viewCommand_S viewCommands[] = {
    {hhCmdZoomIn, needs_E::Map},          {hhCmdZoomOut, needs_E::Map},
    {hhCmdFit, needs_E::Map},             {hhCmdZoomRect, needs_E::Map},
    {hhCmdOneToOne, needs_E::Map},        {hhCmdAddPoiOnMap, needs_E::Map},
    {hhCmdAddPoi, needs_E::Map},          {hhCmdDeletePoi, needs_E::Selection},
    {hhCmdEditPoi, needs_E::Selection},   {hhCmdTakeNote, needs_E::Selection},
    {hhCmdDetails, needs_E::Selection},   {hhCmdLabels, needs_E::Project},
    {hhCmdNoteSummary, needs_E::Project},
};

const viewCommand_S* viewCommandOf(int id) {
    for (const viewCommand_S& c : viewCommands)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace

amMetrics_S amMetrics_S::For(bool highResolution) {
    return highResolution ? amMetrics_S{32, 16, 70, 24} : amMetrics_S{};
}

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

std::u16string amLabelText(const char16_t* name) {
    std::u16string out;
    for (const char16_t* c = name; c && *c; ++c) {
        out += *c;
        if (*c == u'&') out += u'&';
    }
    return out;
}

AreaMapModel_C::AreaMapModel_C(AreaMapHost_V& host, AreaMapDialogs_V& dialogs, TileLoader_V& loader,
                               bool highResolution)
    : host_(host),
      dialogs_(dialogs),
      tiles_(loader, highResolution ? TileImage_C::vgaTileLimit : TileImage_C::qvgaTileLimit),
      metrics_(amMetrics_S::For(highResolution)) {}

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
    map_.Close();
    selected_ = nullptr;
    view_.SetImageSize(0, 0);
    tiles_.Clear();
    overviewVisible_ = false;
}

void AreaMapModel_C::SetProject(kwnPrjDB_S* prj) {
    if (prj == map_.Project()) return;
    clearMap();
    map_.SetProject(prj);
    host_.Redraw();
}

void AreaMapModel_C::OnPrjClosed() {
    stopTimer(amTimerRedraw);
    stopTimer(amTimerHold);
    clearMap();
    map_.SetProject(nullptr);
    if (state_ != amPenState_E::ZoomRect) state_ = amPenState_E::Idle;
    host_.Redraw();
}

void AreaMapModel_C::dropDeadSelection() {
    // A deleted record keeps its memory (its id waits for reuse) but is no object any more.
    if (selected_ && (selected_->deleted || !kwnLiveRecDB(selected_))) selected_ = nullptr;
}

void AreaMapModel_C::OnUpdateAllViews() {
    dropDeadSelection();
    if (kwnMapRec_S* map = map_.Record(); map && (map->deleted || !kwnLiveRecDB(map))) clearMap();
    host_.Redraw();
}

void AreaMapModel_C::OpenMap(kwnMapRec_S* map) {
    if (!map_.Project() || !map) return;
    clearMap();
    const bool global = map->fMapGlobal == 1;
    map_.Open(map, global ? vuWString_C() : host_.MapGridFolder(map));
    CalibTransform_C& calib = map_.Calibration();
    if (global) {
        view_.SetZoom(globalMapZoom);
        view_.SetImageSize(globalMapEdge, globalMapEdge);
        const kwnMapExtent_S e = kwnGetMapExtent(map);
        calib.AddPnt(0, 0, e.minLon, e.maxLat);
        calib.AddPnt(globalMapEdge, globalMapEdge, e.maxLon, e.minLat);
        calib.AddPnt(0, globalMapEdge, e.minLon, e.minLat);
        calib.AddPnt(globalMapEdge, 0, e.maxLon, e.maxLat);
    } else {
        const vuWString_C& gridFolder = map_.GridFolder();
        view_.SetZoom(1.0f);
        prjTileIndex_S index;
        std::u16string error;
        if (prjReadTileIndex(gridFolder, index, error) &&
            tiles_.Init(gridFolder, index.width, index.height, index.tileSize, index.levels)) {
            view_.SetImageSize(index.width, index.height);
        } else {
            // No usable pyramid: the map shows the background, with its POIs on the plane of
            // its recorded image size.
            const kwnPixelSize_S size = kwnGetMapSize(map);
            view_.SetImageSize(size.width > 0 ? size.width : globalMapEdge, size.height > 0 ? size.height : globalMapEdge);
        }
        if (map_.IsCalibrated()) {
            prjLoadMapCalibration(map, calib);
            calib.Solve();
        }
    }
    view_.SetCentre({view_.ImageWidth() / 2, view_.ImageHeight() / 2});
    view_.Clamp(true);
    host_.Redraw();
}

void AreaMapModel_C::ShowPOI(kwnPoiRec_S* poi) {
    if (!map_.Project() || !poi || !kwnLiveRecDB(poi)) return;
    kwnMapRec_S* own = kwnGetPoiMap(poi);
    if (!own) return;  // its map is gone: there is nothing to show it on
    if (own != map_.Record() || map_.IsGlobal()) {
        bool keep = false;
        if (map_.Record() && own->fBeCal == 1 && map_.IsCalibrated()) {
            const kwnLonLat_S ll = kwnGetObjLatLong(poi);
            const CalibPixel_S p = map_.Calibration().GeoToPixel(ll.lon, ll.lat);
            keep = 0 < p.x && p.x < view_.ImageWidth() && 0 < p.y && p.y < view_.ImageHeight();
        }
        if (!keep) OpenMap(own);
        view_.SetCentre(map_.PoiPlace(poi));
        selected_ = poi;
        host_.Redraw();
    } else {
        selected_ = poi;
        const kwnPixel_S p = kwnGetPoiPixel(poi);
        view_.SetCentre({p.x, p.y});
    }
}

void AreaMapModel_C::ShowPOIDetails() {
    dropDeadSelection();
    if (!selected_) return;
    dialogs_.ShowPoiPage(selected_, amPageView);
    OnUpdateAllViews();
}

// --- selection ----------------------------------------------------------------------------

bool AreaMapModel_C::SelectPOIAt(pxPoint_S client) {
    if (!map_.IsOpen()) return false;
    kwnPoiRec_S* nearest = nullptr;
    if (!map_.NearestPoi(view_.ClientToImage(client), view_.ImageSpan(metrics_.iconSize, 0.6), nearest)) return false;
    selected_ = nearest;
    return true;
}

bool AreaMapModel_C::hitsSelected(pxPoint_S client) {
    dropDeadSelection();
    if (!selected_ || !map_.IsOpen()) return false;
    // Hit where it is drawn.
    return map_.Hits(selected_, view_.ClientToImage(client), view_.ImageSpan(metrics_.iconSize, 0.5));
}

void AreaMapModel_C::MoveSelection(pxPoint_S& step) {
    if (!map_.IsOpen()) return;
    dropDeadSelection();
    if (selected_) {
        amDirection_E direction = amDirection_E::None;
        if (step.x < 0) direction = amDirection_E::Left;
        else if (step.x > 0) direction = amDirection_E::Right;
        else if (step.y < 0) direction = amDirection_E::Up;
        else if (step.y > 0) direction = amDirection_E::Down;
        if (kwnPoiRec_S* next = map_.FindPoiInDirection(view_.VisibleRect(), map_.PoiPlace(selected_), selected_, direction)) {
            selected_ = next;
            step = {0, 0};
        }
        return;
    }
    const int qw = view_.ClientWidth() / 4, qh = view_.ClientHeight() / 4;
    const pxPoint_S centre = view_.Centre();
    pxRect_S rect = pxRect_S::At(centre.x - qw + step.x, centre.y - qh + step.y, 2 * qw, 2 * qh);
    kwnPoiRec_S* found = map_.FindPoiInDirection(rect, centre, nullptr, amDirection_E::None);
    if (!found) {
        rect = {rect.left - qw, rect.top - qh, rect.right + qw, rect.bottom + qh};
        found = map_.FindPoiInDirection(rect, centre, nullptr, amDirection_E::None);
    }
    if (found) selected_ = found;
}

// --- pen, timers, keys --------------------------------------------------------------------

void AreaMapModel_C::OnPenDown(pxPoint_S at) {
    penDown_ = true;
    if (!holdTimerOn_) startTimer(amTimerHold, amHoldDelayMs);
    centreAtTap_ = view_.Centre();
    tapStart_ = at;
    lastDrag_ = at;
    fullDraw_ = false;
    if (host_.IsOverviewOn() && map_.IsOpen() && !map_.IsGlobal()) overviewVisible_ = true;
    if (state_ == amPenState_E::ZoomRect) return;
    if (host_.OverlayButtonDown(at)) state_ = amPenState_E::ButtonPressed;
    else if (hitsSelected(at)) state_ = amPenState_E::TapOnSelection;
    else state_ = amPenState_E::TapPending;
}

void AreaMapModel_C::OnPenMove(pxPoint_S at) {
    stopTimer(amTimerRedraw);
    if (state_ == amPenState_E::Idle) {
        state_ = amPenState_E::TapPending;
        tapStart_ = at;
        centreAtTap_ = view_.Centre();
    }
    const bool leaving = std::abs(at.x - tapStart_.x) > leaveTapPx || std::abs(at.y - tapStart_.y) > leaveTapPx;
    if (leaving) stopTimer(amTimerHold);
    switch (state_) {
    case amPenState_E::TapPending:
    case amPenState_E::Panning: {
        if (state_ == amPenState_E::TapPending && leaving) state_ = amPenState_E::Panning;
        if (view_.PanFromTap(centreAtTap_, tapStart_, at)) {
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
    case amPenState_E::ZoomRect:
        zoomRectangleDone(at);
        return;
    default:
        if (overviewShown) host_.Redraw();
        break;
    }
    state_ = amPenState_E::Idle;
}

void AreaMapModel_C::dropSelected(pxPoint_S client) {
    dropDeadSelection();
    if (!selected_ || !map_.IsOpen()) {
        host_.Redraw();
        return;
    }
    kwnPoiRec_S* poi = selected_;
    const pxPoint_S p = view_.ClientToImage(client);
    CalibTransform_C& calib = map_.Calibration();
    kwnMapRec_S* own = kwnGetPoiMap(poi);
    // The fields change in memory first; a failed write puts them back as the file holds them.
    kwnDB_S* db = kwnLiveRecDB(poi);
    kwnChange_C change(db);
    if (!change.Begin()) {
        storeFailed(db);
        return;
    }
    if (own == map_.Record()) {
        poi->fLongitude = p.x;
        poi->fLatitude = p.y;
        if (map_.IsCalibrated()) {
            const CalibGeo_S g = calib.PixelToGeo(p.x, p.y);
            poi->fRealLong = g.longitude;
            poi->fRealLati = g.latitude;
        }
    } else {
        // Shown on another map (the global one, or a calibrated map it overlaps): the new
        // place goes back to its own map through longitude/latitude. A POI whose own map
        // cannot convert keeps its pixel position there.
        const CalibGeo_S g = calib.PixelToGeo(p.x, p.y);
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

void AreaMapModel_C::storeFailed(kwnDB_S* db) {
    const std::u16string why = StoreFailureText(db);
    host_.Redraw();
    ShowStoreFailure(host_.Prompts(), why);
}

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

void AreaMapModel_C::zoomRectangleDone(pxPoint_S at) {
    if (view_.ZoomToRectangle(tapStart_, at, minZoomRectPx)) state_ = amPenState_E::Idle;
    // The rubber band is drawn by the paint, so a small rectangle repaints too (it stays in
    // zoom-rectangle mode).
    host_.Redraw();
}

void AreaMapModel_C::showHoldMenu(pxPoint_S at) {
    held_ = at;
    if (!map_.IsOpen()) return;  // without a map there is nothing to offer
    if (SelectPOIAt(at) && selected_) {
        host_.Redraw();  // the selection marker shows under the menu
        host_.ShowMenu(amMenuPoi, at);
    } else {
        host_.ShowMenu(amMenuMap, at);
    }
}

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
    if (!map_.IsOpen()) return true;
    MoveSelection(step);
    if (keyDowns_ > 1 && host_.IsOverviewOn() && !map_.IsGlobal()) overviewVisible_ = true;
    const pxPoint_S centre = view_.Centre();
    view_.MoveCentre({centre.x + step.x, centre.y + step.y});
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
    if (!map_.IsOpen()) return;
    const pxPoint_S p = view_.ClientToImage(held_);
    kwnLonLat_S ll;
    if (map_.IsCalibrated()) {
        const CalibGeo_S g = map_.Calibration().PixelToGeo(p.x, p.y);
        ll = {g.longitude, g.latitude};
    }
    dialogs_.AddPoi(map_.Record(), {p.x, p.y}, ll);
    OnUpdateAllViews();
}

bool AreaMapModel_C::IsCommandEnabled(int id) const {
    const viewCommand_S* command = viewCommandOf(id);
    if (!command) return false;
    switch (command->needs) {
    case needs_E::Map: return map_.Record() != nullptr;
    case needs_E::Selection: return selected_ != nullptr;
    case needs_E::Project: return map_.Project() != nullptr;
    }
    return false;
}

bool AreaMapModel_C::OnUpdateCommand(int id, cmdState_S& state) {
    if (!viewCommandOf(id)) return false;
    state = {IsCommandEnabled(id), IsCommandChecked(id)};
    return true;
}

bool AreaMapModel_C::IsCommandChecked(int id) const {
    if (id == hhCmdZoomRect) return state_ == amPenState_E::ZoomRect;
    if (id == hhCmdLabels) return labels_;
    return false;
}

bool AreaMapModel_C::Command(int id) {
    switch (id) {
    case hhCmdZoomIn:
    case hhCmdZoomOut:
    case hhCmdOneToOne:
    case hhCmdFit:
        if (!map_.Record()) return true;
        if (id == hhCmdZoomIn) view_.ZoomIn();
        else if (id == hhCmdZoomOut) view_.ZoomOut();
        else if (id == hhCmdOneToOne) view_.OneToOne();
        else view_.Fit();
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
        if (map_.Project()) dialogs_.ShowNoteSummary();
        OnUpdateAllViews();
        return true;
    case hhCmdAddPoiOnMap:
    case hhCmdAddPoi:
        addPoiAtHeld();
        return true;
    case hhCmdDeletePoi:
        dropDeadSelection();
        if (selected_) {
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
    if (!fullDraw_ || !map_.IsOpen()) return;
    const pxRect_S v = view_.VisibleRect();
    tiles_.Preload(view_.ClientWidth(), view_.ClientHeight(), v.left, v.top, v.Width(), v.Height());
}

amPaintPlan_S AreaMapModel_C::PaintPlan() {
    amPaintPlan_S plan;
    dropDeadSelection();
    if (!map_.IsOpen()) return plan;
    plan.background = false;
    plan.visible = view_.VisibleRect();
    plan.overview = overviewVisible_ && !map_.IsGlobal();
    plan.zoomHint = state_ == amPenState_E::ZoomRect;
    kwnObjList_S list;
    const int count = map_.QueryPois(plan.visible, &list);
    plan.labels = count < labelLimit && labels_;
    plan.pois.reserve(static_cast<size_t>(count));
    bool selectedInView = false;
    for (const kwnObjNode_S* n = list.head; n; n = n->next) {
        kwnPoiRec_S* poi = static_cast<kwnPoiRec_S*>(n->rec);
        if (poi == selected_) {
            selectedInView = true;
            continue;
        }
        plan.pois.push_back({poi, view_.ImageToClient(map_.PoiPlace(poi)), amLabelText(poi->fName), false});
    }
    if (selectedInView) {
        plan.buttons = true;
        plan.pois.push_back({selected_, view_.ImageToClient(map_.PoiPlace(selected_)), amLabelText(selected_->fName), true});
    }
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
