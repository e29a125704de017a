/*
 * A dialog base class that puts itself where it was last left before its modal run, and records
 * its placement afterwards. The settings entry is computed once, from the class name, in the
 * constructor. LayOut builds the content, separator and button layout, and its fitted size becomes
 * the minimum that RestoreWindowPlacement checks stored sizes against.
 */
#include "app/common/wxgui/wxResizableDialog.h"

#include <wx/sizer.h>
#include <wx/statline.h>

#include "app/common/logic/WindowPlacement.h"
#include "app/common/wxgui/wxDialogEnd.h"
#include "app/common/wxgui/wxPlacement.h"

wxResizableDialog_C::wxResizableDialog_C(wxWindow* parent, const wxString& title, std::u16string_view className)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      entry_(DialogPositionEntry(className).Str()) {}

// The placement is saved whatever code the dialog ends with, whether OK, Cancel or any other.
int wxResizableDialog_C::ShowModal() {
    PlaceAsStored();
    const int code = wxDialog::ShowModal();
    SavePlacement();
    return code;
}

void wxResizableDialog_C::Finish(int code) { wxEndDialogWith(*this, code); }

void wxResizableDialog_C::PlaceAsStored() {
    // When the place is refused, the stored size may still have been applied; the dialog is then
    // centred at that size.
    if (!RestoreWindowPlacement(this, kDialogPositionsKey, entry_)) CentreOnParent();
}

void wxResizableDialog_C::SavePlacement() { SaveWindowPlacement(this, kDialogPositionsKey, entry_); }

void wxResizableDialog_C::LayOut(wxSizer* content, wxSizer* buttons) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(content, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    top->Add(new wxStaticLine(this, 1002), wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    top->Add(buttons, wxSizerFlags().Right().Border(wxALL, FromDIP(10)));
    // LayOut must run before PlaceAsStored, because the minimum size it sets here is the limit
    // below which a stored size is not used.
    SetSizerAndFit(top);
    SetMinSize(GetSize());
}
