// What both programs' journey tests use to act as the user: the modal dialogs a step opens are
// answered by scripts that run inside each dialog's own modal loop; waits are on conditions with
// short time limits; the journey's folders come from the environment the script sets.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <typeinfo>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "tests/support/wxTestAsserts.h"
#include "tests/support/screenPicture.h"
#include "tests/support/wxEvents.h"
#include "tests/support/wxWait.h"

namespace journey {

using wxtest::pageLoadMs;
using wxtest::waitFor;

// A line saying which step a run has reached, with the seconds since the run started.
inline void step(const char* what) {
    static const auto start = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("[journey %6.1f s] %s\n", ms.count() / 1000.0, what);
    std::fflush(stdout);
}

// A few rounds of events, for layout and painting before a picture.
inline void settle() {
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(20);
    }
}

// The journey's scratch folder (JOURNEY_DIR) joined with a relative path.
inline std::string dir(const std::string& sub = {}) {
    const char* root = std::getenv("JOURNEY_DIR");
    if (!root || !*root) return {};
    return sub.empty() ? std::string(root) : std::string(root) + "/" + sub;
}

// The modal dialogs as they open: each takes the next script, in order. A script runs inside the
// dialog's modal loop (so the dialog is on screen and may open dialogs of its own) and must end
// it; one that does not (a failed assertion) is ended with Cancel so that the run goes on. A
// dialog nobody expected, or of another class than expected, fails the test and is not shown.
class modalScripts_C : public wxModalDialogHook {
public:
    modalScripts_C() { Register(); }
    ~modalScripts_C() override { Unregister(); }

    template <class Dialog>
    void Expect(std::function<void(Dialog&)> script) {
        scripts_.push_back({typeid(Dialog).name(),
                            [](wxDialog* d) { return dynamic_cast<Dialog*>(d) != nullptr; },
                            [script = std::move(script)](wxDialog& d) { script(dynamic_cast<Dialog&>(d)); }});
    }
    // Every expected dialog has opened.
    bool Done() const { return scripts_.empty() && running_ == 0; }
    // Fails the test for scripts whose dialogs never opened, and forgets them.
    void ExpectAllDone(const char* step) {
        EXPECT_TRUE(scripts_.empty()) << step << ": " << scripts_.size() << " expected dialog(s) did not open";
        scripts_.clear();
    }

protected:
    int Enter(wxDialog* dialog) override {
        const std::string title = dialog->GetTitle().utf8_string();
        if (scripts_.empty()) {
            ADD_FAILURE() << "a dialog nobody expected opened: \"" << title << "\"";
            return wxID_CANCEL;
        }
        script_S s = std::move(scripts_.front());
        scripts_.pop_front();
        if (!s.matches(dialog)) {
            ADD_FAILURE() << "expected a dialog of class " << s.what << ", \"" << title << "\" opened";
            return wxID_CANCEL;
        }
        ++running_;
        wxWeakRef<wxDialog> alive(dialog);
        wxTheApp->CallAfter([this, alive, run = std::move(s.run)] {
            if (alive) {
                alive->SetReturnCode(0);
                run(*alive);
            }
            if (alive && alive->IsModal() && alive->GetReturnCode() == 0) {
                ADD_FAILURE() << "the script left \"" << alive->GetTitle().utf8_string() << "\" open";
                alive->EndModal(wxID_CANCEL);
            }
            --running_;
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    struct script_S {
        std::string what;
        std::function<bool(wxDialog*)> matches;
        std::function<void(wxDialog&)> run;
    };
    std::deque<script_S> scripts_;
    int running_ = 0;
};

// The picture of a shown window as on screen (web views included), written as {name}.png to
// RAVLET_SCREENSHOT_DIR when that is set (scripts/screenshots/first-steps.sh); the path printed.
inline void picture(wxWindow* window, const std::string& name) {
    const char* out = std::getenv("RAVLET_SCREENSHOT_DIR");
    if (!out || !*out) return;
    settle();
    const std::string path = std::string(out) + "/" + name + ".png";
    EXPECT_TRUE(writeScreenPicture(window, path)) << path;
    std::printf("%s\n", path.c_str());
}

// A button pressed as a click on it sends it.
inline void press(wxWindow* parent, int id) {
    wxWindow* button = parent->FindWindow(id);
    ASSERT_NE(nullptr, button) << "no control " << id << " in " << parent->GetLabel().utf8_string();
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// A menu command of a window, as the menu or its key sends it.
inline void menu(wxWindow* window, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

using wxtest::mouse;

}  // namespace journey
