// CLomzoApp: the desktop program's application object. OnInit brings the program up in a fixed
// order: the prompts (unattended for "-test:" runs), the program and workspace folders, the view
// options, the document and the main frame, the recorder, and last the step the arguments ask
// for (a test procedure, an archive import, or the Project Manager). OnExit takes it down
// explicitly in reverse: the command log's closing lines, the open project, the rest. Nothing
// is left to static destructors.
#pragma once

#include <memory>

#include <wx/app.h>

#include "app/desktop/icons/IconImageList.h"
#include "app/desktop/logic/DesktopSettings.h"
#include "app/desktop/logic/StartupArgs.h"

class CLomzoDoc;
class CMainFrame;
class IconImageList_C;
class MapViewFactory_V;
class PrjPrompts_V;
class PrjWorkspaceMgr_C;
class vuSysInfo_C;
class wxWindow;

class CLomzoApp : public wxApp {
public:
    CLomzoApp();
    ~CLomzoApp() override;

    bool OnInit() override;
    int OnExit() override;

    // Ends the main loop with exit code 0 once the current event is done, without the close
    // question (a plain exit of the loop inside OnInit would be lost).
    void DoAppExit();

    CMainFrame* GetMainFrame() const { return frame_; }
    CLomzoDoc* GetDocument() const { return doc_.get(); }
    PrjPrompts_V& GetPrompts() const { return *prompts_; }

    // The map window library's factory maker, set by the program before wx starts; the views
    // draw the project's icons with the pictures icons gives.
    using mapViewFactoryMaker_F = std::unique_ptr<MapViewFactory_V> (*)(wxWindow* mapArea, CLomzoDoc& doc,
                                                                         ViewOptions_S& options,
                                                                         iconPictureLookup_F icons);
    static void SetMapViewFactoryMaker(mapViewFactoryMaker_F maker);
    // The prompts a run answers with instead of the program's own (a test that drives the
    // program through its windows); set before wx starts, not owned, outlives the application.
    // Null: the program's own.
    static void SetPrompts(PrjPrompts_V* prompts);

private:
    void runStartupAction(const StartupAction_S& action);
    // The Icon Manager; importFirst for Import Icons.
    void showIconManager(bool importFirst);

    std::unique_ptr<vuSysInfo_C> sysInfo_;
    // The program's one workspace manager; the document, the panes and the dialogs reach it
    // through the document.
    std::unique_ptr<PrjWorkspaceMgr_C> mgr_;
    std::unique_ptr<PrjPrompts_V> ownPrompts_;
    PrjPrompts_V* prompts_ = nullptr;  // ownPrompts_ or the one set by SetPrompts
    std::unique_ptr<CLomzoDoc> doc_;
    std::unique_ptr<MapViewFactory_V> mapViews_;
    std::unique_ptr<IconImageList_C> systemIcons_;
    CMainFrame* frame_ = nullptr;  // owned by wx
    ViewOptions_S viewOptions_;
    bool exiting_ = false;
};

wxDECLARE_APP(CLomzoApp);
