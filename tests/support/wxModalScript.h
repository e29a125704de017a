// A test's stand-in for a modal loop: instead of showing a modal dialog, runs a script on it.
// Under Xvfb a real modal loop would wait for a hand that never comes.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <functional>
#include <utility>

namespace wxtest {

// While it lives, every ShowModal runs the script on the dialog instead and returns the code the
// script ended the dialog with, or wxID_CANCEL when it left the dialog open.
class modalScript_C : public wxModalDialogHook {
public:
    explicit modalScript_C(std::function<void(wxDialog&)> script) : script_(std::move(script)) { Register(); }
    ~modalScript_C() override { Unregister(); }
    modalScript_C(const modalScript_C&) = delete;
    modalScript_C& operator=(const modalScript_C&) = delete;

    int Enter(wxDialog* dialog) override {
        ++shown;
        script_(*dialog);
        return dialog->GetReturnCode() ? dialog->GetReturnCode() : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    int shown = 0;  // dialogs the script ran on

private:
    std::function<void(wxDialog&)> script_;
};

}  // namespace wxtest
