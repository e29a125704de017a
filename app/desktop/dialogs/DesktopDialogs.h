// The desktop program's dialogs as its logic asks for them: the project dialogs of the File
// menu, About, the map view's Add POI and Calibration Point dialogs, and the POI dialogs of the
// Properties and POI Type panes. Each returns once the dialog has ended (they are modal); the
// shown map view's POI tip is hidden before one opens, so that it does not stay over the dialog.
//
// Called by the document's commands (DocCommandTarget_C), the map views and the panes' joint
// (poiEditing_C, app/desktop/panes/properties/PoiEditing.h). Implemented with the real windows
// by the main frame's dialog factory (app/desktop/gui/FrameDialogs.h), which shows the POI
// dialogs through the shared runner (app/desktop/dialogs/poi/PoiDialogRunner.h); the document
// keeps one that opens nothing until the frame gives it the factory, and tests give their own.
// A new dialog adds its hook here with a default that does nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class AreaMapWnd_V;
class propEnv_V;
class typeTreeEnv_V;
struct kwnTypeRec_S;
struct kwnValueRec_S;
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

    // --- the POI dialogs, over the panes' surroundings env (the dialogs' type trees, questions
    // and the POI tip go through it). Each returns whether it ended with OK.
    // Add POI's choice: the type (paneTypeName preselected) and the name. OK calls add with them
    // while the dialog is still open (its type tree's page is still shown).
    using addPoi_F = std::function<void(kwnTypeRec_S* type, const std::u16string& name)>;
    virtual bool RunAddPOINameDialog(typeTreeEnv_V& /*env*/, std::u16string_view /*paneTypeName*/,
                                     const addPoi_F& /*add*/) {
        return false;
    }
    // Change POI Type: type in, the chosen type out on OK.
    virtual bool RunChangePoiTypeDialog(typeTreeEnv_V& /*env*/, kwnTypeRec_S*& /*type*/) { return false; }
    // Attach Image: stores the picture and caption of the value itself on OK.
    virtual bool RunAttachImageDialog(propEnv_V& /*env*/, kwnValueRec_S* /*value*/) { return false; }
    // Simple Text Editor: text in, the edited text out on OK.
    virtual bool RunSimpleTextEditor(propEnv_V& /*env*/, std::u16string& /*text*/) { return false; }
    // Add New Type Field for the type: the field's name and code out on OK.
    virtual bool RunAddTypeFieldDialog(propEnv_V& /*env*/, kwnTypeRec_S* /*type*/, std::u16string& /*name*/,
                                       int& /*code*/) {
        return false;
    }
};
