// What an icon button shows in each state: colours, background shape, border and icon. The wx
// button (CIconButton) asks this object and only paints.
//
// Colours by index: 0 background while pressed or hovered, 1 text then; 2 background
// otherwise, 3 text then; 4 background while focused, 5 text while focused (stored, never
// drawn). Alignment of icon and text: 0 icon left, 1 icon above, 2 icon right.
#pragma once

#include <array>

struct HhButtonState_S {
    bool pressed = false;   // held down, or checked in check-box mode
    bool focused = false;
    bool disabled = false;
    bool hover = false;     // only flat buttons hover
};

class IconButtonLook_C {
public:
    enum { errBadColorIndex = 3, errBadAlign = 4 };
    enum icon_E { iconNone, iconNormal, iconOut, iconDisabled };
    enum border_E { borderNone, borderSunken, borderRaised };

    // Backgrounds start as buttonFace, texts as buttonText (0xRRGGBB).
    IconButtonLook_C(unsigned buttonFace = 0xF0F0F0, unsigned buttonText = 0x000000);

    // 0, or errBadColorIndex (nothing changes) for an index outside 0 to 5.
    int SetColor(int index, unsigned rgb);
    // 0, or errBadAlign (nothing changes) for a value outside 0 to 2.
    int SetAlign(int align);
    int GetAlign() const { return align_; }
    void SetFlat(bool flat) { flat_ = flat; }
    bool IsFlat() const { return flat_; }
    void SetCheckMode(bool on) { checkMode_ = on; }
    void SetDrawBorder(bool on) { drawBorder_ = on; }
    void SetIcons(bool normal, bool out, bool disabled) { hasNormal_ = normal, hasOut_ = out, hasDisabled_ = disabled; }

    unsigned Background(const HhButtonState_S& s) const;
    unsigned Text(const HhButtonState_S& s) const;
    // A focused button's background is a rounded rectangle (corners 8 x 8).
    bool IsBackgroundRounded(const HhButtonState_S& s) const { return s.focused; }
    border_E Border(const HhButtonState_S& s) const;
    icon_E Icon(const HhButtonState_S& s) const;
    // Text and icon move one pixel down and right while pressed outside check-box mode.
    bool IsContentShifted(const HhButtonState_S& s) const { return s.pressed && !checkMode_; }

private:
    std::array<unsigned, 6> colors_;
    int align_ = 0;
    bool flat_ = true;
    bool checkMode_ = false;
    bool drawBorder_ = true;
    bool hasNormal_ = false, hasOut_ = false, hasDisabled_ = false;
};
