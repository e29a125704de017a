// What a map view needs of the program around it: the open project, the document's modified
// mark, questions, the view options, and the panes it keeps up to date (status bar, zoom
// controls, Properties pane, POI list, project tree, POI tip, dialogs). The desktop program
// implements it with its document and main frame; tests script it. Every hook has a harmless
// default, so a view works (and is tested) without the panes that other windows provide.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/logic/ViewOptions.h"
#include "app/desktop/mapview/mapGeometry.h"

class AreaMapWnd_V;
class PrjDocument_V;
class PrjPrompts_V;
class objPropertyStore_V;
struct kwnMapRec_S;
struct kwnPrjDB_S;
struct kwnRec_S;
struct kwnTypeRec_S;

// The values of the Calibration Point dialog on OK.
struct mapCalibPntInput_S {
    mvPoint_S pixel;          // image pixel
    std::u16string name;
    double longitude = 0.0;   // degrees
    double latitude = 0.0;
};

class mapViewEnv_V {
public:
    virtual ~mapViewEnv_V() = default;

    // The open project's database; none when no project is open.
    virtual kwnPrjDB_S* GetPrjDB() { return nullptr; }
    virtual PrjDocument_V* GetDocument() { return nullptr; }
    // Questions and messages; none answers every question No and shows nothing.
    virtual PrjPrompts_V* GetPrompts() { return nullptr; }
    virtual ViewOptions_S& ViewOptions() { return options_; }

    // The full path of a map's image file in the open project; empty when unknown.
    virtual std::u16string GetMapImagePath(const kwnMapRec_S* /*map*/) { return {}; }

    // The frame's zoom label and slider follow the view's zoom.
    virtual void OnZoomChanged(AreaMapWnd_V* /*view*/, int /*zoom*/) {}
    // The status bar's location pane; called only when the text changed.
    virtual void SetLocationText(std::u16string_view /*text*/) {}
    // The Properties pane shows the store (already filled, or emptied).
    virtual objPropertyStore_V* GetPropertyStore() { return nullptr; }
    virtual void LoadPropertyStore() {}
    // The POI list is filled again for the view with its current search text.
    virtual void RefillPOIList(AreaMapWnd_V* /*view*/) {}
    // The project tree shows the map as calibrated (image 4) or not (image 3).
    virtual void SetMapCalibratedMark(kwnMapRec_S* /*map*/, bool /*calibrated*/) {}
    // The first calibration of a project: the Global Map view is opened (not activated) and
    // the calibrating view stays active. The default does nothing.
    virtual void OpenGlobalMapView() {}
    // The views of the calibrated maps, for the global map's mosaic; only those with a map.
    virtual std::vector<AreaMapWnd_V*> GetMapViews() { return {}; }

    // The Add POI dialog for the view at a client point: on OK it calls the view's AddPOI.
    // Returns whether it ended with OK. The default adds nothing.
    virtual bool RunAddPOIDialog(AreaMapWnd_V* /*view*/, mvPoint_S /*client*/) { return false; }
    // The Calibration Point dialog at an image point; fills input on OK.
    virtual bool RunCalibPntDialog(AreaMapWnd_V* /*view*/, mvPoint_S /*image*/, mapCalibPntInput_S& /*input*/) {
        return false;
    }
    // The POI tip: shows the POI's page anchored at the client rectangle, or only updates the
    // POI Information pane when the tip option is off.
    virtual void ShowPOITip(AreaMapWnd_V* /*view*/, kwnRec_S* /*poi*/, const mvRect_S& /*anchor*/) {}
    virtual void UpdatePOIInfoPane(kwnRec_S* /*poi*/) {}

private:
    ViewOptions_S options_;
};
