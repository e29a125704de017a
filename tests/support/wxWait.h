// Waiting in the GUI tests: events run until what the test waits for holds, with a time limit
// instead of a fixed sleep. Between rounds the test sleeps a little, so that under load it leaves
// the processor to what it waits for (a web view's page loads in a process of its own).
#pragma once

#include <chrono>
#include <functional>

#include <wx/app.h>
#include <wx/utils.h>

namespace wxtest {

// The time limit of a wait for a web page: its engine's process starts and loads it.
constexpr int pageLoadMs = 20000;

// Runs events (at least one round) until done() holds or ms have passed; done()'s last answer.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        wxYield();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        wxMilliSleep(20);
    }
}

}  // namespace wxtest
