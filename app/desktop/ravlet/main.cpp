// The desktop program's entry: wx starts the application object with the map views plugged in.
#include <wx/app.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/common/logic/ProgramOptions.h"
#include "app/desktop/gui/LomzoApp.h"
#include "app/desktop/logic/StartupArgs.h"
#include "app/desktop/mapview/DesktopMapViews.h"
#include "base/vusys/vuText.h"

wxIMPLEMENT_APP_NO_MAIN(CLomzoApp);

int main(int argc, char** argv) {
    // --help and --version need no display: they are answered before wx starts.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ProgramOptionsInfo_S info{
        "ravlet",
        "ravlet [ARCHIVE.bwm | -test:NAME]\n"
        "The desktop editor of points of interest on calibrated maps.\n\n"
        "  ARCHIVE.bwm   import the project archive, then open the Project Manager\n"
        "  -test:NAME    run the built-in test procedure NAME, then end\n"
        "  --help        show this text and end\n"
        "  --version     show the version and end\n",
        [](const std::string& arg) {
            return DecideStartupAction({vuUtf8ToUtf16(arg)}).kind == StartupAction_S::RunTest;
        }};
    if (const int code = HandleProgramOptions(info, args, stdout, stderr); code >= 0) return code;
    CLomzoApp::SetMapViewFactoryMaker(&CreateDesktopMapViewFactory);
    return wxEntry(argc, argv);
}
