/*
 * Lets the user pick the workspace folder from the options' candidates and turn the overview
 * window on or off. The choice box and check box start from the options' current values. GetChoice
 * reads them back into a choice_S, and onOk hands that to HhOptions_C::Apply with the program's
 * workspace manager before the modal loop ends. Cancel ends the dialog without touching the
 * options.
 */
#include "app/handheld/program/COptionDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/handheld/program/CColorButton.h"
#include "app/handheld/program/CIconButton.h"
#include "app/handheld/program/HhLook.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/settings/vuWxText.h"

COptionDialog::COptionDialog(wxWindow* parent, HhOptions_C& options)
    : wxDialog(parent, wxID_ANY, "Options", wxDefaultPosition, wxDefaultSize, wxCAPTION), options_(options) {
    const HhScreen_S& screen = HhGetScreen();
    const bool large = screen.IsHighRes();
    HhUseDialogBackground(this);
    SetFont(HhFont(8));

    auto* label = new wxStaticText(this, wxID_ANY, "Workspace directory:");
    workspaces_ = new wxChoice(this, idWorkspaces);
    for (const vuWString_C& folder : options_.GetCandidates()) {
        // The candidate list ends at its first empty entry; any entries after it are not offered.
        if (folder.IsEmpty()) break;
        workspaces_->Append(vuToWxString(folder));
    }
    // The match is case-sensitive. When the current workspace is not among the candidates nothing
    // is selected, and GetChoice then leaves choice.workspace at its default.
    const int current = workspaces_->FindString(vuToWxString(options_.GetWorkspace()), true);
    if (current != wxNOT_FOUND) workspaces_->SetSelection(current);
    overview_ = new CColorButton(this, idOverview, "Overview Window", hhDialogRgb);
    overview_->SetValue(options_.IsOverviewOn());

    const wxSize buttonSize = large ? wxSize(67, 90) : wxSize(37, 52);
    cancel_ = new CIconButton(this, wxID_CANCEL, "", HhPicture("cancel", 32), buttonSize);
    ok_ = new CIconButton(this, wxID_OK, "", HhPicture("ok", 32), buttonSize);
    for (CIconButton* b : {ok_, cancel_}) {
        b->SetAlign(1, false);
        b->SetColor(0, hhDialogRgb, false);
        b->SetColor(2, hhDialogRgb, false);
        b->SetColor(4, hhFocusRgb, false);
    }

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(label, wxSizerFlags().Border(wxALL, 12));
    column->Add(workspaces_, wxSizerFlags().Expand().Border(wxLEFT, 10).Border(wxRIGHT, 3));
    column->AddSpacer(6);
    column->Add(overview_, wxSizerFlags().Expand().Border(wxLEFT, 10).Border(wxRIGHT, 3));
    column->AddStretchSpacer();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(cancel_, wxSizerFlags().Border(wxLEFT, 3));
    buttons->Add(ok_, wxSizerFlags().Border(wxLEFT, large ? 6 : 6));
    column->Add(buttons, wxSizerFlags().Border(wxBOTTOM, 3));
    SetSizer(column);
    // Full screen, as every handheld dialog: the frame's own size.
    const wxSize size = parent ? parent->GetSize() : wxSize(screen.widthPx, screen.heightPx);
    SetSize(size);
    SetSizeHints(size, size);
    if (parent) SetPosition(parent->GetPosition());

    Bind(wxEVT_BUTTON, &COptionDialog::onOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &COptionDialog::onCancel, this, wxID_CANCEL);
}

HhOptions_C::choice_S COptionDialog::GetChoice() const {
    HhOptions_C::choice_S choice;
    const int at = workspaces_->GetSelection();
    if (at != wxNOT_FOUND) choice.workspace = vuFromWxString(workspaces_->GetString(at));
    choice.overview = overview_->GetValue();
    return choice;
}

void COptionDialog::onOk(wxCommandEvent&) {
    // Apply runs before EndModal, so the options are already changed when ShowModal returns
    // wxID_OK.
    options_.Apply(GetChoice(), handheld::g_GetPrjWorkspaceMgr());
    EndModal(wxID_OK);
}

void COptionDialog::onCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
