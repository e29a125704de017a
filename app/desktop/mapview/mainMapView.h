// The editor's map view without its window: what it draws over the map (as a list of items
// the window paints), hit testing and hover, selection, the location text, adding, moving and
// deleting POIs and calibration points, recomputing the map's POI positions when the
// calibration changes, the view's commands and their enabled and checked states.
//
// The selection is the document's (mapViewEnv_V::Selection): the view asks for a new one
// through the environment and takes it from the notice that follows (OnDocChange), as every
// other view and pane does. Every edit writes through the object interface at once, marks the
// document modified and has the document announce the change once; the view fills the
// Properties pane with its selection again. An edit that writes more than one
// record is one change of the store; when a write fails nothing changes in memory (records,
// calibration table, selection), the document is not marked modified and the store's text of
// the failure is shown through the prompts.
//
// A record deleted elsewhere is let go of (selection, hover, tip) before the view shows, asks
// about or writes anything.
//
// Calibration invariants:
//   1. The view's calibration table holds the map's stored points while the view lives
//      (loaded whole by SetMapRec, kept by AddCalibPnt, DeleteCalibPnt and the handle's move).
//   2. POI positions and the map's extent are written only from a calibration that solves and
//      gives finite values for all of them; otherwise the stored positions stay as they were.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/mapview/AreaMapWnd.h"
#include "app/desktop/mapview/kwnObjHdl.h"
#include "app/desktop/mapview/mapCalibEdits.h"
#include "app/desktop/mapview/mapLocationText.h"
#include "app/desktop/mapview/mapObjQuery.h"

struct kwnCalibPntRec_S;
struct kwnDB_S;
struct kwnPoiRec_S;
struct kwnTypeRec_S;

struct mapCmdState_S {
    bool handled = false;    // the view serves the command
    bool enabled = false;
    bool checkable = false;  // the command shows a check mark (its menu item and tool toggle)
    bool checked = false;
};

class mainMapView_C;

// One command of the view: what runs it, and the rules of its state. The view's one table of
// them (mainMapView_C::Commands) feeds the view's handler (DoCommand), its state
// (GetCommandState) and the window's bindings: a command the table has is served everywhere.
struct mapViewCommand_S {
    int id;
    void (*run)(mainMapView_C& view);
    bool (*enabled)(mainMapView_C& view);
    bool (*checked)(mainMapView_C& view);  // none: the command shows no check mark
};

// What a click on the map does while a click action is armed.
enum class mapClickAction_E { none, addPoi, addCalibPnt };

// One thing the window paints over the map, in painting order.
struct overlayItem_S {
    enum what_E { label, icon, selectionMarker } what = icon;
    kwnRec_S* rec = nullptr;
    mvPoint_S at;             // top-left in client pixels
    std::u16string text;      // label text ("&" as it stands; the window draws it as is)
    std::u16string iconName;  // the project icon's file name; empty: builtIn
    objIcon_E builtIn = objIconNone;
    mvSize_S size;            // icon size
    int font = 2;             // label font 2 or 3
    int style = 2;            // label offset 0..3
    uint32_t colour = 0;      // 0xBBGGRR
    friend bool operator==(const overlayItem_S&, const overlayItem_S&) = default;
};

class mainMapView_C : public AreaMapWnd_V, private mapCalibView_V {
public:
    static constexpr int iconSide = 16;   // the project icon list's icons
    static constexpr int hitBox = mapObjQuery_C::hitBox;
    static constexpr int markerSide = 24;

    explicit mainMapView_C(mapViewEnv_V* env);

    // ---- overrides
    void ResetView() override;
    void OnZoomChanged() override;
    bool IsPOIInfoTipShown() override { return tipShown_; }
    void ShowPOIInfoTip(int ignored) override;
    void HidePOIInfoTip() override;
    void OnHover(mvPoint_S p) override;
    bool HitTestSelect(mvPoint_S p) override;
    void AdjustScroll(mvPoint_S*) override {}
    void OnViewChanged() override {}
    bool OnClickAction(mvPoint_S p) override;
    bool MoveSelObj(mvPoint_S delta) override;

    // ---- objects
    // What the view shows of the project's objects, where, and the hit tests.
    mapObjQuery_C& Objects() { return objects_; }
    std::vector<overlayItem_S> BuildOverlay(const mvRect_S& imageRect);

    kwnRec_S* GetSelObj() const { return selected_; }
    // Selects a shown record, brings it into view and shows its tip (the POI List's choice).
    bool SelectObj(kwnRec_S* rec);
    // The view is shown now: the record the document has chosen on another map becomes this
    // view's selection when the view shows it (a POI chosen on the Global Map, on its own map).
    void TakeOtherMapsSelection();
    // The document's notice (docChange_E bits): the selection taken from the document (the
    // Properties pane filled again when it is on this view's map and changed), the tip of a
    // POI that is gone hidden, the view drawn again.
    void OnDocChange(int what);
    void ScrollSelIntoView();
    bool ShowSelObjProperties();
    // The status bar's location field.
    mapLocationText_C& Location() { return location_; }

    // ---- edits
    kwnPoiRec_S* AddPOI(kwnTypeRec_S* type, std::u16string_view name, mvPoint_S client);
    void OnRemovePOI();
    void DeletePOI(kwnPoiRec_S* poi);
    // Adding and deleting calibration points, and what follows from the table.
    mapCalibEdits_C& CalibEdits() { return calibEdits_; }
    // After an edit on the map: the document modified, the change announced, the Properties
    // pane filled with the selection again.
    void AfterEdit();

    // ---- commands
    void ToggleAddPOI();
    void ToggleAddCalibPnt();
    mapClickAction_E GetClickAction() const { return clickAction_; }
    void OnContextMenu(mvPoint_S client);
    mvPoint_S GetContextPoint() const { return contextPoint_; }
    // The commands the view serves, each once, in the order of the table.
    static std::span<const mapViewCommand_S> Commands();
    // Runs a command of the table; false when the view does not serve it.
    bool DoCommand(int id);
    // The state of a command; handled false for a command the view does not serve.
    mapCmdState_S GetCommandState(int id);

    void SetLabels(bool on) { labels_ = on; }
    bool HasProject();

private:
    // mapCalibView_V
    AreaMapWnd_V& MapView() override { return *this; }
    kwnRec_S* Selected() const override { return selected_; }
    mvPoint_S ContextPoint() const override { return contextPoint_; }
    bool RunCalibPntDialog(mapCalibPntInput_S& in) override;
    bool AskYesNo(std::u16string_view text) override { return ask(text); }
    void EditDone(kwnRec_S* selection) override { afterEdit(selection); }
    void EditFailed(kwnDB_S* db) override { editFailed(db); }
    void LetGo(kwnRec_S* rec) override { clearSelIf(rec); }

    // The command table's handlers that are more than one call.
    void toggleShowCalibPoint();
    void toggleShowExternalPOI();
    void toggleShowPOIInfoTip();
    // Armed for this click action.
    bool isArmed(mapClickAction_E action) const;
    // Print and Print Preview: the window prints what it shows.
    void print(bool preview);

    // Asks for rec as the selection; false when it is the selection already.
    bool select(kwnRec_S* rec);
    // A live record this view shows and may select.
    bool canSelect(kwnRec_S* rec);
    // The change and the selection rec go to the document, whose notice comes back here (and
    // only here when there is no document).
    void announce(int what, kwnRec_S* selection);
    void afterEdit(kwnRec_S* selection);
    bool ask(std::u16string_view text);
    void clearSelIf(kwnRec_S* rec);
    // Lets go of the selected, hovered and tip records that are no longer live.
    void dropDeadRecords();
    // After a write of an edit failed: the table is reloaded from the stored points, records
    // the edit made are let go, the store's text is shown and the view repainted. Nothing is
    // marked modified.
    void editFailed(kwnDB_S* db);

    kwnRec_S* hover_ = nullptr;       // under the pointer; none
    kwnRec_S* selected_ = nullptr;    // the selection holds at most one record
    mapClickAction_E clickAction_ = mapClickAction_E::none;
    mvPoint_S contextPoint_;          // client point of the last context menu
    bool labels_ = true;
    bool hoverHighlight_ = false;     // only while the hovered object is drawn at once
    bool tipShown_ = false;
    bool paneFilled_ = false;         // the last notice filled the Properties pane
    kwnRec_S* tipPoi_ = nullptr;      // the POI the tip shows
    mapObjQuery_C objects_{*this};
    mapLocationText_C location_{*this};
    mapCalibEdits_C calibEdits_{*this};
};
