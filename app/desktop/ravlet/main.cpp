// The desktop program's entry: wx starts the application object.
#include <wx/app.h>

#include "app/desktop/gui/LomzoApp.h"

wxIMPLEMENT_APP(CLomzoApp);
