#include "app/handheld/program/CColorButton.h"

#include "app/handheld/program/HhLook.h"

CColorButton::CColorButton(wxWindow* parent, wxWindowID id, const wxString& label, long rgb)
    : wxCheckBox(parent, id, label), rgb_(noColour) {
    SetColour(rgb);
}

void CColorButton::SetColour(long rgb) {
    rgb_ = rgb;
    // The toolkit's check box has no background of its own: it shows its parent's. A colour
    // given to the control itself would also fill the box's tick mark, which then can hardly be
    // seen on a light colour; so the control takes a colour only where its parent's differs.
    const wxColour colour = rgb == noColour ? wxNullColour : HhColour(static_cast<unsigned>(rgb));
    const wxWindow* parent = GetParent();
    const bool onParentsColour = colour.IsOk() && parent && parent->GetBackgroundColour() == colour;
    // wx keeps one brush per background colour: none is made per paint.
    SetBackgroundColour(onParentsColour ? wxNullColour : colour);
    Refresh();
}
