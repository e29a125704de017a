/*
 * Each Show and Run method first hides the POI tip of the document's active map window, then runs
 * its dialog modally over parent_.
 */
#include "app/desktop/gui/FrameDialogs.h"

#include "app/desktop/dialogs/calibration/CCalibrationDlg.h"
#include "app/desktop/dialogs/options/COptionsDlg.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/logic/DesktopSettings.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/panes/properties/PoiEditing.h"
#include "base/workspace/PrjWorkspaceMgr.h"

// With no active map window there is no tip to hide, so this does nothing.
void frameDialogs_C::hideTip() {
    if (DocMapView_V* view = doc_.GetActiveMapWnd()) view->HidePOIInfoTip();
}

void frameDialogs_C::ShowNewProject() {
    hideTip();
    CNameDlg(parent_, CNameDlg::NewProject, doc_).ShowModal();
}

void frameDialogs_C::ShowProjectManager() {
    hideTip();
    CPrjMgrDlg(parent_, doc_).ShowModal();
}

void frameDialogs_C::ShowSaveAs() {
    hideTip();
    CNameDlg(parent_, CNameDlg::SaveAs, doc_).ShowModal();
}

void frameDialogs_C::ShowSaveAsTemplate() {
    hideTip();
    CNameDlg(parent_, CNameDlg::SaveAsTemplate, doc_).ShowModal();
}

void frameDialogs_C::ShowImportProject() {
    hideTip();
    RunImportProjectManager(parent_, doc_);
}

void frameDialogs_C::ShowAbout() {
    hideTip();
    CAboutDlg(parent_).ShowModal();
}

void frameDialogs_C::ShowOptions() {
    hideTip();
    // The folder history lives on the stack for the whole time the options dialog is open.
    settingsHistoryStore_C history(folderHistory_C::section);
    // The options dialog reaches the project manager, can save a modified document, and can move
    // the workspace through SetWorkspaceLocation.
    optionsApply_S apply{doc_.Manager(), [this] { return doc_.SaveModified(); },
                         [](std::u16string_view folder) { return SetWorkspaceLocation(folder); }};
    COptionsDlg(parent_, std::move(apply), doc_.Prompts(), history).ShowModal();
}

// input.pixel seeds the dialog; the name, longitude and latitude are written back only when the
// dialog ends with OK.
bool frameDialogs_C::RunCalibPntDialog(AreaMapWnd_V*, mapCalibPntInput_S& input) {
    hideTip();
    CCalibrationDlg dlg(parent_, input.pixel, doc_.Prompts(), doc_.Manager().GetPrjDBHandle());
    if (dlg.ShowModal() != wxID_OK) return false;
    input.name = dlg.GetPointName();
    input.longitude = dlg.GetLongitude();
    input.latitude = dlg.GetLatitude();
    return true;
}

// The area window is resolved to its document map view through the factory. Without POI editing or
// a known view, nothing opens and the tip stays shown.
bool frameDialogs_C::RunAddPOIDialog(AreaMapWnd_V* view, const pxPoint_S& client) {
    MapViewFactory_V* views = doc_.GetMapViewFactory();
    DocMapView_V* given = views ? views->ViewOf(view) : nullptr;
    if (!editing_ || !given) return false;
    hideTip();
    return editing_->RunAddPOIDialog(given, client);
}
