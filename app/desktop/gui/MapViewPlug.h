// Where the map window library plugs into the main frame. The library (target desktop_mapview)
// defines CreateDesktopMapViewFactory; the program links it when it is built and then defines
// RAVLET_HAVE_MAPVIEW. Without it the document keeps no views (the main area stays empty).
#pragma once

#include <memory>

#include "app/desktop/logic/DocMapView.h"

class wxWindow;

// Views are created as children of mapArea, which the factory may lay out as it likes.
std::unique_ptr<MapViewFactory_V> CreateDesktopMapViewFactory(wxWindow* mapArea);
