/*
 * Tests HhBreakMessageLines and HhScreenPrompts_C. HhBreakMessageLines breaks message text into
 * lines no wider than a pixel width, measured by a function the caller passes. It breaks at blanks
 * first, then after the last slash that still fits, then inside a word. Existing line breaks and
 * empty lines stay. An optional line limit keeps the first lines and makes the last kept line
 * "...". HhScreenPrompts_C breaks a prompt's text this way and passes the prompt on to another
 * prompts object, whose answer comes back.
 */
#include "app/handheld/ui/MessageLines.h"

#include <gtest/gtest.h>

#include "base/project/PrjPrompts.h"
#include "base/vusys/vuText.h"

namespace {

// Every character 10 pixels wide: a 100-pixel line holds 10 characters.
int tenPerChar(std::u16string_view text) { return static_cast<int>(text.size()) * 10; }

TEST(MessageLines, BreakToTheWidthAtBlanksThenInsidePathsAndWords) {
    struct row { const char16_t* text; const char16_t* lines; const char* why; };
    const row rows[] = {
        {u"Delete it?", u"Delete it?", "fits: unchanged"},
        {u"", u"", "empty"},
        {u"Do you want to replace project Tour?", u"Do you\nwant to\nreplace\nproject\nTour?", "at blanks"},
        {u"Can not import /tmp/card/Bad.bwm", u"Can not\nimport\n/tmp/card/\nBad.bwm", "a path after its last fitting slash"},
        {u"abcdefghijklmnopqrstuvwxyz", u"abcdefghij\nklmnopqrst\nuvwxyz", "a long word without a slash"},
        {u"/abcdefghijkl", u"/abcdefghi\njkl", "a slash only at the start does not cut"},
        {u"Two  blanks\nkept line", u"Two blanks\nkept line", "blanks at a break dropped, breaks kept"},
        {u"Line one\n\nafter a gap", u"Line one\n\nafter a\ngap", "an empty line stays"},
    };
    // "/tmp/card/" is 10 characters, which is 100 pixels. It fits exactly, so a line as wide as
    // the limit is allowed.
    for (const row& r : rows) {
        // "Do you" is 60 pixels, and adding " want" would make 110, so the line breaks at the
        // blank.
        EXPECT_EQ(std::u16string(r.lines), HhBreakMessageLines(r.text, 100, tenPerChar))
            << r.why << ": " << vuUtf16ToUtf8(HhBreakMessageLines(r.text, 100, tenPerChar));
    }
}

// A text of more lines than the box may have keeps its first lines and ends in "...".
TEST(MessageLines, CutToTheScreensHeightWithAnEllipsisLine) {
    struct row { const char16_t* text; int maxLines; const char16_t* lines; const char* why; };
    const row rows[] = {
        {u"one two three", 3, u"one two\nthree", "fits"},
        {u"one two three four five", 3, u"one two\nthree four\nfive", "exactly the limit"},
        {u"one two three four five six seven", 3, u"one two\nthree four\n...", "one line too many"},
        {u"a\nb\nc\nd\ne", 2, u"a\n...", "breaks of its own count too"},
        {u"a\nb", 1, u"...", "one line: only the ellipsis"},
        {u"a\nb\nc", 0, u"a\nb\nc", "no limit"},
    };
    // With a limit of 3, a text that needs 4 lines keeps two lines and puts "..." on the third. A
    // limit of 0 means no limit.
    for (const row& r : rows) {
        EXPECT_EQ(std::u16string(r.lines), HhBreakMessageLines(r.text, 100, tenPerChar, r.maxLines))
            << r.why << ": " << vuUtf16ToUtf8(HhBreakMessageLines(r.text, 100, tenPerChar, r.maxLines));
    }
}

TEST(MessageLines, ACharacterWiderThanTheLineStillMovesOn) {
    // Each character is 10 pixels, wider than the 5-pixel line, yet each one still gets a line of
    // its own, so breaking always moves forward.
    EXPECT_EQ(u"a\nb\nc", HhBreakMessageLines(u"abc", 5, tenPerChar));
    // The blank at the break is dropped, not left on a line of its own.
    EXPECT_EQ(u"a\nb", HhBreakMessageLines(u"a b", 5, tenPerChar));
}

// The program's questions reach the box broken to the screen, with everything else as asked,
// and the answer comes back.
TEST(MessageLines, ScreenPromptsBreakTheTextAndPassTheRestOn) {
    PrjScriptedPrompts_C shown;
    shown.answers.push_back(PrjPrompts_V::answerYes);
    // The lines are 100 pixels wide, with at most 6 lines per message.
    HhScreenPrompts_C prompts(shown, 100, 6, tenPerChar);
    EXPECT_EQ(PrjPrompts_V::answerYes, prompts.AskYesNo(u"Are you sure you want to delete project Tour?"));
    prompts.ShowInfo(u"Can not import /tmp/card/Bad.bwm");
    ASSERT_EQ(2u, shown.log.size());
    EXPECT_EQ(u"Are you\nsure you\nwant to\ndelete\nproject\nTour?", shown.log[0].text.Str());
    EXPECT_EQ(PrjPrompts_V::buttonsYesNo, shown.log[0].buttons);
    // A yes/no question reaches the box with No as its default answer.
    EXPECT_EQ(PrjPrompts_V::answerNo, shown.log[0].defaultAnswer);
    EXPECT_EQ(u"Can not\nimport\n/tmp/card/\nBad.bwm", shown.log[1].text.Str());
    EXPECT_EQ(PrjPrompts_V::iconInformation, shown.log[1].icon);
    prompts.ShowInfo(u"Can not open project Tour: the database file is locked by another program.");
    // The text needs more than six lines, so the sixth line becomes "...".
    EXPECT_EQ(u"Can not\nopen\nproject\nTour: the\ndatabase\n...", shown.log[2].text.Str()) << "cut to six lines";
}

}  // namespace
