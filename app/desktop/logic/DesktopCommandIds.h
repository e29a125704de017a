// Every command id of the desktop program (menus, toolbars, accelerators). wx takes ids from 0 to
// 32766 for menu items; ours start above wx's own range (wxID_HIGHEST is 5999). Nothing stored
// depends on the numbers.
#pragma once

enum desktopCmd_E : int {
    // application (Part of the application object)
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

    // document: maps and zoom
    cmdInsertMap = 6018,
    cmdRemoveMap = 6019,
    cmdAddNewPOI = 6020,
    cmdRemovePOI = 6021,
    cmdZoomButton = 6022,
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

    // frame: showing and hiding the bars and panes (View menu), the theme switcher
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
};
