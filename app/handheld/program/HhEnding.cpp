#include "app/handheld/program/HhEnding.h"

#include <wx/dialog.h>
#include <wx/evtloop.h>

#include <utility>

namespace {

// The modal dialog made last: the one whose loop runs innermost.
wxDialog* innermostModal() {
    wxDialog* innermost = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) innermost = dialog;
    return innermost;
}

constexpr int lookAgainMs = 10;

}  // namespace

void HhDialogsEnder_C::EndThen(std::function<void()> then) {
    then_ = std::move(then);
    ending_ = nullptr;
    step();
}

void HhDialogsEnder_C::step() {
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    if (ending_ && active == ending_) {
        StartOnce(lookAgainMs);  // the dialog ended last has not returned yet
        return;
    }
    if (wxDialog* dialog = innermostModal()) {
        ending_ = active;
        dialog->EndModal(wxID_CANCEL);
        StartOnce(lookAgainMs);
        return;
    }
    ending_ = nullptr;
    if (then_) std::exchange(then_, nullptr)();
}
