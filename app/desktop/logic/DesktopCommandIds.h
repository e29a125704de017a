// Every command id of the desktop program: menus, tool bars, keys, the panes' own commands and
// the status bar's controls. wx takes ids from 0 to 32766 for menu items; ours start above wx's
// own range (wxID_HIGHEST is 5999). Nothing stored depends on the numbers, and each number is
// given once: a command that several windows serve (the map view and the document both answer
// "Add New POI") keeps one id. The standard edit commands of text boxes use wx's own ids
// (wxID_CUT, wxID_COPY, wxID_PASTE, wxID_UNDO).
//
// The catalogue (DesktopCommands.h) gives each command its texts and picture.
#pragma once

enum desktopCmd_E : int {
    // no command: a separator in the catalogue's menu and tool bar lists
    cmdSeparator = 0,

    // the application object
    cmdAppAbout = 6000,
    cmdImportIcons = 6001,
    cmdProjectManager = 6002,
    cmdIconManager = 6003,
    cmdOptions = 6004,
    cmdRegressionMenu = 6005,
    cmdAppExit = 6006,
    cmdNextPane = 6007,
    cmdPrevPane = 6008,

    // document: project commands
    cmdNewProject = 6009,
    cmdOpenProject = 6010,
    cmdSaveProject = 6011,
    cmdSaveProjectAs = 6012,
    cmdSaveAsTemplate = 6013,
    cmdImportProject = 6014,
    cmdExportProject = 6015,
    cmdPrint = 6016,
    cmdPrintPreview = 6017,

    // document: maps and zoom; the active map view serves Add New POI, Remove POI, zoom in,
    // zoom out, fit and area zoom before the document is asked
    cmdInsertMap = 6018,
    cmdRemoveMap = 6019,
    cmdAddNewPOI = 6020,
    cmdRemovePOI = 6021,
    cmdZoomButton = 6022,   // the status bar's "100%" button
    cmdZoom100Tool = 6023,
    cmdZoomFit = 6024,
    cmdZoomArea = 6025,
    cmdZoomIn = 6026,
    cmdZoomOut = 6027,
    cmdZoom400 = 6028,
    cmdZoom200 = 6029,
    cmdZoom150 = 6030,
    cmdZoom125 = 6031,
    cmdZoom100 = 6032,
    cmdZoom75 = 6033,
    cmdZoom50 = 6034,
    cmdZoom25 = 6035,
    cmdZoom10 = 6036,

    // the test commands of the hidden command window (Ctrl+Alt+R)
    cmdTest1 = 6037,
    cmdTest2 = 6038,
    cmdTest3 = 6039,
    cmdTest4 = 6040,
    cmdTest5 = 6041,
    cmdTest6 = 6042,
    cmdTest7 = 6043,
    cmdTest8 = 6044,
    cmdTest9 = 6045,
    cmdTest10 = 6046,

    // the frame: bars and panes shown or hidden from the View menu, the theme switcher
    cmdViewMenuBar = 6047,
    cmdViewToolbar = 6048,
    cmdViewMapEditorBar = 6049,
    cmdViewStatusBar = 6050,
    cmdViewThemeSwitchBar = 6051,
    cmdViewProjectTree = 6052,
    cmdViewPOIType = 6053,
    cmdViewOverview = 6054,
    cmdViewBrowser = 6055,
    cmdViewPOIList = 6056,
    cmdViewPOIInfo = 6057,
    cmdViewProperties = 6058,
    cmdThemeFirst = 6059,  // one id per theme of the "UI Theme" submenu, up to cmdThemeLast
    cmdThemeLast = 6066,
    cmdViewThemeMenu = 6067,  // the "UI Theme" sub-menu itself; the frame fills it
    // the status bar's controls
    cmdZoomSlider = 6080,
    cmdLocationPane = 6081,

    // the map view's own commands (keys and its context menu)
    cmdMapScrollDown = 6100,
    cmdMapScrollLeft = 6101,
    cmdMapScrollRight = 6102,
    cmdMapScrollUp = 6103,
    cmdMapProperties = 6104,
    cmdMapAddPOIHere = 6105,        // context menu
    cmdMapRemovePOI = 6106,         // context menu
    cmdMapAddCalibPnt = 6107,       // Map menu: arms the click action
    cmdMapDeleteCalibPnt = 6108,    // Map menu
    cmdMapShowCalibPnt = 6109,
    cmdMapAddCalibPntHere = 6110,   // context menu
    cmdMapDeleteCalibPntCtx = 6111, // context menu
    cmdMapShowExternalPOI = 6112,
    cmdMapShowPOIInfoTip = 6113,

    // the Project Tree pane
    cmdTreeMoveMapUp = 6120,
    cmdTreeMoveMapDown = 6121,

    // the POI Type pane, and the type page's field commands (through the Properties pane)
    cmdTypeAdd = 6130,
    cmdTypeRemove = 6131,
    cmdTypeMoveUp = 6132,
    cmdTypeMoveDown = 6133,
    cmdTypeProperties = 6134,
    cmdTypeFieldAdd = 6135,
    cmdTypeFieldRemove = 6136,
    cmdTypeFieldMoveUp = 6137,
    cmdTypeFieldMoveDown = 6138,

    // the Browser pane, and the POI Information pane's Back and Forward
    cmdBrowserBack = 6140,
    cmdBrowserForward = 6141,
    cmdBrowserHome = 6142,
    cmdBrowserRefresh = 6143,
    cmdBrowserStop = 6144,
    cmdBrowserGo = 6145,
};
