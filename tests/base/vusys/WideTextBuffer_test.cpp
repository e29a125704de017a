/*
 * Appends pieces to a WideTextBuffer and checks that capacity grows in steps of 8192 characters.
 * After each step, length and the terminated text must match a std::u16string built the same way.
 */
#include "base/vusys/WideTextBuffer.h"

#include <gtest/gtest.h>

#include <string>

TEST(WideTextBuffer, GrowsInStepsAndStaysTerminated) {
    struct step { size_t append; size_t capacity; const char* why; };
    // Lengths accumulate: 0, 8190, 8191, 16383, 36383. For 36383, length + 1 is 36384, and the
    // next multiple of 8192 above it is 40960.
    const step steps[] = {
        {0, 8192, "nothing appended: the first allocation"},
        {8190, 8192, "8190 characters and the terminator fit"},
        {1, 16384, "reaching capacity - 1 grows to the multiple above length + 1"},
        {8192, 24576, "16383 + 1 > 16384 - 1"},
        {20000, 40960, "a long text jumps several steps"},
    };
    WideTextBuffer buffer;
    std::u16string expected;
    char16_t fill = u'a';
    for (const step& s : steps) {
        SCOPED_TRACE(s.why);
        // Each step uses the next letter, so text copied to the wrong place would show in the
        // comparison.
        const std::u16string piece(s.append, fill++);
        buffer.Append(piece);
        expected += piece;
        EXPECT_EQ(s.capacity, buffer.GetCapacity());
        EXPECT_EQ(expected.size(), buffer.GetLength());
        EXPECT_EQ(expected, std::u16string(buffer.GetText()));
    }
}
