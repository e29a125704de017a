/*
 * Builds horizontal sizers of buttons, giving each a left border of the lead or the gap. The
 * OK/Cancel row creates its buttons on the parent and passes them to the same builder.
 */
#include "app/common/wxgui/wxButtonRow.h"

#include <wx/button.h>
#include <wx/sizer.h>

wxBoxSizer* wxButtonRow(std::initializer_list<wxWindow*> buttons, int gapPx, int leadPx) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    bool first = true;
    for (wxWindow* button : buttons) {
        const int before = first ? leadPx : gapPx;
        // A border of zero or less is left out, so with leadPx 0 the first button sits flush left.
        row->Add(button, before > 0 ? wxSizerFlags().Border(wxLEFT, before) : wxSizerFlags());
        first = false;
    }
    return row;
}

wxBoxSizer* wxOkCancelRow(wxWindow* parent, okRow_E which) {
    auto* ok = new wxButton(parent, wxID_OK, "OK");
    ok->SetDefault();
    if (which == okRow_E::okOnly) return wxButtonRow({ok}, 0);
    // The gap is scaled for the display, so 6 DIP becomes 12 pixels at double scale.
    return wxButtonRow({ok, new wxButton(parent, wxID_CANCEL, "Cancel")}, parent->FromDIP(6));
}
