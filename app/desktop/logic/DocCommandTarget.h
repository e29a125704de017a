// The document's commands in the command chain: the project commands of the File menu, Insert
// and Remove Map, and the zoom commands, with the rules that enable them. The active map view is
// asked before the document; the document still answers the view's commands (Add New POI,
// Remove POI, area zoom) as disabled when there is no view to serve them.
//
// The commands that open a dialog run it through the document's dialog factory
// (DesktopDialogs_V), so the rules are tested without windows.
#pragma once

#include "app/common/logic/CommandRouter.h"

class CLomzoDoc;

class DocCommandTarget_C : public cmdTarget_V {
public:
    explicit DocCommandTarget_C(CLomzoDoc& doc);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, cmdState_S& state) override;

    // The Export command (also the Project Manager's Export...): the save-file choice, then the
    // recorded export of each path; without a project, the error box.
    void ExportProject();
    // The zoom of a zoom-menu id (cmdZoom400 ... cmdZoom10), 0 for others.
    static int ZoomOfCommand(int id);

private:
    bool canRemoveMap() const;
    // The Save command (not recorded): the error box with the project name on failure.
    void saveProject();
    // One of the zoom command ids of DesktopCommandIds.h, on the active view; false when id is
    // no zoom command.
    bool zoomShownView(int id);

    CLomzoDoc& doc_;
};
