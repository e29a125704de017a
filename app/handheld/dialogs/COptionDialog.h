// The Options dialog: the workspace folder (one of the candidates) and the overview switch.
// It shows HhOptions_C's state and hands the user's choice back to it on OK only; a workspace
// the workspace manager refuses is reported through the program's prompts.
#pragma once

#include <wx/choice.h>

#include "app/handheld/wxbase/CHhDialog.h"
#include "app/handheld/ui/HhOptions.h"

class CColorButton;
class CIconButton;

class COptionDialog : public CHhDialog {
public:
    enum { idWorkspaces = 1010, idOverview = 1027 };

    // The dialog covers the device screen over parent.
    COptionDialog(wxWindow* parent, HhOptions_C& options);

    // The choice the dialog holds now (OK hands it to HhOptions_C::Apply).
    HhOptions_C::choice_S GetChoice() const;

    wxChoice* Workspaces() const { return workspaces_; }
    CColorButton* Overview() const { return overview_; }

private:
    void onOk(wxCommandEvent&);

    HhOptions_C& options_;
    wxChoice* workspaces_;
    CColorButton* overview_;
    CIconButton* ok_;
    CIconButton* cancel_;
};
