/*
 * Maps a button's state to a colour slot, border and icon. The setters range-check their input and
 * change nothing on a bad value.
 */
#include "app/handheld/ui/IconButtonLook.h"

// All three background slots and all three text slots start alike, so only SetColor makes the
// states look different.
IconButtonLook_C::IconButtonLook_C(unsigned buttonFace, unsigned buttonText)
    : colors_{buttonFace, buttonText, buttonFace, buttonText, buttonFace, buttonText} {}

int IconButtonLook_C::SetColor(int index, unsigned rgb) {
    if (index < 0 || index > 5) return errBadColorIndex;
    colors_[index] = rgb;
    return 0;
}

int IconButtonLook_C::SetAlign(int align) {
    if (align < 0 || align > 2) return errBadAlign;
    align_ = align;
    return 0;
}

unsigned IconButtonLook_C::Background(const HhButtonState_S& s) const {
    // Hover and press win over focus: a focused, hovered button uses slot 0, not slot 4.
    if (s.hover || s.pressed) return colors_[0];
    return s.focused ? colors_[4] : colors_[2];
}

unsigned IconButtonLook_C::Text(const HhButtonState_S& s) const {
    return (s.hover || s.pressed) ? colors_[1] : colors_[3];
}

IconButtonLook_C::border_E IconButtonLook_C::Border(const HhButtonState_S& s) const {
    // A flat button with borders switched off never gets one, even while pressed.
    if (flat_ && !drawBorder_) return borderNone;
    if (s.pressed) return borderSunken;
    if (!flat_ || s.hover) return borderRaised;
    return borderNone;
}

IconButtonLook_C::icon_E IconButtonLook_C::Icon(const HhButtonState_S& s) const {
    if (s.disabled && hasDisabled_) return iconDisabled;
    // In check-box mode a hovered, unpressed button keeps the out icon; otherwise hover switches
    // to the normal icon.
    if (hasOut_ && !s.pressed && (checkMode_ || !s.hover)) return iconOut;
    return hasNormal_ ? iconNormal : iconNone;
}
