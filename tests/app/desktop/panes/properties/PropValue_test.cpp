/*
 * Checks propCellSummary against a table: the result is the text up to the first CR or LF, at most
 * propCellChars UTF-16 units long, and it gets an ellipsis whenever anything was left out.
 */
#include "app/desktop/panes/properties/PropValue.h"

#include <gtest/gtest.h>

namespace {

TEST(PropCellSummary, ShowsTheFirstLineCutShort) {
    // This line is ten units over the limit, so the cut row drops exactly ten 'x' and adds the
    // ellipsis.
    const std::u16string longLine(propCellChars + 10, u'x');
    struct row {
        std::u16string text, shown;
        const char* why;
    } const rows[] = {
        {u"", u"", "empty"},
        {u"Harbour", u"Harbour", "one short line stays whole"},
        {u"Soup\r\nBread", u"Soup\u2026", "stored line ends"},
        {u"Soup\nBread", u"Soup\u2026", "edited line ends"},
        {u"Soup\rBread", u"Soup\u2026", "a lone CR ends a line too"},
        {u"\r\nBread", u"\u2026", "an empty first line"},
        {longLine, std::u16string(propCellChars, u'x') + u"\u2026", "a long line is cut"},
        {std::u16string(propCellChars, u'x'), std::u16string(propCellChars, u'x'), "exactly the limit: nothing left out"},
        {std::u16string(propCellChars - 1, u'x') + u"\U0001F600", std::u16string(propCellChars - 1, u'x') + u"\u2026",
         "a surrogate pair at the cut is not halved"},
    };
    // In the surrogate row, propCellChars - 1 'x' plus the two-unit emoji makes propCellChars + 1
    // units. A cut at the limit would split the pair, so the whole emoji goes and the ellipsis
    // follows the 'x' run.
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(r.shown, propCellSummary(r.text));
    }
}

}  // namespace
