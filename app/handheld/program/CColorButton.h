// A check box (or radio button) on a coloured background, so it sits on the handheld's dialog
// colour. The colour is set before the control first paints; none keeps the default look.
#pragma once

#include <wx/checkbox.h>

class CColorButton : public wxCheckBox {
public:
    static constexpr long noColour = -1;

    CColorButton(wxWindow* parent, wxWindowID id, const wxString& label, long rgb = noColour);
    // 0xRRGGBB, or noColour.
    void SetColour(long rgb);
    long GetColour() const { return rgb_; }

private:
    long rgb_;
};
