// The program's questions and message boxes fitted to the device screen: the text broken to
// the screen's width and cut to the lines its height holds, measured in the font the boxes use.
#pragma once

#include <memory>

#include "app/handheld/platform/HhScreen.h"
#include "app/handheld/ui/MessageLines.h"

// What a message box adds around its text: across, GTK's padding and border; down, its title,
// icon padding and button row.
inline constexpr int hhMessageMarginsPx = 80;
inline constexpr int hhMessageChromePx = 130;

// next shows the boxes (not owned; outlives the result).
std::unique_ptr<HhScreenPrompts_C> HhMakeScreenPrompts(PrjPrompts_V& next, const HhScreen_S& screen);
