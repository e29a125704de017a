#include "app/desktop/mapview/mainMapView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/common/logic/StoreFailure.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/panes/properties/objPropertyStore.h"
#include "base/geo/LatLongValue.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnSearch.h"
#include "base/vusys/vuWString.h"

namespace {

constexpr uint32_t darkBlue = 0x800000;  // 0xBBGGRR
constexpr uint32_t darkRed = 0x000080;

bool isFinite(kwnLonLat_S v) { return std::isfinite(v.lon) && std::isfinite(v.lat); }

}  // namespace

mainMapView_C::mainMapView_C(mapViewEnv_V* env) : AreaMapWnd_V(env) {}

bool mainMapView_C::HasProject() { return HasProjectDB(); }

void mainMapView_C::ResetView() {
    AreaMapWnd_V::ResetView();
    // Rows of a calibration point point at their view: none may outlive it.
    env_->Panes().Properties().Release(this);
    selected_ = hover_ = nullptr;
    labels_ = true;
    hoverHighlight_ = false;
    clickAction_ = 0;
    tipShown_ = false;
    tipPoi_ = nullptr;
    locationText_.clear();
}

void mainMapView_C::OnZoomChanged() { env_->Panes().Status().ShowZoom(GetZoom()); }

// ---------------------------------------------------------------- questions and marks

bool mainMapView_C::ask(std::u16string_view text) {
    PrjPrompts_V* prompts = env_->GetPrompts();
    return prompts && prompts->AskYesNo(text) == PrjPrompts_V::answerYes;
}

void mainMapView_C::markModified() {
    if (PrjDocument_V* doc = env_->GetDocument()) doc->SetModifiedFlag(true);
}

void mainMapView_C::AfterEdit() { afterEdit(selected_); }

void mainMapView_C::afterEdit(kwnRec_S* selection) {
    markModified();
    paneFilled_ = false;
    announce(docChangeObjects, selection);
    // The edit changed what the page shows of the selection (a place, a name): it is filled
    // again unless the notice has just done it.
    if (!paneFilled_) ShowSelObjProperties();
    // The tip follows its POI to where the edit put it.
    if (tipShown_) ShowPOIInfoTip(0);
}

void mainMapView_C::announce(int what, kwnRec_S* selection) {
    const docSelection_S s = DocSelectionOf(GetMapRec(), selection);
    // This view's own choice is news to it even when the ids are the document's already (a view
    // made anew for the same map).
    if (!(s == env_->Selection()) || selection != selected_) what |= docChangeSelection;
    if (!env_->Announce(what, s)) OnDocChange(what);
}

bool mainMapView_C::select(kwnRec_S* rec) {
    if (rec == selected_) return false;
    announce(0, rec);
    return true;
}

void mainMapView_C::OnDocChange(int what) {
    if (what & docChangeSelection) {
        const docSelection_S& s = env_->Selection();
        const bool own = GetMapRec() && s.mapId == GetMapRec()->id;
        kwnPrjDB_S* prj = env_->GetPrjDB();
        kwnRec_S* rec = own && prj && prj->db ? DocSelectedRec(prj->db.get(), s) : nullptr;
        if (rec != selected_) {
            selected_ = rec;
            if (tipShown_ && tipPoi_ != rec) HidePOIInfoTip();
            // Only a change of this view's own selection fills the pane: another map's choice
            // leaves the page to that map's view.
            if (own) {
                ShowSelObjProperties();
                paneFilled_ = true;
            }
        }
    }
    dropDeadRecords();
    Repaint(false);
}

void mainMapView_C::clearSelIf(kwnRec_S* rec) {
    if (selected_ == rec) selected_ = nullptr;
    if (hover_ == rec) hover_ = nullptr;
    if (tipPoi_ == rec) tipPoi_ = nullptr;
}

void mainMapView_C::dropDeadRecords() {
    // A record deleted elsewhere (the POI list, a dialog, another view) keeps its memory but is
    // no object any more: nothing may be shown, asked about or written through it.
    auto dead = [](kwnRec_S* rec) { return rec && !kwnLiveRecDB(rec); };
    if (dead(selected_)) selected_ = nullptr;
    if (dead(hover_)) hover_ = nullptr;
    if (dead(tipPoi_)) {
        HidePOIInfoTip();
        tipPoi_ = nullptr;
    }
}

void mainMapView_C::editFailed(kwnDB_S* db) {
    // The store has put back every record the edit wrote; the table follows the stored points
    // again (invariant 1), and a record the edit made is gone.
    const std::u16string why = StoreFailureText(db);
    if (GetMapRec() && !IsGlobalMap() && kwnLiveRecDB(GetMapRec())) mvLoadMapCalibration(GetMapRec(), Calibration());
    dropDeadRecords();
    ShowStoreFailure(env_->GetPrompts(), why);
    Repaint(false);
}

// ---------------------------------------------------------------- objects

bool mainMapView_C::IsObjShown(kwnRec_S* rec) {
    if (!rec) return false;
    const ViewOptions_S& o = env_->ViewOptions();
    if (rec->objType == kwnObjCP)
        return o.showCalibPoint && kwnGetCalibPntMap(static_cast<kwnCalibPntRec_S*>(rec)) == GetMapRec();
    if (rec->objType == kwnObjPOI)
        return o.showExternalPOI || kwnGetPoiMap(static_cast<kwnPoiRec_S*>(rec)) == GetMapRec();
    return true;
}

mvPoint_S mainMapView_C::ObjImagePos(kwnObjHdl_V& h) {
    if (IsCalibrated() && (h.GetMap() != GetMapRec() || IsGlobalMap())) return LatLongToImage(h.GetLatLong());
    return h.GetPixelPos();
}

void mainMapView_C::QueryObjects(const mvRect_S& image, std::vector<kwnRec_S*>& out) {
    out.clear();
    kwnPrjDB_S* prj = env_->GetPrjDB();
    if (!GetMapRec() || !prj || prj->state != 1) return;
    const mvRect_S r = image.Normalized();
    kwnObjFilter_S filter;
    filter.Set(kwnObjPOI, true);
    filter.Set(kwnObjCP, env_->ViewOptions().showCalibPoint);
    kwnObjList_S list;
    if (IsCalibrated() && CanConvertGeo()) {
        kwnSearchGeoObjs(ImageRectToGeoQuad(r), prj, nullptr, filter, &list);
        // The box search finds the objects of other maps; this map's own objects are found by
        // their pixels, which are what they are drawn by.
        kwnObjList_S own;
        kwnSearchMapObjs(GetMapRec(), prj, nullptr, {r.left, r.top, r.right, r.bottom}, filter, &own);
        for (kwnRec_S* rec : kwnListRecs(list)) {
            auto h = kwnCreateObjHdl(rec);
            if (h && (h->GetMap() != GetMapRec() || IsGlobalMap())) out.push_back(rec);
        }
        if (!IsGlobalMap()) {
            for (kwnRec_S* rec : kwnListRecs(own)) out.push_back(rec);
        }
        return;
    }
    kwnSearchMapObjs(GetMapRec(), prj, nullptr, {r.left, r.top, r.right, r.bottom}, filter, &list);
    out = kwnListRecs(list);
}

kwnRec_S* mainMapView_C::HitTest(mvPoint_S p) {
    const mvRect_S box = ClientRectToImageRect({p.x - hitBox, p.y - hitBox, p.x + hitBox, p.y + hitBox});
    const mvPoint_S at = ClientToImage(p);
    std::vector<kwnRec_S*> found;
    QueryObjects(box, found);
    kwnRec_S* best = nullptr;
    long long bestDist = LLONG_MAX;
    for (kwnRec_S* rec : found) {
        if (!IsObjShown(rec)) continue;
        auto h = kwnCreateObjHdl(rec);
        if (!h) continue;
        const mvPoint_S pos = ObjImagePos(*h);
        const long long dx = pos.x - at.x, dy = pos.y - at.y;
        const long long d = dx * dx + dy * dy;
        if (d < bestDist) {  // of equal distances the first found
            bestDist = d;
            best = rec;
        }
    }
    return best;
}

bool mainMapView_C::HitTestSelect(mvPoint_S p) {
    kwnRec_S* rec = HitTest(p);
    SetMode(rec ? mouseObjectUnder : mouseIdle);
    // A click on the selected object shows its page again (another page may show meanwhile).
    if (!select(rec)) {
        Repaint(false);
        ShowSelObjProperties();
    }
    return rec != nullptr;
}

void mainMapView_C::OnHover(mvPoint_S p) {
    const bool busy = IsClickActionArmed() || IsDragStarted();
    if (!HasProject() || HasCapture() || IsAreaZoomArmed() || IsPanned()) {
        if (busy) ShowLocationText(p);
        return;
    }
    if (busy) {
        ShowLocationText(p);
        return;
    }
    kwnRec_S* was = hover_;
    hover_ = HitTest(p);
    if (hover_) {
        hoverHighlight_ = true;
        DrawNow();
        hoverHighlight_ = false;
        SetMode(mouseObjectUnder);
    } else {
        SetMode(mouseIdle);
        if (was) Repaint(false);
    }
    ShowLocationText(p);
}

std::vector<globalPiece_S> mainMapView_C::GlobalPieces(const mvRect_S& area) {
    return GlobalPiecesFor(area, ClientRectToImageRect(area).Normalized(), [this](mvPoint_S p) { return ImageToClient(p); });
}

std::vector<globalPiece_S> mainMapView_C::GlobalPiecesFor(const mvRect_S& area, const mvRect_S& imageArea,
                                                          const std::function<mvPoint_S(mvPoint_S)>& toClient) {
    std::vector<globalPiece_S> out;
    if (!IsGlobalMap() || !HasImage() || area.IsEmpty() || !CanConvertGeo()) return out;
    const kwnMapExtent_S shown = ImageRectToGeoQuad(imageArea);
    for (AreaMapWnd_V* other : env_->GetMapViews()) {
        if (other == this || !other->GetMapRec() || !other->IsCalibrated() || other->IsGlobalMap()) continue;
        const kwnMapExtent_S extent = kwnGetMapExtent(other->GetMapRec());
        if (!extent.Overlaps(shown)) continue;
        mvPoint_S q[4];
        GeoQuadToPixelQuad(extent, q);
        const mvPoint_S tl = toClient(q[0]), bl = toClient(q[1]), tr = toClient(q[3]);
        // The corners are pixels of the box: it reaches one past the larger of each pair.
        const mvRect_S box{std::min(tl.x, bl.x), std::min(tl.y, tr.y), std::max(tr.x, tl.x) + 1,
                           std::max(bl.y, tl.y) + 1};
        const mvRect_S part{std::max(box.left, area.left), std::max(box.top, area.top),
                            std::min(box.right, area.right), std::min(box.bottom, area.bottom)};
        if (box.IsEmpty() || part.IsEmpty()) continue;
        out.push_back({other, box, part});
    }
    return out;
}

std::vector<overlayItem_S> mainMapView_C::BuildOverlay(const mvRect_S& imageRect) {
    dropDeadRecords();
    std::vector<overlayItem_S> items;
    if (!GetMapRec()) return items;
    std::vector<kwnRec_S*> found;
    QueryObjects(imageRect, found);
    const int h = iconSide;
    auto iconOf = [&](kwnObjHdl_V& hd, kwnRec_S* rec, mvPoint_S p) {
        overlayItem_S it;
        it.what = overlayItem_S::icon;
        it.rec = rec;
        it.iconName = hd.GetIconName();
        if (it.iconName.empty()) {
            it.builtIn = hd.GetIconBitmap();
            it.size = hd.GetIconSize();
            if (it.builtIn == objIconNone) return false;
        } else {
            it.size = {h, h};
        }
        it.at = {p.x - h / 2 + 1, p.y - h / 2};
        items.push_back(std::move(it));
        return true;
    };
    auto labelOf = [&](kwnObjHdl_V& hd, kwnRec_S* rec, mvPoint_S p, int font, int style, uint32_t colour) {
        overlayItem_S it;
        it.what = overlayItem_S::label;
        it.rec = rec;
        it.text = hd.GetName();
        it.at = {p.x - h / 2, p.y + h / 2};
        it.font = font;
        it.style = style;
        it.colour = colour;
        items.push_back(std::move(it));
    };
    auto skipped = [&](kwnRec_S* rec) {
        return rec == selected_ || (hoverHighlight_ && rec == hover_) || !IsObjShown(rec);
    };
    // Pass 1, labels of the POIs; pass 2, icons.
    if (labels_) {
        for (kwnRec_S* rec : found) {
            if (rec->objType == kwnObjCP || skipped(rec)) continue;
            if (auto hd = kwnCreateObjHdl(rec)) labelOf(*hd, rec, ImageToClient(ObjImagePos(*hd)), 2, 2, darkBlue);
        }
    }
    for (kwnRec_S* rec : found) {
        if (skipped(rec)) continue;
        if (auto hd = kwnCreateObjHdl(rec)) iconOf(*hd, rec, ImageToClient(ObjImagePos(*hd)));
    }
    // Pass 3, the selected object, following the pointer while it is dragged.
    if (selected_ && kwnLiveRecDB(selected_)) {
        if (auto hd = kwnCreateObjHdl(selected_)) {
            mvPoint_S p = ImageToClient(ObjImagePos(*hd));
            if (IsDragStarted()) p = {p.x + GetDelta().x, p.y + GetDelta().y};
            if (selected_->objType == kwnObjPOI) {
                overlayItem_S m;
                m.what = overlayItem_S::selectionMarker;
                m.rec = selected_;
                m.at = {p.x - h / 2 - 3, p.y - h / 2 - 4};
                m.size = {markerSide, markerSide};
                items.push_back(m);
            }
            iconOf(*hd, selected_, p);
            if (labels_) labelOf(*hd, selected_, p, 3, 3, darkBlue);
        }
    }
    // Pass 4, the hovered object drawn highlighted.
    if (hoverHighlight_ && hover_ && hover_ != selected_ && kwnLiveRecDB(hover_)) {
        if (auto hd = kwnCreateObjHdl(hover_)) {
            const mvPoint_S p = ImageToClient(ObjImagePos(*hd));
            iconOf(*hd, hover_, p);
            if (labels_) labelOf(*hd, hover_, p, 3, 3, darkRed);
        }
    }
    return items;
}

// ---------------------------------------------------------------- selection, tip, text

bool mainMapView_C::canSelect(kwnRec_S* rec) {
    if (!rec || !IsObjShown(rec) || !kwnLiveRecDB(rec)) return false;
    auto h = kwnCreateObjHdl(rec);
    return h && !(rec->objType == kwnObjPOI && h->GetMap() != GetMapRec() && !IsCalibrated());
}

void mainMapView_C::TakeOtherMapsSelection() {
    const docSelection_S& s = env_->Selection();
    if (s.IsEmpty() || !GetMapRec() || s.mapId == GetMapRec()->id) return;
    kwnPrjDB_S* prj = env_->GetPrjDB();
    kwnRec_S* rec = prj && prj->db ? DocSelectedRec(prj->db.get(), s) : nullptr;
    if (canSelect(rec)) select(rec);
}

bool mainMapView_C::SelectObj(kwnRec_S* rec) {
    if (!canSelect(rec)) return false;
    SetMode(mouseObjectUnder);
    if (!select(rec)) ShowSelObjProperties();
    ScrollSelIntoView();
    ShowPOIInfoTip(0);
    return true;
}

void mainMapView_C::ScrollSelIntoView() {
    if (selected_) {
        if (auto h = kwnCreateObjHdl(selected_)) {
            const mvPoint_S p = ObjImagePos(*h);
            const mvRect_S shown = ClientRectToImageRect(GetClientRect());
            if (!(p.x >= shown.left && p.x <= shown.right && p.y >= shown.top && p.y <= shown.bottom))
                SetVisibleRect(mvCenteredRect(p.x, p.y, GetClientRect().Width(), GetClientRect().Height()));
        }
    }
    Repaint(true);
}

bool mainMapView_C::ShowSelObjProperties() {
    dropDeadRecords();
    objPropertyStore_V* store = env_->Panes().Properties().GetPropertyStore();
    if (!selected_) {
        if (store) {
            store->RemoveAll();
            env_->Panes().Properties().LoadPropertyStore();
        }
        return false;
    }
    if (store) {
        if (auto h = kwnCreateObjHdl(selected_)) h->FillPropertyStore(*this, *store);
        env_->Panes().Properties().LoadPropertyStore();
    }
    return true;
}

void mainMapView_C::ShowPOIInfoTip(int) {
    dropDeadRecords();
    if (!selected_ || selected_->objType != kwnObjPOI) return;
    auto h = kwnCreateObjHdl(selected_);
    const mvPoint_S p = ImageToClient(ObjImagePos(*h));
    tipPoi_ = selected_;
    if (env_->ViewOptions().showPOIInfoTip) {
        tipShown_ = true;
        const mvPoint_S corner = ClientToScreen({p.x - hitBox, p.y - hitBox});
        env_->Panes().Pages().ShowPOITip(selected_, {corner.x, corner.y, corner.x + 2 * hitBox, corner.y + 2 * hitBox});
    } else {
        env_->Panes().Pages().UpdatePOIInfoPane(selected_);
    }
}

void mainMapView_C::HidePOIInfoTip() {
    if (tipShown_) env_->Panes().Pages().ShowPOITip(nullptr, {});
    tipShown_ = false;
}

void mainMapView_C::RefreshPOIInfoTip() {
    dropDeadRecords();
    if (!selected_ || selected_->objType != kwnObjPOI) return;
    if (!tipShown_) {
        env_->Panes().Pages().UpdatePOIInfoPane(selected_);
        return;
    }
    ShowPOIInfoTip(0);
}

std::u16string mainMapView_C::LocationText(mvPoint_S p) {
    if (!HasImage()) return {};
    const mvPoint_S img = ClientToImage(p);
    if (IsCalibrated() && CanConvertGeo()) {
        const kwnLonLat_S ll = ImageToLatLong(img);
        LatLongValue_C lat(ll.lat, LatLongValue_C::KindLatitude, u"%c");
        LatLongValue_C lon(ll.lon, LatLongValue_C::KindLongitude, u"%c");
        return vuFormat(u"Latitude: %s\u00B0 \t Longitude: %s\u00B0", lat.GetText(), lon.GetText());
    }
    return vuFormat(u"  X: %4d   Y: %4d", img.x, img.y);
}

void mainMapView_C::ShowLocationText(mvPoint_S p) {
    std::u16string text = LocationText(p);
    if (text == locationText_) return;
    locationText_ = std::move(text);
    env_->Panes().Status().SetLocationText(locationText_);
}

void mainMapView_C::ShowLocationTextAfterSwitch(const mvPoint_S* pointer) {
    // Another view wrote the field meanwhile: what this one sent last says nothing of it.
    locationText_ = pointer ? LocationText(*pointer) : std::u16string();
    env_->Panes().Status().SetLocationText(locationText_);
}

// ---------------------------------------------------------------- click action and moves

bool mainMapView_C::OnClickAction(mvPoint_S p) {
    if (clickAction_ == 1) return env_->Panes().Dialogs().RunAddPOIDialog(this, p);
    if (clickAction_ == 2) {
        mapCalibPntInput_S in;
        in.pixel = ClientToImage(p);
        if (!env_->Panes().Dialogs().RunCalibPntDialog(this, in)) return false;
        AddCalibPnt(in.pixel, in.name, in.longitude, in.latitude);
        return true;
    }
    return false;
}

bool mainMapView_C::MoveSelObj(mvPoint_S delta) {
    dropDeadRecords();
    if (!selected_ || (delta.x == 0 && delta.y == 0)) return false;
    // The move writes the object, and for a calibration point every POI of the map and the
    // extent: one change, whole or not at all.
    kwnDB_S* db = kwnLiveRecDB(selected_);
    kwnChange_C change(db);
    if (!change.Begin()) {
        editFailed(db);
        return true;
    }
    // A failed write fails the change, and the commit says so; a No leaves it empty.
    auto h = kwnCreateObjHdl(selected_);
    const bool moved = h && h->MoveBy(*this, delta);
    if (!change.Commit()) {
        editFailed(db);
        return true;
    }
    if (moved) {
        AfterEdit();
    } else {
        Repaint(false);  // the object back where it stayed, without the drag's offset
    }
    return true;
}

// ---------------------------------------------------------------- edits

kwnPoiRec_S* mainMapView_C::AddPOI(kwnTypeRec_S* type, std::u16string_view name, mvPoint_S client) {
    const mvPoint_S img = ClientToImage(client);
    kwnLonLat_S ll{0.0, 0.0};
    if (IsCalibrated() && CanConvertGeo()) {
        ll = ImageToLatLong(img);
        if (!isFinite(ll)) ll = {0.0, 0.0};
    }
    kwnPoiRec_S* poi = nullptr;
    kwnPrjDB_S* prj = env_->GetPrjDB();
    // Any name, the empty one too.
    if (HasProjectDB() && type) {
        const std::u16string text(name);
        poi = kwnNewPoi(prj->db.get(), text.c_str(), type, GetMapRec(), {img.x, img.y}, ll);
        if (!poi) {
            editFailed(prj->db.get());
            return nullptr;
        }
    }
    afterEdit(poi);
    return poi;
}

void mainMapView_C::OnRemovePOI() {
    if (!selected_ || selected_->objType != kwnObjPOI) return;
    auto h = kwnCreateObjHdl(selected_);
    if (!ask(vuFormat(u"Are you sure you want to delete %s?", h->GetName()))) return;
    DeletePOI(static_cast<kwnPoiRec_S*>(selected_));
}

void mainMapView_C::DeletePOI(kwnPoiRec_S* poi) {
    if (!poi) return;
    if (kwnDB_S* db = kwnLiveRecDB(poi); db && !kwnDeletePoi(poi)) {
        editFailed(db);
        return;
    }
    clearSelIf(poi);
    HidePOIInfoTip();
    AfterEdit();
}

kwnCalibPntRec_S* mainMapView_C::AddCalibPnt(mvPoint_S image, std::u16string_view name, double longitude,
                                             double latitude) {
    kwnCalibPntRec_S* point = nullptr;
    // The new point, the POIs it moves and the extent are one change.
    kwnDB_S* db = HasProjectDB() && GetMapRec() ? env_->GetPrjDB()->db.get() : nullptr;
    kwnChange_C change(db);
    if (db) {
        if (!change.Begin()) {
            editFailed(db);
            return nullptr;
        }
        const std::u16string text(name);
        point = kwnNewCalibPnt(db, text.c_str(), GetMapRec(), {image.x, image.y}, {longitude, latitude});
        if (!point) {
            change.Commit();
            editFailed(db);
            return nullptr;
        }
    }
    Calibration().AddPnt(image.x, image.y, longitude, latitude);
    RecalcPOILatLong();
    if (db && !change.Commit()) {
        editFailed(db);
        return nullptr;
    }
    afterEdit(point);
    return point;
}

void mainMapView_C::OnDeleteCalibPnt() {
    if (!selected_ || selected_->objType != kwnObjCP) return;
    auto h = kwnCreateObjHdl(selected_);
    if (!ask(vuFormat(u"Are you sure you want to delete %s?", h->GetName()))) return;
    DeleteCalibPnt(static_cast<kwnCalibPntRec_S*>(selected_));
}

void mainMapView_C::DeleteCalibPnt(kwnCalibPntRec_S* point) {
    if (!point) return;
    // The point, the POIs it moves and the extent are one change.
    kwnDB_S* db = kwnLiveRecDB(point);
    kwnChange_C change(db);
    if (db && !change.Begin()) {
        editFailed(db);
        return;
    }
    const kwnPixel_S px = kwnGetCalibPntPixel(point);
    if (db && !kwnDeleteObj(point)) {
        change.Commit();
        editFailed(db);
        return;
    }
    Calibration().RemovePnt(px.x, px.y);
    const bool uncalibrated = Calibration().GetCount() < 2;
    if (uncalibrated) {
        // The POIs keep their last longitudes and latitudes.
        if (GetMapRec() && kwnLiveRecDB(GetMapRec())) kwnSetMapExtent(GetMapRec(), kwnMapExtent_S());
    } else {
        RecalcPOILatLong();
    }
    if (db && !change.Commit()) {
        editFailed(db);
        return;
    }
    clearSelIf(point);
    if (uncalibrated) env_->Panes().ProjectTree().SetMapCalibratedMark(GetMapRec(), false);
    AfterEdit();
}

bool mainMapView_C::RecalcPOILatLong() {
    kwnMapRec_S* map = GetMapRec();
    if (!map || Calibration().GetCount() < 2) return false;
    // A table that does not solve (or solves into numbers that are not finite) would write
    // garbage into every POI: the stored positions stay.
    if (!CanConvertGeo()) return false;
    kwnObjList_S list;
    kwnGetMapPois(map, &list);
    const std::vector<kwnPoiRec_S*> pois = kwnListRecs<kwnPoiRec_S>(list);
    std::vector<kwnLonLat_S> fresh;
    fresh.reserve(pois.size());
    for (kwnPoiRec_S* poi : pois) {
        const kwnPixel_S px = kwnGetPoiPixel(poi);
        fresh.push_back(ImageToLatLong({px.x, px.y}));
        if (!isFinite(fresh.back())) return false;
    }
    const int w = HasImage() ? ImageWidth() : map->fMapWidth;
    const int h = HasImage() ? ImageHeight() : map->fMapHeight;
    const kwnMapExtent_S extent = ImageRectToGeoQuad(mvRect_S{0, 0, w, h}.Normalized());
    if (!extent.IsFinite() || extent.IsEmpty()) return false;
    std::vector<kwnPoiLonLat_S> positions;
    positions.reserve(pois.size());
    for (size_t i = 0; i < pois.size(); ++i) positions.push_back({pois[i], fresh[i]});
    // All or nothing: when a write fails, memory and file keep the previous calibration.
    if (!kwnSetMapCalibration(map, positions, extent)) return false;
    env_->Panes().ProjectTree().SetMapCalibratedMark(map, true);
    if (GlobalMapWnd) {
        GlobalMapWnd->BuildGlobalCalibration();
    } else if (kwnPrjDB_S* prj = env_->GetPrjDB(); prj && prj->globalMap) {
        env_->OpenGlobalMapView();
    }
    return true;
}

// ---------------------------------------------------------------- commands

void mainMapView_C::ToggleAddPOI() {
    clickAction_ = 1;
    ToggleClickAction();
}

void mainMapView_C::ToggleAddCalibPnt() {
    env_->ViewOptions().showCalibPoint = true;
    clickAction_ = 2;
    ToggleClickAction();
}

void mainMapView_C::OnContextMenu(mvPoint_S client) {
    HitTestSelect(client);
    contextPoint_ = client;
}

void mainMapView_C::OnAddCalibPntHere() {
    mapCalibPntInput_S in;
    in.pixel = ClientToImage(contextPoint_);
    if (!env_->Panes().Dialogs().RunCalibPntDialog(this, in)) return;
    env_->ViewOptions().showCalibPoint = true;
    AddCalibPnt(in.pixel, in.name, in.longitude, in.latitude);
}

bool mainMapView_C::DoCommand(int id) {
    dropDeadRecords();
    ViewOptions_S& o = env_->ViewOptions();
    switch (id) {
        case cmdZoomIn: ZoomIn(); return true;
        case cmdZoomOut: ZoomOut(); return true;
        case cmdZoomFit: ZoomToFit(); return true;
        case cmdZoomArea: ToggleAreaZoom(); return true;
        case cmdMapScrollDown: ScrollStep(scrollDown); return true;
        case cmdMapScrollLeft: ScrollStep(scrollLeft); return true;
        case cmdMapScrollRight: ScrollStep(scrollRight); return true;
        case cmdMapScrollUp: ScrollStep(scrollUp); return true;
        case cmdAddNewPOI: ToggleAddPOI(); return true;
        case cmdMapAddPOIHere: env_->Panes().Dialogs().RunAddPOIDialog(this, contextPoint_); return true;
        case cmdMapRemovePOI:
        case cmdRemovePOI: OnRemovePOI(); return true;
        // The pane fills with the selection and comes into view (the load brings it).
        case cmdMapProperties: ShowSelObjProperties(); return true;
        case cmdMapAddCalibPnt: ToggleAddCalibPnt(); return true;
        case cmdMapDeleteCalibPnt:
        case cmdMapDeleteCalibPntCtx: OnDeleteCalibPnt(); return true;
        case cmdMapShowCalibPnt:
            o.showCalibPoint = !o.showCalibPoint;
            // The POI List shows calibration points only while they are shown.
            if (IsCalibrated()) env_->Panes().PoiList().RefillPOIList();
            Repaint(true);
            return true;
        case cmdMapAddCalibPntHere: OnAddCalibPntHere(); return true;
        case cmdMapShowExternalPOI:
            o.showExternalPOI = !o.showExternalPOI;
            Repaint(true);
            return true;
        case cmdMapShowPOIInfoTip:
            o.showPOIInfoTip = !o.showPOIInfoTip;
            if (!o.showPOIInfoTip) HidePOIInfoTip();
            return true;
        default: return false;
    }
}

mapCmdState_S mainMapView_C::GetCommandState(int id) {
    dropDeadRecords();
    const ViewOptions_S& o = env_->ViewOptions();
    const bool project = HasProject();
    const bool ordinaryMap = GetMapRec() && !IsGlobalMap();
    const bool poiSelected = selected_ && selected_->objType == kwnObjPOI;
    const bool calibSelected = selected_ && selected_->objType == kwnObjCP;
    switch (id) {
        case cmdZoomIn: case cmdZoomOut: case cmdZoomFit: case cmdMapScrollDown:
        case cmdMapScrollLeft: case cmdMapScrollRight: case cmdMapScrollUp:
            return {true, HasImage(), false};
        case cmdZoomArea: return {true, HasImage(), IsAreaZoomArmed()};
        case cmdAddNewPOI: return {true, project && GetMapRec() && HasImage(), IsClickActionArmed() && clickAction_ == 1};
        case cmdMapAddPOIHere: return {true, project && GetMapRec(), false};
        case cmdMapRemovePOI:
        case cmdRemovePOI: return {true, project && poiSelected, false};
        case cmdMapProperties: return {true, project && selected_, false};
        case cmdMapAddCalibPnt: {
            const bool on = project && ordinaryMap && HasImage();
            return {true, on, on && IsClickActionArmed() && clickAction_ == 2};
        }
        case cmdMapDeleteCalibPnt:
        case cmdMapDeleteCalibPntCtx: return {true, project && calibSelected && ordinaryMap, false};
        case cmdMapShowCalibPnt: return {true, project && ordinaryMap, o.showCalibPoint};
        case cmdMapAddCalibPntHere: return {true, project && ordinaryMap, false};
        case cmdMapShowExternalPOI: return {true, true, o.showExternalPOI};
        case cmdMapShowPOIInfoTip: return {true, true, o.showPOIInfoTip};
        // The window prints what it shows.
        case cmdPrint:
        case cmdPrintPreview: return {true, project && HasImage(), false};
        default: return {};
    }
}
