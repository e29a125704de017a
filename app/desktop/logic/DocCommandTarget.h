// The document's commands in the command chain: the project commands of the File menu, Insert
// and Remove Map, and the zoom commands, with the rules that enable them. The active map view is
// asked before the document; the document still answers the view's commands (Add New POI,
// Remove POI, area zoom) as disabled when there is no view to serve them.
//
// The commands that open a dialog run it through the hooks given at construction, so the rules
// are tested without windows.
#pragma once

#include <functional>

#include "app/common/logic/CommandRouter.h"

class CLomzoDoc;

// The dialogs the document's commands open; an empty hook does nothing.
struct docCommandDialogs_S {
    std::function<void()> newProject;      // the New Project dialog
    std::function<void()> projectManager;  // Open Project: the Project Manager
    std::function<void()> saveAs;          // the Save As dialog
    std::function<void()> saveAsTemplate;  // the Save As Template dialog
    std::function<void()> importProject;   // the Project Manager in import mode
};

class DocCommandTarget_C : public cmdTarget_V {
public:
    DocCommandTarget_C(CLomzoDoc& doc, docCommandDialogs_S dialogs);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, cmdState_S& state) override;

private:
    CLomzoDoc& doc_;
    docCommandDialogs_S dialogs_;
};
