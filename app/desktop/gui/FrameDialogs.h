// The desktop program's dialog factory with the real windows, over the main frame: the project
// dialogs (ProjectDlgs.h), Add POI through the frame's POI editing, the POI dialogs (the shared
// runner), and the calibration and options dialogs (app/desktop/dialogs). The document's
// commands, the map views and the POI editing open them through DesktopDialogs_V.
#pragma once

#include "app/desktop/dialogs/poi/PoiDialogRunner.h"

class CLomzoDoc;
class poiEditing_C;
class wxWindow;

class frameDialogs_C : public poiDialogRunner_C {
public:
    // parent: the window the dialogs are shown over; both outlive the factory.
    frameDialogs_C(wxWindow* parent, CLomzoDoc& doc) : poiDialogRunner_C(parent), doc_(doc) {}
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

    CLomzoDoc& doc_;
    poiEditing_C* editing_ = nullptr;
};
