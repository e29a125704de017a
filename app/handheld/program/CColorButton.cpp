#include "app/handheld/program/CColorButton.h"

#include "app/handheld/program/HhLook.h"

CColorButton::CColorButton(wxWindow* parent, wxWindowID id, const wxString& label, long rgb)
    : wxCheckBox(parent, id, label), rgb_(noColour) {
    SetColour(rgb);
}

void CColorButton::SetColour(long rgb) {
    rgb_ = rgb;
    // wx keeps one brush per background colour: none is made per paint.
    SetBackgroundColour(rgb == noColour ? wxNullColour : HhColour(static_cast<unsigned>(rgb)));
    Refresh();
}
