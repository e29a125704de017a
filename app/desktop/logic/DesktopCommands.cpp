/*
 * Holds the desktop command catalogue as constant tables in an unnamed namespace: one entry per
 * command, then menu, tool bar, zoom menu and key lists that name commands only by id. Each
 * accessor returns a span over its table, and callers turn the ids of a list into entries through
 * FindDesktopCommand, which searches the entry table. A separator is the id cmdSeparator, which no
 * entry carries, so looking one up gives null. DesktopMenuLabel joins an entry's text and key into
 * what a menu item shows. The tables are constexpr and never change, so the spans and pointers
 * handed out stay valid for the whole run.
 */
#include "app/desktop/logic/DesktopCommands.h"

#include <algorithm>

namespace {

using K = cmdKind_E;

// id, text, key, help, tip, picture, kind
constexpr desktopCommand_S commands[] = {
    // File
    {cmdNewProject, "&New Project...", "Ctrl+N", "Create a new project", "New Project", "new_project", K::normal},
    {cmdOpenProject, "&Open Project...", "Ctrl+O", "Open a project of the workspace", "Open Project", "open_project",
     K::normal},
    {cmdSaveProject, "&Save Project", "Ctrl+S", "Save the open project", "Save Project", "save_project", K::normal},
    {cmdSaveProjectAs, "Save Project &As...", "", "Save the open project under a new name", "Save Project As", "",
     K::normal},
    {cmdSaveAsTemplate, "Save Project As &Template...", "", "Save the open project as a template for new projects",
     "Save Project As Template", "", K::normal},
    {cmdImportProject, "&Import Project...", "", "Import a project archive into the workspace", "Import Project", "",
     K::normal},
    {cmdExportProject, "&Export Project...", "", "Export the open project as an archive", "Export Project", "",
     K::normal},
    {cmdImportIcons, "Import I&cons...", "", "Import pictures into the program's icons", "Import Icons", "",
     K::normal},
    {cmdAppExit, "E&xit", "", "Quit the program; asks to save a modified project", "Exit", "", K::normal},
    {cmdPrint, "&Print...", "", "Print the shown map", "Print", "", K::normal},
    {cmdPrintPreview, "Print Pre&view", "", "Show the shown map as it would be printed", "Print Preview", "",
     K::normal},

    // View
    {cmdViewMenuBar, "&Menu Bar", "", "Show or hide the menu bar", "Menu Bar", "", K::check},
    {cmdViewToolbar, "&Toolbar", "", "Show or hide the toolbar", "Toolbar", "", K::check},
    {cmdViewMapEditorBar, "&Map Editor bar", "", "Show or hide the map editor bar", "Map Editor bar", "", K::check},
    {cmdViewStatusBar, "&Status Bar", "", "Show or hide the status bar", "Status Bar", "", K::check},
    {cmdViewThemeSwitchBar, "UI Theme Switch Bar", "", "Show or hide the bar that switches the look of the window",
     "UI Theme Switch Bar", "", K::check},
    {cmdViewThemeMenu, "UI Theme", "", "Choose the look of the window", "UI Theme", "", K::submenu},
    {cmdViewProjectTree, "&Project Tree Pane", "", "Show or hide the Project Tree pane", "Project Tree", "",
     K::check},
    {cmdViewPOIType, "P&OI Type Pane", "", "Show or hide the POI Type pane", "POI Type", "", K::check},
    {cmdViewOverview, "O&verview Pane", "", "Show or hide the Overview pane", "Overview", "", K::check},
    {cmdViewBrowser, "Browser Pane", "", "Show or hide the Browser pane", "Browser", "", K::check},
    {cmdViewPOIList, "Object List Pane", "", "Show or hide the POI List pane", "POI List", "", K::check},
    {cmdViewPOIInfo, "POI Information Pane", "", "Show or hide the POI Information pane", "POI Information", "",
     K::check},
    {cmdViewProperties, "Prope&rty Pane", "", "Show or hide the Properties pane", "Properties", "", K::check},

    // Map
    {cmdInsertMap, "&Insert Map...", "", "Insert a map image into the project", "Insert Map", "insert_map",
     K::normal},
    {cmdRemoveMap, "&Remove Map", "", "Remove the selected map from the project", "Remove Map", "remove_map",
     K::normal},
    {cmdMapAddCalibPnt, "&Add Calibration Point", "", "Click on the map to add a calibration point",
     "Add Calibration Point", "add_calib_point", K::check},
    {cmdMapDeleteCalibPnt, "&Delete Calibration Point", "", "Delete the selected calibration point",
     "Delete Calibration Point", "delete_calib_point", K::normal},
    {cmdMapShowCalibPnt, "Show &Calibration Points", "", "Show or hide the calibration points of the map",
     "Show Calibration Points", "show_calib_points", K::check},
    {cmdMapShowExternalPOI, "Show &External POI", "", "Show or hide the POIs of other maps on this map",
     "Show External POI", "show_external_poi", K::check},

    // POI
    {cmdAddNewPOI, "Add New POI", "", "Click on the map to add a POI", "Add New POI", "add_poi", K::check},
    {cmdRemovePOI, "&Remove POI", "", "Remove the selected POI", "Remove POI", "remove_poi", K::normal},
    {cmdMapShowPOIInfoTip, "Show POI Info &Tip", "", "Show or hide the information tip over a POI",
     "Show POI Info Tip", "show_poi_tip", K::check},

    // Tool
    {cmdProjectManager, "&Project Manager...", "", "Open, rename, delete, import and export projects",
     "Project Manager", "", K::normal},
    {cmdIconManager, "&Icon Manager...", "", "Manage the icons of the program and of the project", "Icon Manager",
     "", K::normal},
    {cmdOptions, "&Options...", "", "Choose the workspace folder", "Options", "", K::normal},

    // Help
    {cmdAppAbout, "&About Ravlet...", "", "Show the program's version", "About Ravlet", "", K::normal},

    // keys only
    {cmdNextPane, "Next Pane", "", "Move to the next pane", "Next Pane", "", K::normal},
    {cmdPrevPane, "Previous Pane", "", "Move to the previous pane", "Previous Pane", "", K::normal},
    {cmdRegressionMenu, "Test Commands", "", "Show the test commands", "Test Commands", "", K::normal},

    // the status bar's zoom controls, the zoom tool bar and the zoom menu
    {cmdZoomButton, "100%", "", "Change Zoom Level", "Change Zoom Level", "zoom_level", K::normal},
    {cmdZoom100Tool, "Zoom to 100%", "", "Zoom to 100%", "Zoom to 100%", "zoom_100", K::normal},
    {cmdZoomFit, "Fit to window", "", "Fit the whole map into the window", "Fit to window", "zoom_fit", K::normal},
    {cmdZoomArea, "Area zoom", "", "Drag a rectangle on the map to zoom into it", "Area zoom", "zoom_area",
     K::check},
    {cmdZoomIn, "Zoom &In", "", "Zoom in", "Zoom In", "zoom_in", K::normal},
    {cmdZoomOut, "Zoom &Out", "", "Zoom out", "Zoom Out", "zoom_out", K::normal},
    {cmdZoom400, "400%", "", "Zoom to 400%", "400%", "", K::radio},
    {cmdZoom200, "200%", "", "Zoom to 200%", "200%", "", K::radio},
    {cmdZoom150, "150%", "", "Zoom to 150%", "150%", "", K::radio},
    {cmdZoom125, "125%", "", "Zoom to 125%", "125%", "", K::radio},
    {cmdZoom100, "100%", "", "Zoom to 100%", "100%", "", K::radio},
    {cmdZoom75, "75%", "", "Zoom to 75%", "75%", "", K::radio},
    {cmdZoom50, "50%", "", "Zoom to 50%", "50%", "", K::radio},
    {cmdZoom25, "25%", "", "Zoom to 25%", "25%", "", K::radio},
    {cmdZoom10, "10%", "", "Zoom to 10%", "10%", "", K::radio},

    // the test commands (Ctrl+Alt+R)
    {cmdTest1, "Test Cmd1", "", "Test command 1", "Test Cmd1", "", K::normal},
    {cmdTest2, "Test Cmd2", "", "Test command 2", "Test Cmd2", "", K::normal},
    {cmdTest3, "Test Cmd3", "", "Test command 3", "Test Cmd3", "", K::normal},
    {cmdTest4, "Test Cmd4", "", "Test command 4", "Test Cmd4", "", K::normal},
    {cmdTest5, "Test Cmd5", "", "Test command 5", "Test Cmd5", "", K::normal},
    {cmdTest6, "Test Cmd6", "", "Test command 6", "Test Cmd6", "", K::normal},
    {cmdTest7, "Test Cmd7", "", "Test command 7", "Test Cmd7", "", K::normal},
    {cmdTest8, "Test Cmd8", "", "Test command 8", "Test Cmd8", "", K::normal},
    {cmdTest9, "Test Cmd9", "", "Test command 9", "Test Cmd9", "", K::normal},
    {cmdTest10, "Test Cmd10", "", "Test command 10", "Test Cmd10", "", K::normal},

    // the map view's keys and context menu
    {cmdMapScrollDown, "Scroll Down", "", "Scroll the map down", "Scroll Down", "", K::normal},
    {cmdMapScrollLeft, "Scroll Left", "", "Scroll the map left", "Scroll Left", "", K::normal},
    {cmdMapScrollRight, "Scroll Right", "", "Scroll the map right", "Scroll Right", "", K::normal},
    {cmdMapScrollUp, "Scroll Up", "", "Scroll the map up", "Scroll Up", "", K::normal},
    {cmdMapAddPOIHere, "&Add New POI", "", "Add a POI where the menu was opened", "Add New POI", "add_poi",
     K::normal},
    {cmdMapRemovePOI, "&Remove POI", "", "Remove the selected POI", "Remove POI", "remove_poi", K::normal},
    {cmdMapAddCalibPntHere, "Add &Calibration Point", "", "Add a calibration point where the menu was opened",
     "Add Calibration Point", "add_calib_point", K::normal},
    {cmdMapDeleteCalibPntCtx, "&Delete Calibration Point", "", "Delete the selected calibration point",
     "Delete Calibration Point", "delete_calib_point", K::normal},
    {cmdMapProperties, "&Properties", "", "Show the properties of the selected object", "Properties", "properties",
     K::normal},

    // the Project Tree pane
    {cmdTreeMoveMapUp, "Move &Up", "", "Move the selected map up", "Move up", "move_up", K::normal},
    {cmdTreeMoveMapDown, "Move &Down", "", "Move the selected map down", "Move down", "move_down", K::normal},

    // the POI Type pane and the type page's field commands
    {cmdTypeAdd, "&Add New Type", "", "Add new POI type", "Add new POI type", "add_type", K::normal},
    {cmdTypeRemove, "&Remove Type", "", "Remove selected type", "Remove Type", "remove_type", K::normal},
    {cmdTypeMoveUp, "Move &Up", "", "Move up", "Move up", "move_up", K::normal},
    {cmdTypeMoveDown, "Move &Down", "", "Move down", "Move down", "move_down", K::normal},
    {cmdTypeProperties, "&Properties", "", "Show properties window", "Show properties window", "properties",
     K::normal},
    {cmdTypeFieldAdd, "Add new type field", "", "Add new type field", "Add new type field", "add_field", K::normal},
    {cmdTypeFieldRemove, "Remove type field", "", "Remove type field", "Remove type field", "remove_field",
     K::normal},
    {cmdTypeFieldMoveUp, "Move up", "", "Move up", "Move up", "move_up", K::normal},
    {cmdTypeFieldMoveDown, "Move down", "", "Move down", "Move down", "move_down", K::normal},

    // the Browser pane
    {cmdBrowserBack, "&Back", "", "Go back one page", "Back", "back", K::normal},
    {cmdBrowserForward, "&Forward", "", "Go forward one page", "Forward", "forward", K::normal},
    {cmdBrowserHome, "&Home", "", "Go to the home page", "Home", "home", K::normal},
    {cmdBrowserGo, "&Go", "", "Go to the address", "Go", "go", K::normal},
    {cmdBrowserRefresh, "&Refresh", "", "Load the page again", "Refresh", "refresh", K::normal},
    {cmdBrowserStop, "&Stop", "", "Stop loading the page", "Stop", "stop", K::normal},
};

// Short alias so the lists below read as ids with separators; its value 0 lies below every command
// id (6000 and up), so it can never be taken for a command.
constexpr int S = cmdSeparator;

// The File menu; each S draws a line between groups: new and open, the three save commands,
// project import and export, icon import, and Exit last. cmdPrint and cmdPrintPreview are in no
// menu list here; Ctrl+P in the key table reaches cmdPrint.
constexpr int fileMenu[] = {cmdNewProject,   cmdOpenProject,   S, cmdSaveProject, cmdSaveProjectAs,
                            cmdSaveAsTemplate, S,              cmdImportProject, cmdExportProject, S,
                            cmdImportIcons,  S,                cmdAppExit};
// The View menu: the four bars, then the theme switch bar and the theme submenu (its entry is of
// kind submenu, and the frame adds the theme items at run time), then one check item per pane.
constexpr int viewMenu[] = {cmdViewMenuBar,     cmdViewToolbar,  cmdViewMapEditorBar, cmdViewStatusBar,
                            S,                  cmdViewThemeSwitchBar, cmdViewThemeMenu,    S,
                            cmdViewProjectTree, cmdViewPOIType,  cmdViewOverview,     cmdViewBrowser,
                            cmdViewPOIList,     cmdViewPOIInfo,  cmdViewProperties};
// The Map menu: map insert and remove, then the calibration point commands and the external POI
// option; the check entries among them show their on or off state here.
constexpr int mapMenu[] = {cmdInsertMap,         cmdRemoveMap,       S, cmdMapAddCalibPnt,
                           cmdMapDeleteCalibPnt, cmdMapShowCalibPnt, cmdMapShowExternalPOI};
// The POI menu; the info tip option sits apart from the two POI commands behind a separator.
constexpr int poiMenu[] = {cmdAddNewPOI, cmdRemovePOI, S, cmdMapShowPOIInfoTip};
constexpr int toolMenu[] = {cmdProjectManager, cmdIconManager, S, cmdOptions};
constexpr int helpMenu[] = {cmdAppAbout};

// The menu bar, left to right; each items array converts to a span of its full length, so adding
// an id to a list above is all a menu needs, provided the id has an entry in commands.
constexpr cmdMenu_S mainMenu[] = {
    {"&File", fileMenu}, {"&View", viewMenu}, {"&Map", mapMenu},
    {"&POI", poiMenu},   {"&Tool", toolMenu}, {"&Help", helpMenu},
};

// The main tool bar, with no separators; all three entries name a picture.
constexpr int mainToolBar[] = {cmdNewProject, cmdOpenProject, cmdSaveProject};
// The map editor tool bar: map, POI and calibration groups split by S; every id here has a picture
// name in its entry, so each tool can show one.
constexpr int mapEditorToolBar[] = {cmdInsertMap,      cmdRemoveMap,         S, cmdAddNewPOI,
                                    cmdRemovePOI,      cmdMapShowExternalPOI, cmdMapShowPOIInfoTip, S,
                                    cmdMapAddCalibPnt, cmdMapDeleteCalibPnt, cmdMapShowCalibPnt};
// The status bar's zoom tools; cmdZoomArea is the only one of kind check, so only it shows a
// pressed state.
constexpr int zoomToolBar[] = {cmdZoom100Tool, cmdZoomFit, cmdZoomArea};
// The menu of the status bar's 100% button: zoom in and out, a separator, then the nine fixed
// percentages, all radio entries with no separator between them, so they form one group in which
// one shows the mark.
constexpr int zoomMenu[] = {cmdZoomIn, cmdZoomOut, S,        cmdZoom400, cmdZoom200, cmdZoom150,
                            cmdZoom125, cmdZoom100, cmdZoom75, cmdZoom50,  cmdZoom25,  cmdZoom10};

// The key table: the key as wx spells it, then the command it runs. cmdNextPane, cmdPrevPane and
// cmdRegressionMenu are in no menu or tool bar list, so these keys are their only way in.
// cmdPrint's entry has an empty accel, so no menu label shows its Ctrl+P.
constexpr cmdAccel_S accelerators[] = {
    {"Ctrl+N", cmdNewProject}, {"Ctrl+O", cmdOpenProject},  {"Ctrl+P", cmdPrint},
    {"Ctrl+S", cmdSaveProject}, {"F6", cmdNextPane},        {"Shift+F6", cmdPrevPane},
    {"Ctrl+Alt+R", cmdRegressionMenu},
};

}  // namespace

// The static array converts to a span over all 91 entries; it lives for the whole run, so the span
// never dangles.
std::span<const desktopCommand_S> DesktopCommands() { return commands; }

// Linear search over the 91 entries in table order; only the first entry with a matching id is
// returned.
const desktopCommand_S* FindDesktopCommand(int id) {
    const auto it = std::find_if(std::begin(commands), std::end(commands),
                                 [id](const desktopCommand_S& c) { return c.id == id; });
    // A pointer into the static table, valid for the run. Null for any id without an entry:
    // cmdSeparator, the theme ids cmdThemeFirst to cmdThemeLast, cmdZoomSlider and
    // cmdLocationPane.
    return it == std::end(commands) ? nullptr : &*it;
}

// The "&" stays in the text for the menu to turn into its mnemonic. Example: cmdSaveProject gives
// "&Save Project\tCtrl+S", while cmdAppExit, with no key, stays "E&xit".
std::string DesktopMenuLabel(const desktopCommand_S& command) {
    std::string label(command.text);
    // A key-less entry gets no tab, so its label never ends in a stray tab.
    if (!command.accel.empty()) {
        label += '\t';
        label += command.accel;
    }
    // A new string each call, so the caller owns it; the entry's views are only read.
    return label;
}

// The list accessors hand out spans over fixed tables. Their ids may be cmdSeparator, which
// callers must treat as a separator, since FindDesktopCommand gives null for it.
std::span<const cmdMenu_S> DesktopMainMenu() { return mainMenu; }
std::span<const int> DesktopMainToolBar() { return mainToolBar; }
std::span<const int> DesktopMapEditorToolBar() { return mapEditorToolBar; }
std::span<const int> DesktopZoomToolBar() { return zoomToolBar; }
std::span<const int> DesktopZoomMenu() { return zoomMenu; }
std::span<const cmdAccel_S> DesktopAccelerators() { return accelerators; }
