/*
 * Converts point sizes to pixels for a screen profile, and picks the profile from the command
 * line.
 */
#include "app/handheld/platform/HhScreen.h"

#include <cmath>

int HhScreen_S::PointsToPixels(double points) const {
    // A zero, negative or NaN size gives 0. At 96 dpi, 8 points is 10.67, which rounds to 11, and
    // 0.3 points rounds to 0 and is raised to 1.
    if (!(points > 0)) return 0;
    const long px = std::lround(points * dpi / 72.0);
    return px < 1 ? 1 : static_cast<int>(px);
}

HhScreen_S HhQvgaScreen() { return HhScreen_S{240, 320, 96}; }

HhScreen_S HhVgaScreen() { return HhScreen_S{480, 640, 192}; }

bool HhScreenFromArgs(const std::vector<std::string>& args, HhScreen_S& screen, std::string& error) {
    static const std::string option = "--screen=";
    HhScreen_S chosen = HhQvgaScreen();
    for (const std::string& arg : args) {
        if (arg.compare(0, option.size(), option) != 0) continue;
        const std::string value = arg.substr(option.size());
        if (value == "qvga") {
            chosen = HhQvgaScreen();
        } else if (value == "vga") {
            chosen = HhVgaScreen();
        } else {
            error = "Unknown screen \"" + value + "\": use --screen=qvga or --screen=vga.";
            return false;
        }
    }
    // On an error, screen keeps the caller's value.
    screen = chosen;
    return true;
}
