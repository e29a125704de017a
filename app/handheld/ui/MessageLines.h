// The text of a question or message box broken into lines that fit the device screen: the
// toolkit's box grows with its longest line, and on a 240-pixel screen a sentence with a path
// in it made a box twice as wide as the screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/project/PrjDocument.h"

// Lines of at most maxWidthPx as measure tells (one line's width in pixels): broken at blanks
// where that is enough, else inside a word, after its last "/" that fits when it has one (a
// path), else after the last character that fits; every line keeps at least one character.
// Line breaks already in the text are kept; blanks at a break are dropped. maxLines above 0:
// a text of more lines keeps its first maxLines - 1 and ends in a line "...", so the box fits
// the screen's height too and its buttons stay on it.
std::u16string HhBreakMessageLines(std::u16string_view text, int maxWidthPx,
                                   const std::function<int(std::u16string_view)>& measure, int maxLines = 0);


// The program's prompts with every question's and message's text broken to the device
// screen's width, and cut to maxLines lines, before next shows it; file choices go to next as
// they are.
class HhScreenPrompts_C : public PrjPrompts_V {
public:
    using measure_F = std::function<int(std::u16string_view)>;
    HhScreenPrompts_C(PrjPrompts_V& next, int maxWidthPx, int maxLines, measure_F measure)
        : next_(next), maxWidthPx_(maxWidthPx), maxLines_(maxLines), measure_(std::move(measure)) {}
    answer_E Ask(const question_S& question) override;
    std::vector<vuWString_C> ChooseFiles(fileChoice_S& choice) override { return next_.ChooseFiles(choice); }

private:
    PrjPrompts_V& next_;
    int maxWidthPx_;
    int maxLines_;
    measure_F measure_;
};
