/*
 * Wraps next so each message box's text is broken to the device screen's width and cut to the
 * number of lines its height holds, measured with the default GUI font.
 */
#include "app/handheld/program/HhScreenPrompts.h"

#include <wx/dcscreen.h>
#include <wx/settings.h>

#include <algorithm>

#include "base/settings/vuWxText.h"

std::unique_ptr<HhScreenPrompts_C> HhMakeScreenPrompts(PrjPrompts_V& next, const HhScreen_S& screen) {
    int lineHeightPx = 0;
    {
        wxScreenDC dc;
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        lineHeightPx = std::max(1, dc.GetCharHeight());
    }
    // For a 240 x 320 screen with a 15-pixel line, (320 - 130) / 15 gives 12 lines, and the text
    // width is 240 - 80 = 160 pixels.
    const int maxLines = std::max(1, (screen.heightPx - hhMessageChromePx) / lineHeightPx);
    return std::make_unique<HhScreenPrompts_C>(next, screen.widthPx - hhMessageMarginsPx, maxLines,
                                               [](std::u16string_view text) {
                                                   wxScreenDC dc;
                                                   dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
                                                   return dc.GetTextExtent(vuToWxString(text)).x;
                                               });
}
