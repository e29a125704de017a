/*
 * Draws and drives the handheld's icon button. Mouse, key and focus events set the pressed, hover
 * and checked flags, and GetState packs them into an HhButtonState_S. onPaint asks
 * IconButtonLook_C, for that state, for the background, border, icon, text colour and alignment. A
 * press captures the mouse and takes the focus, and a click fires only when the release lands
 * inside the button, or on Space or Return. click() toggles the checked state or opens the URL
 * before it sends an ordinary wxEVT_BUTTON, so handlers find the new checked state in the event's
 * int.
 */
#include "app/handheld/wxbase/CIconButton.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "app/handheld/platform/HhLauncher.h"
#include "app/handheld/wxbase/HhLook.h"
#include "base/settings/vuWxText.h"

namespace {

// Packs a colour into 0xRRGGBB, the form IconButtonLook_C and HhColour use: red 0x12, green 0x34
// and blue 0x56 give 0x123456.
unsigned rgbOf(const wxColour& c) { return (unsigned(c.Red()) << 16) | (unsigned(c.Green()) << 8) | c.Blue(); }

}  // namespace

CIconButton::CIconButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxBitmap& icon, const wxSize& size)
    : wxControl(parent, id, wxDefaultPosition, size, wxBORDER_NONE | wxWANTS_CHARS),
      look_(rgbOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)), rgbOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT))) {
    SetLabel(label);
    // onPaint fills the whole client area through wxAutoBufferedPaintDC, which wants this style,
    // so no separate erase runs before it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // 9 points on a high-resolution screen, 8 otherwise.
    SetFont(HhFont(HhGetScreen().IsHighRes() ? 9 : 8));
    SetIcon(icon);
    // The handheld's dialogs show every button on the dialog colour, darker when focused.
    look_.SetColor(0, hhDialogRgb);
    // Slots 0, 2 and 4 replace the system button face and text colours the look was built with.
    look_.SetColor(2, hhDialogRgb);
    look_.SetColor(4, hhFocusRgb);
    Bind(wxEVT_PAINT, &CIconButton::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CIconButton::onLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CIconButton::onLeftDown, this);  // a double click is one press
    Bind(wxEVT_LEFT_UP, &CIconButton::onLeftUp, this);
    Bind(wxEVT_ENTER_WINDOW, &CIconButton::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &CIconButton::onLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CIconButton::onCaptureLost, this);
    Bind(wxEVT_SET_FOCUS, &CIconButton::onFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CIconButton::onFocus, this);
    Bind(wxEVT_KEY_DOWN, &CIconButton::onKey, this);
    // A size given by the caller also becomes the minimum, so sizers do not shrink it;
    // DoGetBestSize only matters with wxDefaultSize.
    if (size != wxDefaultSize) SetMinSize(size);
}

// The look learns only which bitmaps exist and picks one per state; onPaint maps that choice back
// to these three members.
void CIconButton::SetIcon(const wxBitmap& normal, const wxBitmap& out, const wxBitmap& disabled) {
    normal_ = normal;
    out_ = out;
    disabled_ = disabled;
    look_.SetIcons(normal_.IsOk(), out_.IsOk(), disabled_.IsOk());
    Refresh();
}

// A nonzero result from the look skips the repaint and is passed on to the caller.
int CIconButton::SetColor(int index, unsigned rgb, bool repaint) {
    const int result = look_.SetColor(index, rgb);
    if (result == 0 && repaint) Refresh();
    return result;
}

int CIconButton::SetAlign(int align, bool repaint) {
    const int result = look_.SetAlign(align);
    if (result == 0 && repaint) Refresh();
    return result;
}

void CIconButton::SetFlat(bool flat, bool repaint) {
    look_.SetFlat(flat);
    if (repaint) Refresh();
}

// The flag is kept here as well, because GetState and click read it directly.
void CIconButton::SetCheckMode(bool on) {
    checkMode_ = on;
    look_.SetCheckMode(on);
}

// Setting the same value returns early, with no repaint.
void CIconButton::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    Refresh();
}

// Disabling clears press and hover and gives up the capture, so a later release finds pressed_
// false and sends no click. A focused button hands the focus on. The result is wxControl's:
// whether the state changed.
bool CIconButton::Enable(bool enable) {
    if (!enable) {
        hover_ = false;
        pressed_ = false;
        if (HasCapture()) ReleaseMouse();
        if (HasFocus()) Navigate();  // the focus goes on to the next control
    }
    const bool changed = wxControl::Enable(enable);
    Refresh();
    return changed;
}

// A checked button in check mode reports pressed, and hover counts only on a flat button.
HhButtonState_S CIconButton::GetState() const {
    HhButtonState_S s;
    s.pressed = pressed_ || (checkMode_ && checked_);
    s.focused = HasFocus();
    s.disabled = !IsEnabled();
    s.hover = hover_ && look_.IsFlat();
    return s;
}

// The wider of icon edge and label, plus 8, by the icon edge plus label height plus a 2-pixel gap,
// plus 8. A 32-pixel edge with a 50 by 12 label gives 58 by 54.
wxSize CIconButton::DoGetBestSize() const {
    const int edge = HhGetScreen().IconEdgePx();
    wxSize text = GetLabel().IsEmpty() ? wxSize(0, 0) : GetTextExtent(GetLabel());
    return wxSize(std::max(edge, text.x) + 8, edge + (text.y ? text.y + 2 : 0) + 8);
}

void CIconButton::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const HhButtonState_S s = GetState();
    const wxRect all(GetClientSize());
    // The parent's colour first: a rounded background leaves corners.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(HhColour(look_.Background(s))));
    if (look_.IsBackgroundRounded(s)) {
        dc.DrawRoundedRectangle(all, 4);
    } else {
        dc.DrawRectangle(all);
    }
    // A raised border is light on the top and left and dark on the bottom and right; a sunken one
    // swaps the two.
    const IconButtonLook_C::border_E border = look_.Border(s);
    if (border != IconButtonLook_C::borderNone) {
        const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
        const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        const bool sunken = border == IconButtonLook_C::borderSunken;
        dc.SetPen(wxPen(sunken ? dark : light));
        dc.DrawLine(0, all.height - 1, 0, 0);
        dc.DrawLine(0, 0, all.width - 1, 0);
        dc.SetPen(wxPen(sunken ? light : dark));
        dc.DrawLine(all.width - 1, 0, all.width - 1, all.height - 1);
        dc.DrawLine(all.width - 1, all.height - 1, 0, all.height - 1);
    }
    const wxBitmap* icon = nullptr;
    switch (look_.Icon(s)) {
        case IconButtonLook_C::iconNormal: icon = &normal_; break;
        case IconButtonLook_C::iconOut: icon = &out_; break;
        case IconButtonLook_C::iconDisabled: icon = &disabled_; break;
        case IconButtonLook_C::iconNone: break;
    }
    // Icon and text move one pixel down and right when the look shifts the content for this state.
    const int shift = look_.IsContentShifted(s) ? 1 : 0;
    const wxString label = GetLabel();
    const wxSize text = label.IsEmpty() ? wxSize(0, 0) : dc.GetTextExtent(label);
    int iconX = 0, iconY = 0, textX = 0, textY = 0;
    const int iw = icon ? icon->GetWidth() : 0, ih = icon ? icon->GetHeight() : 0;
    // In a 60 by 60 button with a 32-pixel icon and a 40 by 12 label, alignment 1 puts the icon at
    // (14, 3) and the text at (10, 37). Without a label the icon is centred vertically.
    switch (look_.GetAlign()) {
        case 1:  // icon above the text
            iconX = (all.width - iw) / 2;
            iconY = text.y ? 3 : (all.height - ih) / 2;
            textX = (all.width - text.x) / 2;
            textY = iconY + ih + 2;
            break;
        case 2:  // icon right of the text
            iconX = all.width - iw - 3;
            iconY = (all.height - ih) / 2;
            textX = (iconX - text.x) / 2;
            textY = (all.height - text.y) / 2;
            break;
        default:  // icon left of the text
            // Alignment 0: with a label the icon sits 3 pixels in, and the text is centred in the
            // room right of it.
            iconX = text.x ? 3 : (all.width - iw) / 2;
            iconY = (all.height - ih) / 2;
            textX = iconX + iw + (all.width - iconX - iw - text.x) / 2;
            textY = (all.height - text.y) / 2;
            break;
    }
    if (icon && icon->IsOk()) dc.DrawBitmap(*icon, iconX + shift, iconY + shift, true);
    if (!label.IsEmpty()) {
        dc.SetFont(GetFont());
        // Disabled text is drawn twice, in highlight one pixel down and right and then in shadow
        // over it, so it looks engraved.
        if (s.disabled) {
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
            dc.DrawText(label, textX + 1, textY + 1);
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
        } else {
            dc.SetTextForeground(HhColour(look_.Text(s)));
        }
        dc.DrawText(label, textX + shift, textY + shift);
    }
}

// A double click arrives here as well. The capture makes the release come here even outside the
// button.
void CIconButton::onLeftDown(wxMouseEvent&) {
    if (!IsEnabled()) return;
    pressed_ = true;
    if (!HasCapture()) CaptureMouse();
    SetFocus();
    Refresh();
}

// A release outside the client area ends the press with no click, so dragging off the button
// cancels it.
void CIconButton::onLeftUp(wxMouseEvent& event) {
    if (!pressed_) return;
    pressed_ = false;
    if (HasCapture()) ReleaseMouse();
    Refresh();
    if (wxRect(GetClientSize()).Contains(event.GetPosition())) click();
}

void CIconButton::onEnter(wxMouseEvent& event) {
    // Entering with the left button held, while disabled or while already hovering changes
    // nothing.
    if (event.LeftIsDown() || hover_ || !IsEnabled()) return;
    hover_ = true;
    Refresh();
}

void CIconButton::onLeave(wxMouseEvent&) {
    hover_ = false;
    Refresh();
}

// Losing the capture ends the press, so no click follows.
void CIconButton::onCaptureLost(wxMouseCaptureLostEvent&) {
    pressed_ = false;
    hover_ = false;
    Refresh();
}

// Losing the focus also ends hover. Skip lets the toolkit handle the focus change as well.
void CIconButton::onFocus(wxFocusEvent& event) {
    if (event.GetEventType() == wxEVT_KILL_FOCUS) hover_ = false;
    Refresh();
    event.Skip();
}

// Space and Return click; other keys are skipped, so navigation keys still reach the dialog.
void CIconButton::onKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE || event.GetKeyCode() == WXK_RETURN) {
        click();
    } else {
        event.Skip();
    }
}

// In check mode the URL is never opened. The launcher's error text is not used. The toggle comes
// before the event, so its int carries the new checked state.
void CIconButton::click() {
    if (checkMode_) {
        checked_ = !checked_;
    } else if (!url_.IsEmpty()) {
        std::string error;
        HhLauncher_C().OpenUrl(vuFromWxString(url_), error);
    }
    Refresh();
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    event.SetInt(checked_ ? 1 : 0);
    ProcessWindowEvent(event);
}

// Only a check-mode button takes the checked value, and only when the update-UI event sets one.
void CIconButton::DoUpdateWindowUI(wxUpdateUIEvent& event) {
    wxControl::DoUpdateWindowUI(event);
    if (checkMode_ && event.GetSetChecked()) SetChecked(event.GetChecked());
}
