// The desktop's menus, tool bars, zoom menu and keys, built from the command catalogue
// (logic/DesktopCommands.h): every item gets the catalogue's text, key, help, tip and picture, so
// a command looks the same in a menu and on a tool bar. Pictures are compiled into the program
// from res/desktop/commands, so it finds them wherever it runs from.
#pragma once

#include <span>

#include <wx/accel.h>
#include <wx/bmpbndl.h>

class wxAuiToolBar;
class wxMenu;
class wxMenuBar;
class wxToolBar;

// A command's picture at 16 and 32 pixels (the larger one on screens that scale by 2); an empty
// bundle when the command has no picture.
wxBitmapBundle DesktopCommandBitmap(int id);

// The main menu bar: File, View, Map, POI, Tool, Help. The "UI Theme" sub-menu is left empty
// for its owner to fill (find it by cmdViewThemeMenu).
wxMenuBar* BuildDesktopMenuBar();
// A menu of catalogue commands (cmdSeparator: a separator), as the zoom menu.
wxMenu* BuildDesktopMenu(std::span<const int> items);

// Appends the tools (cmdSeparator: a separator) to a tool bar; the caller calls Realize.
void AddDesktopTools(wxToolBar* bar, std::span<const int> tools);
void AddDesktopTools(wxAuiToolBar* bar, std::span<const int> tools);

// The program's keys.
wxAcceleratorTable BuildDesktopAccelerators();
