#include "app/handheld/wxbase/CColorButton.h"

#include "app/handheld/wxbase/HhLook.h"

void HhSetButtonColour(wxWindow* control, long rgb) {
    // The toolkit's check box and radio button have no background of their own: they show their
    // parent's. A colour given to the control itself would also fill the tick mark, which then
    // can hardly be seen on a light colour; so the control takes a colour only where its
    // parent's differs.
    const wxColour colour = rgb == hhNoColour ? wxNullColour : HhColour(static_cast<unsigned>(rgb));
    const wxWindow* parent = control->GetParent();
    const bool onParentsColour = colour.IsOk() && parent && parent->GetBackgroundColour() == colour;
    // wx keeps one brush per background colour: none is made per paint.
    control->SetBackgroundColour(onParentsColour ? wxNullColour : colour);
    control->Refresh();
}

CColorButton::CColorButton(wxWindow* parent, wxWindowID id, const wxString& label, long rgb)
    : wxCheckBox(parent, id, label), rgb_(noColour) {
    SetColour(rgb);
}

void CColorButton::SetColour(long rgb) {
    rgb_ = rgb;
    HhSetButtonColour(this, rgb);
}

CColorRadio::CColorRadio(wxWindow* parent, wxWindowID id, const wxString& label, long rgb, long style)
    : wxRadioButton(parent, id, label, wxDefaultPosition, wxDefaultSize, style), rgb_(hhNoColour) {
    SetColour(rgb);
}

void CColorRadio::SetColour(long rgb) {
    rgb_ = rgb;
    HhSetButtonColour(this, rgb);
}
