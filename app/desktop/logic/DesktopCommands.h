// The desktop program's command catalogue: for every command its menu text with the "&"
// mnemonic, the key shown beside it, the status-bar help, the tool tip and the picture; and the
// shapes made of those commands: the main menu, the three tool bars, the zoom menu of the status
// bar's "100%" button and the key table. Menus and tool bars are built from these tables only
// (wxbase/CommandUi.h), so a command reads the same and shows the same picture wherever it appears.
//
// Pictures are PNG files under res/desktop/commands: "<name>-16.png" and "<name>-32.png" for the
// picture name <name> (drawn by res/desktop/commands/draw-pictures.sh).
//
// Plain data without wx, so that tests read it without a display.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/desktop/logic/DesktopCommandIds.h"

enum class cmdKind_E {
    normal,
    check,    // shows a check mark (a bar or pane shown, a mode armed, an option on)
    radio,    // one of a group shows the mark (the zoom menu's percentages); none may
    submenu,  // a sub-menu that its owner fills at run time (the theme list)
};

struct desktopCommand_S {
    int id;                   // desktopCmd_E
    std::string_view text;    // menu text with its "&" mnemonic; the tool's label
    std::string_view accel;   // the key shown in the menu, as wx spells it ("Ctrl+N"); empty: none
    std::string_view help;    // the status bar's line while the item is highlighted
    std::string_view tip;     // the tool tip
    std::string_view picture; // picture name; empty: none
    cmdKind_E kind;
};

// Every command of the catalogue, each id once.
std::span<const desktopCommand_S> DesktopCommands();
// The command of id; null when the catalogue has none.
const desktopCommand_S* FindDesktopCommand(int id);
// What a menu item shows: the text, then a tab and the key when it has one
// ("&New Project...\tCtrl+N").
std::string DesktopMenuLabel(const desktopCommand_S& command);

// A menu of the menu bar: its title and its items, cmdSeparator for a separator.
struct cmdMenu_S {
    std::string_view title;
    std::span<const int> items;
};
// The main menu, in order: File, View, Map, POI, Tool, Help.
std::span<const cmdMenu_S> DesktopMainMenu();

// Tool bars: command ids, cmdSeparator for a separator.
std::span<const int> DesktopMainToolBar();       // New, Open, Save
std::span<const int> DesktopMapEditorToolBar();  // maps, POIs, calibration points
std::span<const int> DesktopZoomToolBar();       // the status bar's: 100 %, fit, area zoom
// The menu of the status bar's "100%" button.
std::span<const int> DesktopZoomMenu();

// A key of the program: the key as wx spells it, and its command.
struct cmdAccel_S {
    std::string_view keys;
    int id;
};
// Every key of the program, those that menus show beside their items included.
std::span<const cmdAccel_S> DesktopAccelerators();
