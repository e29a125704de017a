// The handheld's map view without its window: which map is open (AreaMapOpenMap.h), zoom and
// centre (AreaMapViewport.h, which also gives the coordinate rules), the pen and key state
// machine, selection, POI moves and the map commands. The window (CAreaMapWnd) feeds it pen,
// key, timer and command events and paints what PaintPlan says; the model reaches the window,
// the timers and the dialogs only through the interfaces below, so tests drive it without a
// display.
//
// Pen states (amPenState_E, state_), and what moves between them:
//   Idle            every release; the end of a drag or of a zoom rectangle
//   TapPending      OnPenDown off the buttons and off the selected POI; moves pan
//   TapOnSelection  OnPenDown within the selected POI's icon
//   Panning         OnPenMove more than 2 pixels from the tap in TapPending
//   DraggingPoi     OnPenMove more than 2 pixels from the tap in TapOnSelection
//   ButtonPressed   OnPenDown on a visible overlay button
//   ZoomRect        Command(hhCmdZoomRect) toggles Idle and ZoomRect; a small rectangle keeps it
//   MenuShown       OnTimer(amTimerHold): the release that follows does nothing
// A lost capture ends any of them as a release that does nothing (ZoomRect stays armed).
//
// Writes: moving and deleting the selected POI write at once; when a write fails nothing
// changes in memory and the store's text of the failure is shown through the host's prompts.
//
// Records: the model holds the open project's map and selected POI as record pointers. The
// program tells it when they may go: OnPrjClosed (the project's database is about to close:
// everything is dropped) and OnUpdateAllViews (a POI may have been deleted elsewhere: a
// selection that is no longer a live record is dropped).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/logic/CommandRouter.h"
#include "app/handheld/tileview/AreaMapOpenMap.h"
#include "app/handheld/tileview/AreaMapViewport.h"
#include "app/handheld/tileview/TileImage.h"
#include "app/handheld/ui/HhCommandIds.h"
#include "base/projectdb/kwnGeometry.h"
#include "base/vusys/vuWString.h"

class PrjPrompts_V;
struct kwnDB_S;
struct kwnMapRec_S;
struct kwnPoiRec_S;
struct kwnPrjDB_S;

// The tap-and-hold menus.
enum amMenu_E : int {
    amMenuMap = 169,  // "Add POI"
    amMenuPoi = 177,  // "Details", "Edit", "Take Note", "Add POI", "Delete POI"
};

enum amTimer_E : int {
    amTimerRedraw = 1,  // the full draw after panning
    amTimerHold = 2,    // tap-and-hold
};
inline constexpr int amRedrawDelayMs = 180;
inline constexpr int amHoldDelayMs = 500;

// Pages of a POI (the page view's modes).
enum amPageMode_E : int { amPageView = 0, amPageNotes = 1, amPageEdit = 2 };

// The pen state machine's states (see the table at the top).
enum class amPenState_E {
    Idle,
    TapPending,
    TapOnSelection,
    Panning,
    DraggingPoi,
    ButtonPressed,
    ZoomRect,
    MenuShown,
};

enum class amKey_E { Return, Left, Up, Right, Down, Other };

// What the model needs of its window and of the program.
class AreaMapHost_V {
public:
    virtual void StartTimer(int id, int ms) = 0;
    virtual void StopTimer(int id) = 0;
    // Paints the view again soon.
    virtual void Redraw() = 0;
    // Shows a tap-and-hold menu with its bottom edge at the client point.
    virtual void ShowMenu(int menuId, pxPoint_S client) = 0;
    // The overview setting of the options.
    virtual bool IsOverviewOn() const = 0;
    // The tile folder of a map of the open project (ends with "/").
    virtual vuWString_C MapGridFolder(kwnMapRec_S* map) = 0;
    // The overlay buttons (Details, Take Note): a press on a visible one, its release (which
    // fires the button's action when it lies inside it).
    virtual bool OverlayButtonDown(pxPoint_S) { return false; }
    virtual void OverlayButtonUp(pxPoint_S) {}
    // Questions and messages of the program; none shows nothing.
    virtual PrjPrompts_V* Prompts() { return nullptr; }

protected:
    virtual ~AreaMapHost_V() = default;
};

// The dialogs the view opens; each is modal and returns when closed.
class AreaMapDialogs_V {
public:
    virtual void ShowPoiPage(kwnPoiRec_S* poi, amPageMode_E mode) = 0;
    virtual void ShowNoteSummary() = 0;
    // A new POI on map at pixel (and longitude/latitude, zero on an uncalibrated map).
    virtual void AddPoi(kwnMapRec_S* map, kwnPixel_S pixel, kwnLonLat_S lonLat) = 0;
    virtual void TakeNote(kwnPoiRec_S* poi) = 0;

protected:
    virtual ~AreaMapDialogs_V() = default;
};

// The dialogs until they exist: nothing is shown and nothing changes.
class amNoDialogs_C : public AreaMapDialogs_V {
public:
    void ShowPoiPage(kwnPoiRec_S*, amPageMode_E) override {}
    void ShowNoteSummary() override {}
    void AddPoi(kwnMapRec_S*, kwnPixel_S, kwnLonLat_S) override {}
    void TakeNote(kwnPoiRec_S*) override {}
};

// Drawing sizes, program-wide; high resolution when the screen is wider than 400 pixels.
struct amMetrics_S {
    int iconSize = 16;          // POI icons, pixels
    int halfIcon = 8;
    int labelPointTenths = 90;  // label font, tenths of a point
    int halfMarker = 12;        // half size of the selection marker
    static amMetrics_S For(bool highResolution);
};

// One POI of a paint, in the order to draw.
struct amPaintPoi_S {
    kwnPoiRec_S* poi = nullptr;
    pxPoint_S client;   // its place in client pixels
    std::u16string label;  // its name with every "&" doubled
    bool selected = false;
};

struct amPaintPlan_S {
    bool background = true;     // no map: fill the client area only
    pxRect_S visible;           // image rectangle shown
    std::vector<amPaintPoi_S> pois;  // others in query order, the selected one last
    bool labels = false;        // labels of the unselected POIs
    bool overview = false;
    bool buttons = false;       // the overlay buttons show (the selected POI is in view)
    bool zoomHint = false;      // ZoomRect: "Please draw a rectangle to zoom in."
    bool dragFrame = false;     // a frame follows the pen (POI drag or zoom rectangle)
    pxRect_S frame;             // client pixels
    int frameWidth = 0;         // 2 for a POI drag, 1 for the zoom rectangle
};

// The label box of a POI at client (x, y) for a text of width textWidth and height
// textHeight; avgCharWidth is the font's average character width.
pxRect_S amLabelBox(pxPoint_S at, int textWidth, int textHeight, int avgCharWidth, const amMetrics_S& metrics,
                    bool selected);

// A name as a label: every "&" doubled, so the toolkit shows it rather than underlining.
std::u16string amLabelText(const char16_t* name);

// The view's place in the handheld's command chain (cmdTarget_V): it serves its own commands,
// enabled and checked as IsCommandEnabled and IsCommandChecked say.
class AreaMapModel_C : public cmdTarget_V {
public:
    AreaMapModel_C(AreaMapHost_V& host, AreaMapDialogs_V& dialogs, TileLoader_V& loader, bool highResolution);
    AreaMapModel_C(const AreaMapModel_C&) = delete;
    AreaMapModel_C& operator=(const AreaMapModel_C&) = delete;

    // --- map and project ---
    // The open project (its database as the workspace manager holds it); another project
    // drops the open map and the selection.
    void SetProject(kwnPrjDB_S* prj);
    // Shows a map of the open project. A tiled map reads its "index" through the store's
    // parser; a missing or refused index leaves no tiles (the background is drawn) and takes
    // the image size from the map record.
    void OpenMap(kwnMapRec_S* map);
    // The project is closing: drop the map, the selection and the tiles.
    void OnPrjClosed();
    // Something changed elsewhere: drop a selection that is no longer live, then redraw.
    void OnUpdateAllViews();
    // Shows and selects a POI found by the search.
    void ShowPOI(kwnPoiRec_S* poi);
    void ShowPOIDetails();

    // --- window events ---
    // The window's client size goes to the viewport (Viewport().SetClientSize).
    void OnPenDown(pxPoint_S at);
    void OnPenMove(pxPoint_S at);
    void OnPenUp(pxPoint_S at);
    // The window lost the pointer: the pen state and both timers end, nothing moves.
    void OnCaptureLost();
    // A right click: the tap-and-hold menu at once.
    void OnContextMenu(pxPoint_S at);
    void OnTimer(int id);
    // False when the key is left to default handling.
    bool OnKeyDown(amKey_E key);
    void OnKeyUp();

    // --- commands ---
    // False for a command the view does not handle.
    bool Command(int id);
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    // cmdTarget_V: Command and the two states above, for the ids the view serves.
    bool OnCommand(int id) override { return Command(id); }
    bool OnUpdateCommand(int id, cmdState_S& state) override;

    // --- selection ---
    // Selects the nearest POI around a client point; false when the query found none.
    bool SelectPOIAt(pxPoint_S client);
    // Consumes (sets to 0) a step that moved the selection.
    void MoveSelection(pxPoint_S& step);

    // --- painting ---
    amPaintPlan_S PaintPlan();
    // With the full-draw flag set, decodes the tiles of the visible part (before a paint, so
    // that the paint itself never decodes).
    void PreloadTiles();
    TileImage_C& Tiles() { return tiles_; }

    // --- state ---
    amViewport_C& Viewport() { return view_; }
    const amViewport_C& Viewport() const { return view_; }
    amOpenMap_C& Map() { return map_; }
    const amOpenMap_C& Map() const { return map_; }
    kwnPoiRec_S* Selected() const { return selected_; }
    amPenState_E State() const { return state_; }
    bool FullDraw() const { return fullDraw_; }
    bool OverviewVisible() const { return overviewVisible_; }
    bool LabelsOn() const { return labels_; }
    const amMetrics_S& Metrics() const { return metrics_; }

private:
    void clearMap();
    void dropDeadSelection();
    bool hitsSelected(pxPoint_S client);
    void dropSelected(pxPoint_S client);
    // A write failed (the store put the records back): redraw, then the store's text.
    void storeFailed(kwnDB_S* db);
    void zoomRectangleDone(pxPoint_S client);
    void showHoldMenu(pxPoint_S client);
    void addPoiAtHeld();
    void stopTimer(int id);
    void startTimer(int id, int ms);

    AreaMapHost_V& host_;
    AreaMapDialogs_V& dialogs_;
    TileImage_C tiles_;
    amMetrics_S metrics_;
    amOpenMap_C map_;
    amViewport_C view_;

    kwnPoiRec_S* selected_ = nullptr;  // a POI of the open project, or none
    bool fullDraw_ = true;             // the next paint decodes tiles not cached yet
    bool overviewVisible_ = false;
    pxPoint_S tapStart_;               // client pixels
    pxPoint_S centreAtTap_;            // image pixels
    pxPoint_S held_;                   // client pixels of the last tap-and-hold
    bool labels_ = true;
    bool redrawTimerOn_ = false;
    bool holdTimerOn_ = false;
    amPenState_E state_ = amPenState_E::Idle;  // see the table above
    pxPoint_S lastDrag_;               // client pixels
    int keyDowns_ = 0;                 // key-downs since the last key-up
    bool penDown_ = false;             // between OnPenDown and OnPenUp
};
