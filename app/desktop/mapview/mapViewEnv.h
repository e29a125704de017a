// What a map view needs of the program around it besides the open project (DocProject_V: its
// database, the document's modified mark, questions, the selection and the change notice): the
// view options, the other views, and the panes and dialogs (DocPanes_C:
// the status bar and zoom controls, Properties, POI list, project tree, POI pages, the Add POI
// and Calibration Point dialogs).
//
// Called by the map views (AreaMapWnd_V, mainMapView_C, CMainAreaMapWnd). Implemented in the
// program by the map view factory over the document (DesktopMapViewFactory.cpp), whose panes
// are the document's; tests script it. Every hook has a harmless default and the default panes
// do nothing, so a view works (and is tested) without the windows around it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/logic/DocChange.h"
#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/logic/DocProject.h"
#include "app/desktop/logic/ViewOptions.h"
#include "app/desktop/mapview/mapGeometry.h"

class AreaMapWnd_V;
struct kwnMapRec_S;

// The values of the Calibration Point dialog on OK.
struct mapCalibPntInput_S {
    mvPoint_S pixel;          // image pixel
    std::u16string name;
    double longitude = 0.0;   // degrees
    double latitude = 0.0;
};

// What the map views of one document share, kept with their environment (one per document's
// table of views, never one per program): the view that shows the global map, which hears of
// every other view's picture change and is cleared when that view is reset or ends, and
// whether a failed picture load has been shown (one message per run of failures).
struct mapViewsShared_S {
    AreaMapWnd_V* globalMapView = nullptr;
    bool imageErrorShown = false;
};

class mapViewEnv_V : public DocProject_V {
public:
    mapViewsShared_S& Shared() { return shared_; }

    virtual ViewOptions_S& ViewOptions() { return options_; }
    // The panes the views keep up to date and the dialogs they open.
    virtual DocPanes_C& Panes() { return panes_; }

    // The full path of a map's image file in the open project; empty when unknown.
    virtual std::u16string GetMapImagePath(const kwnMapRec_S* /*map*/) { return {}; }

    // The first calibration of a project: the Global Map view is opened (not activated) and
    // the calibrating view stays active. The default does nothing.
    virtual void OpenGlobalMapView() {}
    // The views of the calibrated maps, for the global map's mosaic; only those with a map.
    virtual std::vector<AreaMapWnd_V*> GetMapViews() { return {}; }

private:
    mapViewsShared_S shared_;
    ViewOptions_S options_;
    DocPanes_C panes_;
};
