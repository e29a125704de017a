// Ending the program from its main loop while modal dialogs are open (SIGTERM).
#pragma once

#include <wx/timer.h>

#include <functional>

class wxEventLoopBase;

// Ends the open modal dialogs as Cancel, the innermost first and each next one only once the
// previous one's loop has returned (it looks again every 10 ms), then runs the program's end.
// GTK ends the innermost loop whichever dialog is asked, so ending them all at once left an
// outer dialog hidden with its loop still running, and the program never ended.
class HhDialogsEnder_C : public wxTimer {
public:
    void EndThen(std::function<void()> then);

private:
    void Notify() override { step(); }
    void step();

    std::function<void()> then_;
    wxEventLoopBase* ending_ = nullptr;  // the loop of the dialog ended last
};
