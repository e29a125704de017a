/*
 * Implements the map view's object layer on top of AreaMapWnd_V: selection, hover, the POI tip,
 * the Properties pane, and edits of POIs and calibration points. A selection change goes to the
 * environment through announce. OnDocChange then resolves the document's selection to a record of
 * this map and fills the pane. dropDeadRecords forgets records deleted elsewhere before drawing,
 * commands, pane fills and moves. An edit that fails goes to editFailed, which reloads the
 * calibration and reports the store's reason; one that succeeds ends in afterEdit. Commands come
 * from a static table of run, enabled and checked functions, looked up by id.
 */
#include "app/desktop/mapview/mainMapView.h"

#include "app/common/logic/StoreFailure.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/panes/properties/objPropertyStore.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuWString.h"

namespace {

constexpr uint32_t darkBlue = 0x800000;  // 0xBBGGRR
constexpr uint32_t darkRed = 0x000080;

}  // namespace

mainMapView_C::mainMapView_C(mapViewEnv_V* env) : AreaMapWnd_V(env) {}

bool mainMapView_C::HasProject() { return HasProjectDB(); }

void mainMapView_C::ResetView() {
    AreaMapWnd_V::ResetView();
    // Rows of a calibration point point at their view: none may outlive it.
    env_->Panes().Properties().Release(this);
    // Every record pointer and mode is cleared so nothing from the previous map survives; labels
    // are switched back on.
    selected_ = hover_ = nullptr;
    labels_ = true;
    hoverHighlight_ = false;
    clickAction_ = mapClickAction_E::none;
    tipShown_ = false;
    tipPoi_ = nullptr;
    location_.Forget();
}

void mainMapView_C::OnZoomChanged() { env_->Panes().Status().ShowZoom(Viewport().GetZoom()); }

// ---------------------------------------------------------------- questions and marks

bool mainMapView_C::ask(std::u16string_view text) {
    PrjPrompts_V* prompts = env_->GetPrompts();
    // Having no prompts counts as declining.
    return prompts && prompts->AskYesNo(text) == PrjPrompts_V::answerYes;
}

void mainMapView_C::AfterEdit() { afterEdit(selected_); }

void mainMapView_C::afterEdit(kwnRec_S* selection) {
    // Without a document the modified flag is not set, but the notice and the refills still run.
    if (PrjDocument_V* doc = env_->GetDocument()) doc->SetModifiedFlag(true);
    // Reset here so that OnDocChange can record whether the notice below has already filled the
    // pane.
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
    // When Announce returns false, this view applies the change itself through OnDocChange.
    if (!env_->Announce(what, s)) OnDocChange(what);
}

bool mainMapView_C::select(kwnRec_S* rec) {
    // Returns false when rec is already selected, so callers can refill the pane themselves.
    if (rec == selected_) return false;
    announce(0, rec);
    return true;
}

void mainMapView_C::OnDocChange(int what) {
    if (what & docChangeSelection) {
        const docSelection_S& s = env_->Selection();
        // The selection belongs to this view only when its map id matches. Otherwise rec stays
        // null, and this view's own selection clears.
        const bool own = GetMapRec() && s.mapId == GetMapRec()->id;
        kwnPrjDB_S* prj = env_->GetPrjDB();
        kwnRec_S* rec = own && prj && prj->db ? DocSelectedRec(prj->db.get(), s) : nullptr;
        if (rec != selected_) {
            selected_ = rec;
            // The tip stays only while it shows the newly selected POI.
            if (tipShown_ && tipPoi_ != rec) HidePOIInfoTip();
            // Only a change of this view's own selection fills the pane: another map's choice
            // leaves the page to that map's view.
            if (own) {
                ShowSelObjProperties();
                paneFilled_ = true;
            }
        }
    }
    // Every notice also drops records deleted elsewhere and repaints, whether or not the selection
    // changed.
    dropDeadRecords();
    Repaint(false);
}

void mainMapView_C::clearSelIf(kwnRec_S* rec) {
    // Used after a delete so that no pointer keeps the removed POI.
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
    // The calibration is reloaded only for a live map record that is not the global map.
    if (GetMapRec() && !IsGlobalMap() && kwnLiveRecDB(GetMapRec())) mvLoadMapCalibration(GetMapRec(), Calibration());
    dropDeadRecords();
    ShowStoreFailure(env_->GetPrompts(), why);
    Repaint(false);
}

// ---------------------------------------------------------------- objects

bool mainMapView_C::HitTestSelect(mvPoint_S p) {
    kwnRec_S* rec = objects_.HitTest(p);
    // The cursor mode follows whether an object lies under the point.
    Mouse().SetMode(rec ? mouseObjectUnder : mouseIdle);
    // A click on the selected object shows its page again (another page may show meanwhile).
    if (!select(rec)) {
        Repaint(false);
        ShowSelObjProperties();
    }
    return rec != nullptr;
}

void mainMapView_C::OnHover(mvPoint_S p) {
    // While a click action is armed or a drag has begun, the pointer only updates the location
    // text.
    const bool busy = Mouse().IsClickActionArmed() || Mouse().IsDragStarted();
    // While the view captures the mouse, area zoom is armed or the view is being panned, the hover
    // stays as it is.
    if (!HasProject() || HasCapture() || Mouse().IsAreaZoomArmed() || Mouse().IsPanned()) {
        if (busy) location_.ShowLocationText(p);
        return;
    }
    if (busy) {
        location_.ShowLocationText(p);
        return;
    }
    kwnRec_S* was = hover_;
    hover_ = objects_.HitTest(p);
    if (hover_) {
        // hoverHighlight_ is true only for this immediate draw, so the overlay built in it draws
        // the hovered object with a dark red label. Later paints draw that object plainly.
        hoverHighlight_ = true;
        DrawNow();
        hoverHighlight_ = false;
        Mouse().SetMode(mouseObjectUnder);
    } else {
        Mouse().SetMode(mouseIdle);
        // The repaint is needed only when something was hovered before, to wipe its highlight.
        if (was) Repaint(false);
    }
    location_.ShowLocationText(p);
}

std::vector<overlayItem_S> mainMapView_C::BuildOverlay(const mvRect_S& imageRect) {
    dropDeadRecords();
    std::vector<overlayItem_S> items;
    if (!GetMapRec()) return items;
    std::vector<kwnRec_S*> found;
    objects_.QueryObjects(imageRect, found);
    // Icons start at (x - h/2 + 1, y - h/2), and labels at (x - h/2, y + h/2), just below the
    // icon.
    const int h = iconSide;
    auto iconOf = [&](kwnObjHdl_V& hd, kwnRec_S* rec, mvPoint_S p) {
        overlayItem_S it;
        it.what = overlayItem_S::icon;
        it.rec = rec;
        it.iconName = hd.GetIconName();
        // A handle without an icon name uses its built-in bitmap. A handle with neither adds
        // nothing, and the lambda returns false.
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
    // Passes 1 and 2 leave the selection and the highlighted hover to passes 3 and 4, which draw
    // them on top. Objects that are not shown are skipped as well.
    auto skipped = [&](kwnRec_S* rec) {
        return rec == selected_ || (hoverHighlight_ && rec == hover_) || !objects_.IsObjShown(rec);
    };
    // Pass 1, labels of the POIs; pass 2, icons.
    if (labels_) {
        for (kwnRec_S* rec : found) {
            // Calibration points get no label.
            if (rec->objType == kwnObjCP || skipped(rec)) continue;
            if (auto hd = kwnCreateObjHdl(rec)) labelOf(*hd, rec, Viewport().ImageToClient(objects_.ObjImagePos(*hd)), 2, 2, darkBlue);
        }
    }
    for (kwnRec_S* rec : found) {
        if (skipped(rec)) continue;
        if (auto hd = kwnCreateObjHdl(rec)) iconOf(*hd, rec, Viewport().ImageToClient(objects_.ObjImagePos(*hd)));
    }
    // Pass 3, the selected object, following the pointer while it is dragged.
    if (selected_ && kwnLiveRecDB(selected_)) {
        if (auto hd = kwnCreateObjHdl(selected_)) {
            mvPoint_S p = Viewport().ImageToClient(objects_.ObjImagePos(*hd));
            // During a drag the selection is drawn at its stored place plus the drag offset;
            // nothing is written until the move.
            if (Mouse().IsDragStarted()) p = {p.x + Mouse().GetDelta().x, p.y + Mouse().GetDelta().y};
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
            const mvPoint_S p = Viewport().ImageToClient(objects_.ObjImagePos(*hd));
            iconOf(*hd, hover_, p);
            if (labels_) labelOf(*hd, hover_, p, 3, 3, darkRed);
        }
    }
    return items;
}

// ---------------------------------------------------------------- selection, tip, text

bool mainMapView_C::canSelect(kwnRec_S* rec) {
    if (!rec || !objects_.IsObjShown(rec) || !kwnLiveRecDB(rec)) return false;
    auto h = kwnCreateObjHdl(rec);
    // A POI of another map can be selected only while this view is calibrated, because it is
    // placed here through its longitude/latitude.
    return h && !(rec->objType == kwnObjPOI && h->GetMap() != GetMapRec() && !IsCalibrated());
}

void mainMapView_C::TakeOtherMapsSelection() {
    const docSelection_S& s = env_->Selection();
    // Only a selection on another map is taken; an empty selection or this map's own is left
    // alone.
    if (s.IsEmpty() || !GetMapRec() || s.mapId == GetMapRec()->id) return;
    kwnPrjDB_S* prj = env_->GetPrjDB();
    kwnRec_S* rec = prj && prj->db ? DocSelectedRec(prj->db.get(), s) : nullptr;
    if (canSelect(rec)) select(rec);
}

bool mainMapView_C::SelectObj(kwnRec_S* rec) {
    if (!canSelect(rec)) return false;
    Mouse().SetMode(mouseObjectUnder);
    // When rec is already selected, select announces nothing, so the pane is filled here.
    if (!select(rec)) ShowSelObjProperties();
    ScrollSelIntoView();
    ShowPOIInfoTip(0);
    return true;
}

void mainMapView_C::ScrollSelIntoView() {
    if (selected_) {
        if (auto h = kwnCreateObjHdl(selected_)) {
            const mvPoint_S p = objects_.ObjImagePos(*h);
            const mvRect_S shown = Viewport().ClientRectToImageRect(Viewport().GetClientRect());
            // The view recentres only when the object's image point lies outside the shown image
            // rectangle; a visible object keeps the scroll position.
            if (!(p.x >= shown.left && p.x <= shown.right && p.y >= shown.top && p.y <= shown.bottom))
                Viewport().SetVisibleRect(mvCenteredRect(p.x, p.y, Viewport().GetClientRect().Width(), Viewport().GetClientRect().Height()));
        }
    }
    Repaint(true);
}

bool mainMapView_C::ShowSelObjProperties() {
    dropDeadRecords();
    objPropertyStore_V* store = env_->Panes().Properties().GetPropertyStore();
    // With no selection the pane is emptied and reloaded, and false is returned.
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
    const mvPoint_S p = Viewport().ImageToClient(objects_.ObjImagePos(*h));
    tipPoi_ = selected_;
    // tipPoi_ is set either way. With the tip option off, the POI info pane shows the POI instead
    // of a tip.
    if (env_->ViewOptions().showPOIInfoTip) {
        tipShown_ = true;
        // The tip is anchored to a square 2 * hitBox wide, centred on the object's client point
        // and converted to screen coordinates.
        const mvPoint_S corner = ClientToScreen({p.x - hitBox, p.y - hitBox});
        env_->Panes().Pages().ShowPOITip(selected_, {corner.x, corner.y, corner.x + 2 * hitBox, corner.y + 2 * hitBox});
    } else {
        env_->Panes().Pages().UpdatePOIInfoPane(selected_);
    }
}

void mainMapView_C::HidePOIInfoTip() {
    // The pane is told to hide only a tip this view showed.
    if (tipShown_) env_->Panes().Pages().ShowPOITip(nullptr, {});
    tipShown_ = false;
}

// ---------------------------------------------------------------- click action and moves

bool mainMapView_C::OnClickAction(mvPoint_S p) {
    // The dialog adds the POI and reports whether it did.
    if (clickAction_ == mapClickAction_E::addPoi) return env_->Panes().Dialogs().RunAddPOIDialog(this, p);
    if (clickAction_ == mapClickAction_E::addCalibPnt) {
        mapCalibPntInput_S in;
        in.pixel = Viewport().ClientToImage(p);
        // A cancelled dialog adds no point.
        if (!RunCalibPntDialog(in)) return false;
        calibEdits_.AddCalibPnt(in.pixel, in.name, in.longitude, in.latitude);
        return true;
    }
    return false;
}

bool mainMapView_C::MoveSelObj(mvPoint_S delta) {
    dropDeadRecords();
    // No selection or a zero offset returns false. Once a change has been attempted, the move
    // returns true, even when it failed.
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
    // Commit also runs after a No or a failed write. An empty change commits nothing, while a
    // failed write makes Commit fail here.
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
    const mvPoint_S img = Viewport().ClientToImage(client);
    // The longitude/latitude stays 0,0 when the view cannot convert or the conversion is not
    // finite.
    kwnLonLat_S ll{0.0, 0.0};
    if (IsCalibrated() && CanConvertGeo()) {
        ll = mvImageToLatLong(Calibration(), img);
        if (!ll.IsFinite()) ll = {0.0, 0.0};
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
    // The new POI becomes the selection through afterEdit's notice.
    afterEdit(poi);
    return poi;
}

void mainMapView_C::OnRemovePOI() {
    if (!selected_ || selected_->objType != kwnObjPOI) return;
    auto h = kwnCreateObjHdl(selected_);
    // The question names the POI; a No keeps it.
    if (!ask(vuFormat(u"Are you sure you want to delete %s?", h->GetName()))) return;
    DeletePOI(static_cast<kwnPoiRec_S*>(selected_));
}

void mainMapView_C::DeletePOI(kwnPoiRec_S* poi) {
    if (!poi) return;
    // A POI with no live database is only cleared from the view. A delete that fails is reported
    // and leaves the selection as it was.
    if (kwnDB_S* db = kwnLiveRecDB(poi); db && !kwnDeletePoi(poi)) {
        editFailed(db);
        return;
    }
    // The pointers are cleared before AfterEdit, so its notice selects nothing.
    clearSelIf(poi);
    HidePOIInfoTip();
    AfterEdit();
}

// ---------------------------------------------------------------- commands

bool mainMapView_C::RunCalibPntDialog(mapCalibPntInput_S& in) { return env_->Panes().Dialogs().RunCalibPntDialog(this, in); }

void mainMapView_C::ToggleAddPOI() {
    clickAction_ = mapClickAction_E::addPoi;
    // clickAction_ is set before the toggle and stays set when it disarms; isArmed checks both.
    Mouse().ToggleClickAction();
}

void mainMapView_C::ToggleAddCalibPnt() {
    // Arming calibration point entry also switches calibration points on, so the new point will be
    // visible.
    env_->ViewOptions().showCalibPoint = true;
    clickAction_ = mapClickAction_E::addCalibPnt;
    Mouse().ToggleClickAction();
}

bool mainMapView_C::isArmed(mapClickAction_E action) const {
    return Mouse().IsClickActionArmed() && clickAction_ == action;
}

void mainMapView_C::OnContextMenu(mvPoint_S client) {
    // A right-click first selects what lies under the point; the point is kept for the commands
    // that act "here".
    HitTestSelect(client);
    contextPoint_ = client;
}

void mainMapView_C::toggleShowCalibPoint() {
    bool& on = env_->ViewOptions().showCalibPoint;
    on = !on;
    // The POI List shows calibration points only while they are shown.
    if (IsCalibrated()) env_->Panes().PoiList().RefillPOIList();
    Repaint(true);
}

void mainMapView_C::toggleShowExternalPOI() {
    bool& on = env_->ViewOptions().showExternalPOI;
    on = !on;
    Repaint(true);
}

void mainMapView_C::toggleShowPOIInfoTip() {
    bool& on = env_->ViewOptions().showPOIInfoTip;
    on = !on;
    // Turning the tip off hides a shown tip; turning it on shows nothing until the next
    // ShowPOIInfoTip.
    if (!on) HidePOIInfoTip();
}

std::span<const mapViewCommand_S> mainMapView_C::Commands() {
    using view = mainMapView_C&;
    // The enabled rules, by condition.
    struct rule {
        static bool always(view) { return true; }
        static bool hasImage(view v) { return v.Viewport().HasImage(); }
        static bool onMap(view v) { return v.HasProject() && v.GetMapRec(); }
        static bool onMapImage(view v) { return onMap(v) && hasImage(v); }
        static bool onOrdinaryMap(view v) { return onMap(v) && !v.IsGlobalMap(); }
        static bool onOrdinaryMapImage(view v) { return onOrdinaryMap(v) && hasImage(v); }
        static bool projectImage(view v) { return v.HasProject() && hasImage(v); }
        static bool anySelected(view v) { return v.HasProject() && v.selected_; }
        static bool poiSelected(view v) { return anySelected(v) && v.selected_->objType == kwnObjPOI; }
        static bool calibSelected(view v) { return onOrdinaryMap(v) && v.selected_ && v.selected_->objType == kwnObjCP; }
    };
    // Built once, from function pointers that each take the view, so every entry decides from the
    // view it is given. A null checked function marks a command that is not checkable.
    static constexpr mapViewCommand_S table[] = {
        {cmdZoomIn, [](view v) { v.ZoomIn(); }, rule::hasImage, nullptr},
        {cmdZoomOut, [](view v) { v.ZoomOut(); }, rule::hasImage, nullptr},
        {cmdZoomFit, [](view v) { v.ZoomToFit(); }, rule::hasImage, nullptr},
        {cmdZoomArea, [](view v) { v.Mouse().ToggleAreaZoom(); }, rule::hasImage,
         [](view v) { return v.Mouse().IsAreaZoomArmed(); }},
        {cmdMapScrollDown, [](view v) { v.ScrollStep(scrollDown); }, rule::hasImage, nullptr},
        {cmdMapScrollLeft, [](view v) { v.ScrollStep(scrollLeft); }, rule::hasImage, nullptr},
        {cmdMapScrollRight, [](view v) { v.ScrollStep(scrollRight); }, rule::hasImage, nullptr},
        {cmdMapScrollUp, [](view v) { v.ScrollStep(scrollUp); }, rule::hasImage, nullptr},
        {cmdAddNewPOI, [](view v) { v.ToggleAddPOI(); }, rule::onMapImage,
         [](view v) { return v.isArmed(mapClickAction_E::addPoi); }},
        {cmdMapAddPOIHere, [](view v) { v.env_->Panes().Dialogs().RunAddPOIDialog(&v, v.contextPoint_); }, rule::onMap,
         nullptr},
        {cmdMapRemovePOI, [](view v) { v.OnRemovePOI(); }, rule::poiSelected, nullptr},
        {cmdRemovePOI, [](view v) { v.OnRemovePOI(); }, rule::poiSelected, nullptr},
        // The pane fills with the selection and comes into view (the load brings it).
        {cmdMapProperties, [](view v) { v.ShowSelObjProperties(); }, rule::anySelected, nullptr},
        {cmdMapAddCalibPnt, [](view v) { v.ToggleAddCalibPnt(); }, rule::onOrdinaryMapImage,
         [](view v) { return rule::onOrdinaryMapImage(v) && v.isArmed(mapClickAction_E::addCalibPnt); }},
        {cmdMapDeleteCalibPnt, [](view v) { v.calibEdits_.OnDeleteCalibPnt(); }, rule::calibSelected, nullptr},
        {cmdMapDeleteCalibPntCtx, [](view v) { v.calibEdits_.OnDeleteCalibPnt(); }, rule::calibSelected, nullptr},
        {cmdMapShowCalibPnt, [](view v) { v.toggleShowCalibPoint(); }, rule::onOrdinaryMap,
         [](view v) { return v.env_->ViewOptions().showCalibPoint; }},
        {cmdMapAddCalibPntHere, [](view v) { v.calibEdits_.OnAddCalibPntHere(); }, rule::onOrdinaryMap, nullptr},
        {cmdMapShowExternalPOI, [](view v) { v.toggleShowExternalPOI(); }, rule::always,
         [](view v) { return v.env_->ViewOptions().showExternalPOI; }},
        {cmdMapShowPOIInfoTip, [](view v) { v.toggleShowPOIInfoTip(); }, rule::always,
         [](view v) { return v.env_->ViewOptions().showPOIInfoTip; }},
        // The window prints what it shows.
        {cmdPrint, [](view v) { v.print(false); }, rule::projectImage, nullptr},
        {cmdPrintPreview, [](view v) { v.print(true); }, rule::projectImage, nullptr},
    };
    return table;
}

void mainMapView_C::print(bool preview) {
    // Without a host, printing does nothing.
    if (host_) host_->Print(preview);
}

namespace {

// A linear search over the table; an unknown id gives null.
const mapViewCommand_S* commandOf(int id) {
    for (const mapViewCommand_S& c : mainMapView_C::Commands())
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace

bool mainMapView_C::DoCommand(int id) {
    const mapViewCommand_S* command = commandOf(id);
    if (!command) return false;
    // Dead records are dropped first, so the action sees no deleted record.
    dropDeadRecords();
    command->run(*this);
    return true;
}

mapCmdState_S mainMapView_C::GetCommandState(int id) {
    const mapViewCommand_S* command = commandOf(id);
    if (!command) return {};
    dropDeadRecords();
    const bool enabled = command->enabled(*this);
    const bool checked = command->checked && command->checked(*this);
    // An unknown id gets the default state. A known id is enabled by its rule, and it is checkable
    // and checked only through its checked function.
    return {true, enabled, command->checked != nullptr, checked};
}
