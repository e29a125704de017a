// Where the prompts' boxes and file dialogs belong: inside a modal dialog, to that dialog, so that
// a dialog kept on top does not hide them.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include "app/common/wxgui/wxPrompts.h"

namespace {

TEST(wxPromptsTest, BoxesBelongToTheModalDialogTheUserIsIn) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame");
    frame->Show();
    wxPrompts_C prompts(u"Ravlet");
    prompts.SetParent(frame);
    EXPECT_EQ(frame, prompts.DialogParent());

    auto* onTop = new wxDialog(frame, wxID_ANY, "Attach Image", wxDefaultPosition, wxDefaultSize,
                               wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP);
    wxWindow* inside = nullptr;
    onTop->CallAfter([&] {
        inside = prompts.DialogParent();
        onTop->EndModal(wxID_OK);
    });
    EXPECT_EQ(wxID_OK, onTop->ShowModal());
    EXPECT_EQ(onTop, inside);
    EXPECT_EQ(frame, prompts.DialogParent()) << "the dialog has closed";
    onTop->Destroy();
    frame->Destroy();
    wxYield();
}

}  // namespace
