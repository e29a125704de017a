// The handheld's commands: one catalogue for the menu, the map toolbar and the routing.
//
// Routing: every command goes to the map view first; what it does not handle goes to the
// application. The view's commands are the map tools and "Note Summary".
#pragma once

#include <vector>

enum HhCommandId_E : int {
    hhCmdMenu = 101,          // the command bar's "Menu" button
    hhCmdProject = 32771,
    hhCmdMap = 32772,
    hhCmdZoomIn = 32779,
    hhCmdZoomOut = 32780,
    hhCmdFit = 32781,
    hhCmdZoomRect = 32782,
    hhCmdOneToOne = 32783,
    hhCmdLabels = 32784,
    hhCmdQuit = 32785,
    hhCmdOptions = 32786,
    hhCmdNoteSummary = 32789,
    hhCmdSearch = 32799,
    hhCmdAbout = 57664,
};

struct HhCommand_S {
    int id;
    const char* text;     // menu text; null: no menu entry
    const char* picture;  // toolbar picture's base name under res/handheld ("globe"); null: none
    int toolbarPos;       // 1..7 on the map toolbar; 0: not there
    bool byView;          // handled by the map view (else by the application)
    bool isCheck;         // shown pressed while on (zoom rectangle, labels)
};

// Every command, menu entries in menu order (a separator before "Quit").
const std::vector<HhCommand_S>& HhCommandCatalogue();
// The toolbar's commands in their order.
std::vector<HhCommand_S> HhToolbarCommands();
const HhCommand_S* HhFindCommand(int id);
