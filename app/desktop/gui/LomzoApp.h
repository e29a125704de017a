// CLomzoApp: the desktop program's application object. OnInit brings the program up in a fixed
// order (settings, workspace, view options, main frame, the last step from the command line);
// OnExit takes it down in the reverse order, explicitly: nothing is left to static destructors.
#pragma once

#include <memory>

#include <wx/app.h>

#include "app/desktop/logic/DesktopSettings.h"

class CMainFrame;
class PrjPrompts_V;

class CLomzoApp : public wxApp {
public:
    CLomzoApp();
    ~CLomzoApp() override;

    bool OnInit() override;
    int OnExit() override;

    // Ends the main loop with exit code 0 from the next idle, without the close question.
    void DoAppExit();

    CMainFrame* GetMainFrame() const { return frame_; }
    PrjPrompts_V& GetPrompts() const { return *prompts_; }
    ViewOptions_S& GetViewOptions() { return viewOptions_; }

private:
    CMainFrame* frame_ = nullptr;
    std::unique_ptr<PrjPrompts_V> prompts_;
    ViewOptions_S viewOptions_;
};

wxDECLARE_APP(CLomzoApp);
