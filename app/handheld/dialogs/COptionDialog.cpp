/*
 * Builds the Options dialog from HhOptions_C: a drop-down of the candidate workspace folders with
 * the current one selected, a switch for the overview window, and Cancel and OK icon buttons along
 * the bottom. The controls only show the options' state. OK reads them back through GetChoice and
 * passes them to HhOptions_C::Apply with the program's workspace manager, and any refusal is shown
 * through the manager's prompts before the dialog ends. Cancel is not bound here, so the options
 * are written only on OK.
 */
#include "app/handheld/dialogs/COptionDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/handheld/wxbase/CColorButton.h"
#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/files/FolderUtil.h"
#include "base/settings/vuWxText.h"

COptionDialog::COptionDialog(wxWindow* parent, HhOptions_C& options)
    : CHhDialog(parent, "Options"), options_(options) {
    const bool large = IsLargeLayout();

    auto* label = new wxStaticText(this, wxID_ANY, "Workspace directory:");
    workspaces_ = new wxChoice(this, idWorkspaces);
    for (const vuWString_C& folder : options_.GetCandidates()) {
        // The candidate list ends at its first empty entry, so no entry after it is offered.
        if (folder.IsEmpty()) break;
        workspaces_->Append(vuToWxString(folder));
    }
    // The match is exact and case-sensitive. A current workspace that is not among the candidates
    // leaves nothing selected, and GetChoice then returns the default workspace.
    const int current = workspaces_->FindString(vuToWxString(options_.GetWorkspace()), true);
    if (current != wxNOT_FOUND) workspaces_->SetSelection(current);
    overview_ = new CColorButton(this, idOverview, "Overview Window", hhDialogRgb);
    overview_->SetValue(options_.IsOverviewOn());

    const wxSize buttonSize = large ? wxSize(67, 90) : wxSize(37, 52);
    cancel_ = AddIconButton(wxID_CANCEL, "cancel", "", buttonSize);
    ok_ = AddIconButton(wxID_OK, "ok", "", buttonSize);

    // The list and the check box start 10 pixels from the left edge and end 3 from the right.
    const auto inset = [](wxWindow* control) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddSpacer(10);
        row->Add(control, wxSizerFlags(1));
        row->AddSpacer(3);
        return row;
    };
    // The label lies 12 pixels in and the list starts 30 pixels from the top (50 in the large
    // layout); the check box is as high as the list, a larger target for the pen.
    const int listTop = large ? 50 : 30;
    // With the label's 12-pixel top border this puts the list at listTop: 12 + 18 = 30 pixels in
    // the small layout, or 12 + 38 = 50 in the large one.
    label->SetMinSize(wxSize(-1, listTop - 12));
    overview_->SetMinSize(wxSize(-1, workspaces_->GetBestSize().y));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(label, wxSizerFlags().Border(wxLEFT | wxTOP, 12));
    column->Add(inset(workspaces_), wxSizerFlags().Expand());
    column->AddSpacer(6);
    column->Add(inset(overview_), wxSizerFlags().Expand());
    // The stretch spacer takes the spare height, which pushes the button row to the bottom edge.
    column->AddStretchSpacer();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(cancel_, wxSizerFlags().Border(wxLEFT, 3));
    buttons->Add(ok_, wxSizerFlags().Border(wxLEFT, 6));  // 43 (73) pixels right of Cancel
    column->Add(buttons, wxSizerFlags().Border(wxBOTTOM, 3));
    SetSizer(column);
    Layout();

    // onOk ends the dialog itself after Apply, so the dialog closes with OK even when the
    // workspace was refused.
    Bind(wxEVT_BUTTON, &COptionDialog::onOk, this, wxID_OK);
}

HhOptions_C::choice_S COptionDialog::GetChoice() const {
    HhOptions_C::choice_S choice;
    const int at = workspaces_->GetSelection();
    // With nothing selected, choice.workspace keeps choice_S's default.
    if (at != wxNOT_FOUND) choice.workspace = vuFromWxString(workspaces_->GetString(at));
    choice.overview = overview_->GetValue();
    return choice;
}

void COptionDialog::onOk(wxCommandEvent&) {
    handheld::PrjWorkspaceMgr_C& mgr = handheld::g_GetPrjWorkspaceMgr();
    const HhOptions_C::choice_S choice = GetChoice();
    const PrjErr err = options_.Apply(choice, mgr);
    // A refusal is reported only when the manager has a prompts object; otherwise it passes
    // silently.
    if (err != prjErrOk && mgr.GetPrompts())
        mgr.GetPrompts()->ShowError(prjErrMessage(err, SetFinalSlash(choice.workspace, false)).Str());
    EndDialog(wxID_OK);
}
