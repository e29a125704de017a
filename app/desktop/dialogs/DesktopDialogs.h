// The desktop program's dialogs as its logic asks for them: the project dialogs of the File
// menu, About, and the map view's Add POI and Calibration Point dialogs. Each returns once the
// dialog has ended (they are modal); the shown map view's POI tip is hidden before one opens, so
// that it does not stay over the dialog.
//
// Called by the document's commands (DocCommandTarget_C) and the map views. Implemented with
// the real windows by the main frame's dialog factory (app/desktop/gui/FrameDialogs.h); the
// document keeps one that opens nothing until the frame gives it the factory, and tests give
// their own. A new dialog adds its hook here with a default that does nothing.
#pragma once

class AreaMapWnd_V;
struct mapCalibPntInput_S;
struct pxPoint_S;

class DesktopDialogs_V {
public:
    virtual ~DesktopDialogs_V();

    // --- the document's commands
    virtual void ShowNewProject() {}
    // Open Project: the Project Manager.
    virtual void ShowProjectManager() {}
    virtual void ShowSaveAs() {}
    virtual void ShowSaveAsTemplate() {}
    // The Project Manager in import mode.
    virtual void ShowImportProject() {}
    // The Options dialog (the workspace folder).
    virtual void ShowOptions() {}
    virtual void ShowAbout() {}

    // --- the map view's
    // The Add POI dialog for the view at a client point: on OK it calls that view's AddPOI.
    // Returns whether it ended with OK.
    virtual bool RunAddPOIDialog(AreaMapWnd_V* /*view*/, const pxPoint_S& /*client*/) { return false; }
    // The Calibration Point dialog at the image point input.pixel; on OK it fills the name,
    // longitude and latitude of input (mapCalibPntInput_S, app/desktop/mapview/mapViewEnv.h).
    // Returns whether it ended with OK.
    virtual bool RunCalibPntDialog(AreaMapWnd_V* /*view*/, mapCalibPntInput_S& /*input*/) { return false; }
};
