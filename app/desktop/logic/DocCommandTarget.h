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

private:
    bool canRemoveMap() const;

    CLomzoDoc& doc_;
};
