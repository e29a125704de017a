// The handheld's screen profile. The program draws for a fixed device screen, whatever the
// desktop it runs on: QVGA (240 x 320 pixels at 96 dots per inch) unless the command line says
// "--screen=vga" (480 x 640 at 192). The whole screen is the program's: client area, command bar
// and menu together.
#pragma once

#include <string>
#include <vector>

struct HhScreen_S {
    int widthPx = 240;   // whole device screen
    int heightPx = 320;
    int dpi = 96;        // device dots per inch, for point sizes

    // Wider than 400 pixels: 32-pixel toolbar pictures and icons, the large dialog layouts.
    bool IsHighRes() const { return widthPx > 400; }
    // Edge of toolbar pictures and icons in pixels: 16, or 32 on a high-resolution screen.
    int IconEdgePx() const { return IsHighRes() ? 32 : 16; }
    // A length in points (1/72 inch) on this screen, rounded to whole pixels; at least 1 for a
    // positive size.
    int PointsToPixels(double points) const;
    // The zoom of web pages: the web engine lays pages out at 96 dots per inch.
    double PageZoom() const { return dpi / 96.0; }
};

HhScreen_S HhQvgaScreen();
HhScreen_S HhVgaScreen();

// The profile named by "--screen=qvga" or "--screen=vga" among args (the last one wins; QVGA
// when none). False with error set for any other value, so a typo is not silently QVGA.
bool HhScreenFromArgs(const std::vector<std::string>& args, HhScreen_S& screen, std::string& error);
