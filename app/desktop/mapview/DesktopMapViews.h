// The map views of the desktop program, as the program plugs them into its main frame's map
// area (the frame itself never includes the map view library). The library (target
// desktop_mapview_wx) defines CreateDesktopMapViewFactory; the program links it.
#pragma once

#include <memory>

#include "app/desktop/logic/DocMapView.h"
#include "app/desktop/icons/IconImageList.h"
#include "app/desktop/logic/ViewOptions.h"

class CLomzoDoc;
class wxWindow;

// Views are created as children of mapArea, which the factory may lay out as it likes. They ask
// doc for the open project and its prompts, and read and toggle options; both outlive the factory.
// icons: the picture of a project icon by its name (none draws plain markers).
std::unique_ptr<MapViewFactory_V> CreateDesktopMapViewFactory(wxWindow* mapArea, CLomzoDoc& doc,
                                                              ViewOptions_S& options,
                                                              iconPictureLookup_F icons = {});
