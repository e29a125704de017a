// The desktop program's dialog factory with the real windows, over the main frame: the project
// dialogs (ProjectDlgs.h) now; the POI, calibration and options dialogs (app/desktop/dialogs)
// join here as they are built. The document's commands and the map views open them through
// DesktopDialogs_V.
#pragma once

#include "app/desktop/dialogs/DesktopDialogs.h"

class CLomzoDoc;
class wxWindow;

class frameDialogs_C : public DesktopDialogs_V {
public:
    // parent: the window the dialogs are shown over; both outlive the factory.
    frameDialogs_C(wxWindow* parent, CLomzoDoc& doc) : parent_(parent), doc_(doc) {}

    void ShowNewProject() override;
    void ShowProjectManager() override;
    void ShowSaveAs() override;
    void ShowSaveAsTemplate() override;
    void ShowImportProject() override;

private:
    wxWindow* parent_;
    CLomzoDoc& doc_;
};
