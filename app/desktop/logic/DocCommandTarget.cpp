#include "app/desktop/logic/DocCommandTarget.h"

#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/LomzoDoc.h"

namespace {

bool isZoomCommand(int id) {
    return CLomzoDoc::ZoomOfCommand(id) != 0 || id == cmdZoom100Tool || id == cmdZoomFit || id == cmdZoomIn ||
           id == cmdZoomOut;
}

}  // namespace

DocCommandTarget_C::DocCommandTarget_C(CLomzoDoc& doc) : doc_(doc) {}

bool DocCommandTarget_C::OnCommand(int id) {
    const bool project = doc_.HasProject();
    switch (id) {
    case cmdNewProject: doc_.Dialogs().ShowNewProject(); return true;
    case cmdOpenProject: doc_.Dialogs().ShowProjectManager(); return true;
    case cmdImportProject: doc_.Dialogs().ShowImportProject(); return true;
    case cmdSaveProject:
        if (project) doc_.OnSaveCommand();
        return true;
    case cmdSaveProjectAs:
        if (project) doc_.Dialogs().ShowSaveAs();
        return true;
    case cmdSaveAsTemplate:
        if (project) doc_.Dialogs().ShowSaveAsTemplate();
        return true;
    case cmdExportProject: doc_.OnExportCommand(); return true;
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
        return (id == cmdZoomButton || isZoomCommand(id)) && doc_.OnZoomCommand(id);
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
        if (const int zoom = CLomzoDoc::ZoomOfCommand(id); zoom != 0 && state.enabled)
            state.checked = doc_.GetActiveMapWnd()->GetZoom() == zoom;
        return true;
    }
}
