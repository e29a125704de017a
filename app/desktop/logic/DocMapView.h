// What the document asks of a map view, and how it gets one. The map window library implements
// both; the document keeps the table from map record to view and decides when views open,
// show and close (one view per map of the open project, exactly one shown at a time).
#pragma once

#include <string_view>

#include "app/common/logic/CommandRouter.h"
#include "app/common/logic/PixelGeometry.h"
#include "base/vusys/vuWString.h"

class AreaMapWnd_V;
class mainMapView_C;
struct kwnMapRec_S;
struct kwnRec_S;
struct kwnTypeRec_S;

// Where a view looks: its zoom in percent and the image point at its client area's centre.
struct DocViewPlace_S {
    int zoom = 100;
    int centreX = 0;
    int centreY = 0;
    bool operator==(const DocViewPlace_S&) const = default;
};

// The active view is also the first target of the command chain; a view serves no command
// unless it says so.
class DocMapView_V : public cmdTarget_V {
public:
    ~DocMapView_V() override = default;

    // The map shown (null: none, as after ResetView).
    virtual kwnMapRec_S* GetMapRec() const = 0;
    // Takes the map: loads its calibration table, or builds the global map's corner
    // calibration for the global map. No image yet.
    virtual void SetMapRec(kwnMapRec_S* map) = 0;
    // No map, no image, zoom 100. Drops every record pointer the view holds.
    virtual void ResetView() = 0;
    virtual bool HasImage() const = 0;
    // The map's picture from the file; false when it cannot be read.
    virtual bool LoadMapImage(std::u16string_view path) = 0;
    // The global map's blank picture, and its corner calibration built again.
    virtual void CreateGlobalImage() = 0;
    virtual void BuildGlobalCalibration() = 0;
    // Number of calibration points of the map (2 or more: calibrated).
    virtual int GetCalibPointCount() const = 0;

    // Zoom in percent and the zoom commands.
    virtual int GetZoom() const = 0;
    virtual void SetZoom(int percent) = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void ZoomToFit() = 0;
    // The status-bar button's step: the next zoom of its cycle.
    virtual void ZoomInWrap() = 0;

    // The place of a view with an image, and the same place again (a view made anew for the
    // same map, after Save As or Rename).
    virtual DocViewPlace_S GetPlace() const = 0;
    virtual void SetPlace(const DocViewPlace_S& place) = 0;

    // Selects a record the view shows, brings it into view and shows its tip (a row chosen in
    // the POI List); false when the view does not show it.
    virtual bool SelectObj(kwnRec_S* /*rec*/) { return false; }
    // Hides the view's POI tip window when it shows one.
    virtual void HidePOIInfoTip() {}
    // Builds the shown POI tip again (its POI was edited).
    virtual void RefreshPOIInfoTip() {}
    // The Properties pane shows the view's selection again.
    virtual void ShowSelObjProperties() {}
    // The view has become the shown one: a record chosen on another map that this view shows
    // becomes its selection, so that the Properties pane's rows are this map's.
    virtual void OnActivated() {}
    // The project's icon pictures changed (a project opened, the Icon Manager): the view looks
    // them up again.
    virtual void OnIconsChanged() {}
    // A new POI of the type at a client point, selected and shown; false when none was made
    // (the reason was shown).
    virtual bool AddPOI(kwnTypeRec_S* /*type*/, std::u16string_view /*name*/, pxPoint_S /*client*/) { return false; }

    // The view's map model (geometry, picture, the global map's pieces, the objects it shows),
    // which the Overview draws from and the POI List fills its rows from; each asks for it at
    // each use and keeps it no longer. None for a view without one.
    virtual mainMapView_C* MapModel() { return nullptr; }

    // The document's notice (docChange_E bits): the view takes the selection when it changed
    // and draws again. It fills the Properties pane only when its own selection changed.
    virtual void OnUpdate(int what) = 0;

    // cmdTarget_V: the view's own commands.
    bool OnCommand(int /*id*/) override { return false; }
    bool OnUpdateCommand(int /*id*/, cmdState_S& /*state*/) override { return false; }
};

// Makes, shows and destroys the views in the main window's map area.
class MapViewFactory_V {
public:
    virtual ~MapViewFactory_V() = default;
    // A new hidden view titled title ("Global Map" or the map's name).
    virtual DocMapView_V* CreateMapView(std::u16string_view title) = 0;
    // Shows view over the whole map area and hides every other; null shows the empty area.
    virtual void ShowMapView(DocMapView_V* view) = 0;
    virtual void DestroyMapView(DocMapView_V* view) = 0;
    // The view a map view's model belongs to (what the model hands the dialogs it opens); none
    // when no view of this factory's has it.
    virtual DocMapView_V* ViewOf(const AreaMapWnd_V* /*model*/) const { return nullptr; }
    // The commands that stand for all views, served while none is shown (the view options: a
    // shown view serves them itself). None by default.
    virtual bool OnViewsCommand(int /*id*/) { return false; }
    virtual bool OnUpdateViewsCommand(int /*id*/, cmdState_S& /*state*/) { return false; }
};
