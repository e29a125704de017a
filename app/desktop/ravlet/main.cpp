// The desktop program's entry: wx starts the application object. The map windows join when
// their library provides its factory.
#include <wx/app.h>

#include "app/desktop/gui/LomzoApp.h"
#include "app/desktop/mapview/DesktopMapViews.h"

wxIMPLEMENT_APP_NO_MAIN(CLomzoApp);

int main(int argc, char** argv) {
#if RAVLET_HAVE_MAPVIEW_FACTORY
    CLomzoApp::SetMapViewFactoryMaker(&CreateDesktopMapViewFactory);
#endif
    return wxEntry(argc, argv);
}
