// Every command id of the handheld program: the main menu, the map toolbar, the map view's
// tap-and-hold menus and its overlay buttons, and the POI page's command bar. Each number is given once here; the catalogue
// (HhCommands.h) says which of them the menu and the toolbar show, and the map view
// (AreaMapModel.cpp, its table of view commands) which of them it carries out.
//
// The device numbers its commands from 32771; wx takes menu ids below 32767, so the numbers
// are kept less hhCmdOffset. Nothing stored depends on them.
#pragma once

inline constexpr int hhCmdOffset = 25000;

enum HhCommandId_E : int {
    hhCmdMenu = 101,  // the command bar's "Menu" button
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
    hhCmdAddPoiOnMap = 32791 - hhCmdOffset,  // "Add POI" of the map's tap-and-hold menu
    hhCmdDeletePoi = 32793 - hhCmdOffset,
    hhCmdAddPoi = 32794 - hhCmdOffset,       // "Add POI" of the POI's tap-and-hold menu
    hhCmdEditPoi = 32795 - hhCmdOffset,
    hhCmdTakeNote = 32796 - hhCmdOffset,
    hhCmdDetails = 32797 - hhCmdOffset,
    hhCmdSearch = 32799 - hhCmdOffset,
    hhCmdAbout = 57664 - hhCmdOffset,
    // The POI page's command bar: its toolbar and its menu.
    hhCmdPageBack = 32775 - hhCmdOffset,      // toolbar "Back"
    hhCmdPageTakeNote = 32787 - hhCmdOffset,  // menu and toolbar "Take Note"
    hhCmdPageMenuBack = 32788 - hhCmdOffset,  // menu "Back"
    hhCmdPageEdit = 32790 - hhCmdOffset,      // menu and toolbar "Edit"
    hhCmdPageDeletePoi = 32798 - hhCmdOffset, // menu "Delete POI"
};
