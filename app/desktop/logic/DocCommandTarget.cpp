/*
 * Runs the document's commands and reports their state: OnCommand acts and OnUpdateCommand fills
 * enabled and checked, each returning false for ids it leaves to the next target. Project commands
 * need an open project, and dialogs open through the panes' dialog factory. Ids outside the switch
 * go first to the view factory's shared commands, then to the zoom set, which acts on the active
 * map view only when the document can zoom.
 */
#include "app/desktop/logic/DocCommandTarget.h"

#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/DesktopStartup.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/logic/PrjCmdObj.h"
#include "base/settings/WorkspaceFolders.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {

// The fixed percents from ZoomOfCommand plus the four relative ids; cmdZoomButton is not counted
// here, so each caller tests it itself.
bool isZoomCommand(int id) {
    return DocCommandTarget_C::ZoomOfCommand(id) != 0 || id == cmdZoom100Tool || id == cmdZoomFit || id == cmdZoomIn ||
           id == cmdZoomOut;
}

}  // namespace

DocCommandTarget_C::DocCommandTarget_C(CLomzoDoc& doc) : doc_(doc) {}

bool DocCommandTarget_C::OnCommand(int id) {
    const bool project = doc_.HasProject();
    switch (id) {
    case cmdNewProject: doc_.Panes().Dialogs().ShowNewProject(); return true;
    case cmdOpenProject: doc_.Panes().Dialogs().ShowProjectManager(); return true;
    case cmdImportProject: doc_.Panes().Dialogs().ShowImportProject(); return true;
    // The id is taken even without a project: true is returned and nothing happens, so no later
    // target sees it.
    case cmdSaveProject:
        if (project) saveProject();
        return true;
    case cmdSaveProjectAs:
        if (project) doc_.Panes().Dialogs().ShowSaveAs();
        return true;
    case cmdSaveAsTemplate:
        if (project) doc_.Panes().Dialogs().ShowSaveAsTemplate();
        return true;
    case cmdExportProject: ExportProject(); return true;
    case cmdInsertMap:
        if (project) doc_.InsertMap();
        return true;
    case cmdRemoveMap:
        if (canRemoveMap()) doc_.RemoveMap(doc_.GetActiveMapWnd());
        return true;
    // The view's commands, when no view served them: nothing to do.
    case cmdAddNewPOI:
    case cmdRemovePOI:
    case cmdZoomArea: return true;
    default:
        if (MapViewFactory_V* views = doc_.GetMapViewFactory(); views && views->OnViewsCommand(id)) return true;
        // False only for ids that neither the factory nor the zoom set knows.
        return (id == cmdZoomButton || isZoomCommand(id)) && zoomShownView(id);
    }
}

// The shown map, unless it is the global map or the Project Tree has the project selected.
bool DocCommandTarget_C::canRemoveMap() const {
    DocMapView_V* view = doc_.GetActiveMapWnd();
    return doc_.HasProject() && view && view->GetMapRec() && view != doc_.GetGlobalMapWnd() &&
           !doc_.Panes().ProjectTree().IsProjectTreeRootSelected();
}

bool DocCommandTarget_C::OnUpdateCommand(int id, cmdState_S& state) {
    const bool project = doc_.HasProject();
    // Cleared first, so a case that sets nothing, such as the view's Add New POI, Remove POI and
    // area zoom, reports disabled and unchecked.
    state = cmdState_S{};
    switch (id) {
    case cmdNewProject:
    case cmdOpenProject:
    case cmdImportProject:
    case cmdZoomButton: state.enabled = true; return true;
    case cmdSaveProject:
    case cmdSaveProjectAs:
    case cmdSaveAsTemplate:
    case cmdExportProject:
    case cmdInsertMap: state.enabled = project; return true;
    case cmdRemoveMap: state.enabled = canRemoveMap(); return true;
    case cmdAddNewPOI:
    case cmdRemovePOI:
    case cmdZoomArea: return true;
    default:
        if (MapViewFactory_V* views = doc_.GetMapViewFactory(); views && views->OnUpdateViewsCommand(id, state))
            return true;
        if (!isZoomCommand(id)) return false;
        state.enabled = doc_.CanZoom();
        // Only fixed-percent items get a check, and the view is read only when zooming is enabled;
        // cmdZoom150 is checked when the view's zoom is 150.
        if (const int zoom = ZoomOfCommand(id); zoom != 0 && state.enabled)
            state.checked = doc_.GetActiveMapWnd()->GetZoom() == zoom;
        return true;
    }
}

int DocCommandTarget_C::ZoomOfCommand(int id) {
    switch (id) {
    case cmdZoom400: return 400;
    case cmdZoom200: return 200;
    case cmdZoom150: return 150;
    case cmdZoom125: return 125;
    case cmdZoom100: return 100;
    case cmdZoom75: return 75;
    case cmdZoom50: return 50;
    case cmdZoom25: return 25;
    case cmdZoom10: return 10;
    default: return 0;
    }
}

bool DocCommandTarget_C::zoomShownView(int id) {
    DocMapView_V* view = doc_.GetActiveMapWnd();
    const bool can = doc_.CanZoom();
    // The 100% tool has no percent of its own (ZoomOfCommand gives 0), so it sets 100.
    if (const int zoom = ZoomOfCommand(id); zoom != 0 || id == cmdZoom100Tool) {
        if (can) view->SetZoom(zoom != 0 ? zoom : 100);
    } else if (id == cmdZoomIn) {
        if (can) view->ZoomIn();
    } else if (id == cmdZoomOut) {
        if (can) view->ZoomOut();
    } else if (id == cmdZoomFit) {
        if (can) view->ZoomToFit();
    } else if (id == cmdZoomButton) {
        // The status-bar button alone also needs an open project.
        if (doc_.HasProject() && can) view->ZoomInWrap();
    } else {
        return false;
    }
    // Reached for every known zoom id, even when nothing zoomed.
    doc_.ShowZoom();
    return true;
}

void DocCommandTarget_C::saveProject() {
    PrjWorkspaceMgr_C& mgr = doc_.Manager();
    PrjErr err;
    {
        // The scope ends the busy cursor before any error box appears.
        docBusy_C busy(doc_.Frame());
        err = mgr.SavePrj();
    }
    // A failure leaves the modified mark set; only success clears it.
    if (err != prjErrOk) ShowPrjErrorMsg(doc_.Prompts(), err, mgr.GetPrjName().Str());
    else doc_.SetModifiedFlag(false);
}

void DocCommandTarget_C::ExportProject() {
    // The menu item is disabled then; the Project Manager's Export... is not.
    if (!doc_.HasProject()) {
        ShowPrjErrorMsg(doc_.Prompts(), prjErrNoProject, u"");
        return;
    }
    PrjPrompts_V::fileChoice_S choice;
    choice.caption = u"Export Project";
    choice.filter = u"Map File (*.bwm)|*.bwm;*.BWM";
    choice.defaultExt = u"bwm";
    choice.save = true;
    choice.overwritePrompt = true;
    choice.defaultName = doc_.GetPathName().Str();
    // The start folder is read under the same "archive" key that the chosen folder is kept under
    // below.
    const vuWString_C folder = FileChoiceFolder("archive", userFolder_E::documents);
    choice.defaultFolder = folder.Str();
    const std::vector<vuWString_C> paths = doc_.Prompts().ChooseFiles(choice);
    // The first path's folder is kept; when no path is chosen, nothing is kept and nothing is
    // exported.
    if (!paths.empty()) KeepFileChoiceFolder("archive", paths.front().Str());
    docBusy_C busy(doc_.Frame());
    for (const vuWString_C& path : paths) {
        if (path.IsEmpty()) continue;
        // Each non-empty path is exported through the recorder when there is one, and otherwise by
        // the document directly.
        if (prjCmdObj_C* cmd = doc_.Recorder()) cmd->ExportPrj(path.Str());
        else doc_.ExportPrj(path.Str());
    }
}
