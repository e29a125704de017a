// The handheld's commands: one catalogue for the menu, the map toolbar and the routing.
//
// Routing (the shared CommandRouter_C): every command goes to the map view first; what it does
// not carry out goes to the application's handlers. The view's commands are the map tools,
// "Note Summary" and its tap-and-hold menus.
#pragma once

#include <functional>
#include <vector>

#include "app/common/logic/CommandRouter.h"

#include "app/handheld/ui/HhCommandIds.h"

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

// What the application's commands do (the frame gives them its dialogs); an empty one does
// nothing.
struct hhAppActions_S {
    std::function<void()> projectManager;  // "Project"
    std::function<void()> mapList;         // "Map" and the globe tool
    std::function<void()> search;          // "Search" and the magnifier tool
    std::function<void()> options;         // "Options"
    std::function<void()> about;           // "About Ravlet"
    std::function<void()> quit;            // "Quit"
};
// Serves the application's place in the command chain: every catalogue command that the view
// does not carry out, always enabled.
void HhAddAppCommands(cmdHandlerTable_C& table, hhAppActions_S actions);
