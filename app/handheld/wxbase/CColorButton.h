// A check box or a radio button on a coloured background, so it sits on the handheld's dialog
// colour. The colour is set before the control first paints; none keeps the default look.
#pragma once

#include <wx/checkbox.h>
#include <wx/radiobut.h>

// 0xRRGGBB, or this for none.
inline constexpr long hhNoColour = -1;

// Gives control the background rgb (hhNoColour: the default look).
void HhSetButtonColour(wxWindow* control, long rgb);

class CColorButton : public wxCheckBox {
public:
    static constexpr long noColour = hhNoColour;

    CColorButton(wxWindow* parent, wxWindowID id, const wxString& label, long rgb = noColour);
    void SetColour(long rgb);
    long GetColour() const { return rgb_; }

private:
    long rgb_;
};

// The radio button kind. style: wxRB_GROUP for the first button of a group.
class CColorRadio : public wxRadioButton {
public:
    CColorRadio(wxWindow* parent, wxWindowID id, const wxString& label, long rgb = hhNoColour, long style = 0);
    void SetColour(long rgb);
    long GetColour() const { return rgb_; }

private:
    long rgb_;
};
