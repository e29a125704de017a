// One handheld program per user settings: a second start asks the first to come to the front
// and ends. wxSingleInstanceChecker tells whether one runs; a local (abstract) socket carries
// the request to raise its window.
#pragma once

#include <wx/event.h>
#include <wx/snglinst.h>
#include <wx/timer.h>

#include <functional>
#include <string>

class HhInstance_C : public wxEvtHandler {
public:
    HhInstance_C();
    ~HhInstance_C() override;

    // key names the instance (the settings folder: tests and users with other settings run
    // their own). True when this process is the first: it then listens for raise requests.
    // False when another one runs and was asked to raise its window.
    bool Claim(const std::string& key);
    // Called on the user-interface thread for every raise request.
    void SetRaise(std::function<void()> raise) { raise_ = std::move(raise); }

private:
    void onPoll(wxTimerEvent&);

    wxSingleInstanceChecker checker_;
    int listenFd_ = -1;
    wxTimer poll_;
    std::function<void()> raise_;
};
