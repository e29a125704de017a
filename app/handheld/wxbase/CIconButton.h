// The handheld's push button: flat, with an icon and text, state colours and hover feedback,
// optionally a check box or a link to a web address. What it shows in each state comes from
// IconButtonLook_C; this class only feeds it mouse and focus events and paints.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

#include "app/handheld/ui/IconButtonLook.h"

class CIconButton : public wxControl {
public:
    CIconButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxBitmap& icon = wxBitmap(),
                const wxSize& size = wxDefaultSize);

    // Icons for the three looks (an empty bitmap: none).
    void SetIcon(const wxBitmap& normal, const wxBitmap& out = wxBitmap(), const wxBitmap& disabled = wxBitmap());
    // 0, or IconButtonLook_C::errBadColorIndex. rgb is 0xRRGGBB.
    int SetColor(int index, unsigned rgb, bool repaint = true);
    // 0, or IconButtonLook_C::errBadAlign.
    int SetAlign(int align, bool repaint = true);
    void SetFlat(bool flat, bool repaint = true);
    // A web address the click opens with the desktop's browser (empty: none).
    void SetURL(const wxString& url) { url_ = url; }
    // Check-box mode: a click toggles the checked state, shown pressed.
    void SetCheckMode(bool on);
    void SetChecked(bool checked);
    bool IsChecked() const { return checked_; }
    // The state the look is asked with (tests read it).
    HhButtonState_S GetState() const;

    bool AcceptsFocusFromKeyboard() const override { return IsEnabled(); }
    bool Enable(bool enable = true) override;
    // An update-UI event sets the pressed state of a check button as well as the enabled state.
    void DoUpdateWindowUI(wxUpdateUIEvent& event) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void onPaint(wxPaintEvent&);
    void onLeftDown(wxMouseEvent&);
    void onLeftUp(wxMouseEvent&);
    void onEnter(wxMouseEvent&);
    void onLeave(wxMouseEvent&);
    void onCaptureLost(wxMouseCaptureLostEvent&);
    void onFocus(wxFocusEvent&);
    void onKey(wxKeyEvent&);
    void click();

    IconButtonLook_C look_;
    wxBitmap normal_, out_, disabled_;
    wxString url_;
    bool pressed_ = false;   // the mouse is down on the button
    bool hover_ = false;
    bool checkMode_ = false;
    bool checked_ = false;
};
