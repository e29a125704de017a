// The desktop program's dialog factory with the real windows, over the main frame: the project
// dialogs (ProjectDlgs.h), Add POI through the frame's POI editing, and the calibration and
// options dialogs (app/desktop/dialogs). The document's commands and the map views open them
// through DesktopDialogs_V.
#pragma once

#include "app/desktop/dialogs/DesktopDialogs.h"

class CLomzoDoc;
class poiEditing_C;
class wxWindow;

class frameDialogs_C : public DesktopDialogs_V {
public:
    // parent: the window the dialogs are shown over; both outlive the factory.
    frameDialogs_C(wxWindow* parent, CLomzoDoc& doc) : parent_(parent), doc_(doc) {}
    // Where Add POI runs; none: it does not open.
    void SetPoiEditing(poiEditing_C* editing) { editing_ = editing; }

    void ShowNewProject() override;
    void ShowProjectManager() override;
    void ShowSaveAs() override;
    void ShowSaveAsTemplate() override;
    void ShowImportProject() override;
    void ShowOptions() override;
    void ShowAbout() override;
    bool RunCalibPntDialog(AreaMapWnd_V* view, mapCalibPntInput_S& input) override;
    // For the shown map view: only it takes clicks and shows its context menu.
    bool RunAddPOIDialog(AreaMapWnd_V* view, const pxPoint_S& client) override;

private:
    // The shown map view's POI tip is hidden before a dialog opens over it.
    void hideTip();

    wxWindow* parent_;
    CLomzoDoc& doc_;
    poiEditing_C* editing_ = nullptr;
};
