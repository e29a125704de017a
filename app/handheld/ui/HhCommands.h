// The handheld's commands: one catalogue for the menu, the map toolbar and the routing.
//
// Routing: every command goes to the map view first; what it does not handle goes to the
// application. The view's commands are the map tools and "Note Summary".
#pragma once

#include <vector>

// wx takes menu ids below 32767, so the device's command numbers are kept less hhCmdOffset
// (the map view's amCmdOffset is the same); nothing stored depends on them.
inline constexpr int hhCmdOffset = 25000;

enum HhCommandId_E : int {
    hhCmdMenu = 101,                       // the command bar's "Menu" button
    hhCmdProject = 32771 - hhCmdOffset,
    hhCmdMap = 32772 - hhCmdOffset,
    hhCmdZoomIn = 32779 - hhCmdOffset,
    hhCmdZoomOut = 32780 - hhCmdOffset,
    hhCmdFit = 32781 - hhCmdOffset,
    hhCmdZoomRect = 32782 - hhCmdOffset,
    hhCmdOneToOne = 32783 - hhCmdOffset,
    hhCmdLabels = 32784 - hhCmdOffset,
    hhCmdQuit = 32785 - hhCmdOffset,
    hhCmdOptions = 32786 - hhCmdOffset,
    hhCmdNoteSummary = 32789 - hhCmdOffset,
    hhCmdSearch = 32799 - hhCmdOffset,
    hhCmdAbout = 57664 - hhCmdOffset,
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
