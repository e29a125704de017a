// The main of the benchmarks that draw real windows: wx started on the display, the run, wx
// ended. The run's own arguments are not wx's options, so wx sees none of them.
#pragma once

#include <cstdio>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

inline int benchWxMain(int argc, char** argv, int (*run)(int, char**)) {
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display (run under xvfb-run -a)\n");
        return 2;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int rc = run(argc, argv);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
