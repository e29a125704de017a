/*
 * Tests HhCompareNames, the three-way comparison used to order names. Letters compare without case
 * and with accented letters counted as their base letter. Among otherwise equal names, an
 * unaccented letter comes before an accented one, and after that lower case comes before upper
 * case. A blank sorts before other symbols, symbols before digits, digits before letters, and
 * letters before other scripts. The second test checks that the order is strict and total.
 */
#include "app/handheld/ui/NameOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/vusys/vuText.h"

namespace {

// One row says "before" must sort strictly before "after".
struct orderCase {
    std::u16string before, after;
    const char* why;
};

// Each row: "before" sorts strictly before "after", and the reverse holds too.
const orderCase orderCases[] = {
    {u"apple", u"Banana", "letters without case: a before B"},
    {u"Apple", u"banana", "letters without case: A before b"},
    {u"abc", u"Abc", "case decides only between otherwise equal names: lower first"},
    {u"abC", u"aBc", "the first case difference decides"},
    {u"Harbour", u"harbour walk", "a name that begins another comes first"},
    {u"cafe", u"café", "no accent before the accent"},
    {u"café", u"cafes", "an accented letter counts as its base letter first"},
    {u"è", u"é", "accents among themselves by code unit"},
    {u"Zürich", u"zz", "ü sorts as u"},
    {u"Straße", u"Strasze", "ß sorts as s"},
    {u"1 Bridge", u"Bridge", "digits before letters"},
    {u"#3", u"3", "symbols before digits"},
    {u" x", u"_x", "blank before other symbols"},
    {u"_x", u"a", "symbols before letters although '_' follows 'Z' in code units"},
    {u"z", u"\u03b1", "letters before other scripts"},
    {u"\u03b1", u"\u0430", "other scripts by code unit: Greek before Cyrillic"},
    {u"", u"a", "the empty name first"},
    {u"POI 10", u"POI 9", "digits one by one, as text"},
};

TEST(NameOrder, SortOrderTable) {
    for (const orderCase& c : orderCases) {
        SCOPED_TRACE(c.why);
        EXPECT_LT(HhCompareNames(c.before, c.after), 0) << vuUtf16ToUtf8(c.before) << " < " << vuUtf16ToUtf8(c.after);
        // The reversed comparison must give the opposite sign, so the order is antisymmetric.
        EXPECT_GT(HhCompareNames(c.after, c.before), 0);
    }
}

// A strict total order: only equal names compare equal, and sorting any shuffle gives one order.
TEST(NameOrder, OnlyEqualNamesTieAndEveryShuffleSortsAlike) {
    std::vector<std::u16string> names = {u"b", u"B", u"á", u"Á", u"a", u"A", u"a b", u"ab", u"1", u"!", u""};
    for (const auto& a : names)
        for (const auto& b : names) EXPECT_EQ(a == b, HhCompareNames(a, b) == 0) << vuUtf16ToUtf8(a) << " / " << vuUtf16ToUtf8(b);
    const auto less = [](const std::u16string& a, const std::u16string& b) { return HhCompareNames(a, b) < 0; };
    std::vector<std::u16string> sorted = names;
    std::sort(sorted.begin(), sorted.end(), less);
    // The reversed input is sorted again to show the result does not depend on the starting order.
    std::reverse(names.begin(), names.end());
    std::sort(names.begin(), names.end(), less);
    EXPECT_EQ(sorted, names);
    // "A" comes before "á", so the accent is weighed before case. "a b" comes before "ab" because
    // a blank sorts before letters.
    EXPECT_EQ((std::vector<std::u16string>{u"", u"!", u"1", u"a", u"A", u"á", u"Á", u"a b", u"ab", u"b", u"B"}), sorted);
}

}  // namespace
