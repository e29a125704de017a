/*
 * Checks that poiTextToStored turns LF and lone CR into CR LF without doubling existing pairs,
 * that poiTextToEdited turns them back into LF, and that a round trip is stable.
 */
#include "app/common/logic/FieldValueText.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldValueText, MultiLineTextRoundTripsWithCrLf) {
    EXPECT_EQ(u"a\r\nb\r\n", poiTextToStored(u"a\nb\n"));
    EXPECT_EQ(u"a\r\nb", poiTextToStored(u"a\r\nb")) << "already CR LF: not doubled";
    EXPECT_EQ(u"a\r\nb", poiTextToStored(u"a\rb")) << "a lone CR is a line end";
    EXPECT_EQ(u"a\nb\n", poiTextToEdited(u"a\r\nb\r\n"));
    EXPECT_EQ(poiTextToStored(u"x\ny"), poiTextToStored(poiTextToEdited(poiTextToStored(u"x\ny"))));
}

}  // namespace
