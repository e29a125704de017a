// One handheld program per user settings: a second start asks the first to come to the front
// and ends. wxSingleInstanceChecker tells whether one runs; a local (abstract) socket carries
// the request to raise its window. The first program's event loop wakes when a request arrives
// on the socket; nothing polls.
#pragma once

#include <wx/evtloopsrc.h>
#include <wx/snglinst.h>

#include <functional>
#include <memory>
#include <string>

class HhInstance_C : private wxEventLoopSourceHandler {
public:
    HhInstance_C() = default;
    ~HhInstance_C() override;
    HhInstance_C(const HhInstance_C&) = delete;
    HhInstance_C& operator=(const HhInstance_C&) = delete;

    // key names the instance (the settings folder: tests and users with other settings run
    // their own). True when this process is the first: it then listens for raise requests.
    // False when another one runs and was asked to raise its window.
    bool Claim(const std::string& key);
    // Called on the user-interface thread for every raise request.
    void SetRaise(std::function<void()> raise) { raise_ = std::move(raise); }

private:
    // A connection waits on the listening socket: each one is a raise request.
    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

    wxSingleInstanceChecker checker_;
    int listenFd_ = -1;
    std::unique_ptr<wxEventLoopSource> watch_;  // the event loop's watch on listenFd_
    std::function<void()> raise_;
};
