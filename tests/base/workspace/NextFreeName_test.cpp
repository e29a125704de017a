/*
 * Tests NextFreeName as its callers use it for imported projects, map titles and attached files.
 * It returns the title with the extension if that is free. Otherwise it returns the title with the
 * lowest free number from first to last placed before the extension. If every number is taken it
 * returns an empty string. Occupancy is given by the exists callback, here a set of taken names.
 */
#include "base/files/NextFreeName.h"

#include <gtest/gtest.h>

#include <set>

#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/workspace/ProjectArchive.h"

namespace {

std::u16string numbered(std::u16string_view title, int n, std::u16string_view ext = {}) {
    // For example, "notes", 3 and ".txt" give "notes3.txt".
    return std::u16string(title) + vuUtf8ToUtf16(std::to_string(n)) + std::u16string(ext);
}

// Each family as its caller uses it: the title first, then every number of the range, then
// nothing (the caller's error).
TEST(NextFreeName, TitleThenEachNumberOfTheRangeThenNone) {
    struct family {
        std::u16string title, ext;
        int first, last;
        const char* why;
    };
    for (const family& f : {family{u"Tour", u"", firstImportNumber, lastImportNumber, "imported project: 2 to 1001"},
                            family{u"Harbour", u"", 1, PrjWorkspaceMgr_C::lastMapNumber, "map title: 1 to 3000"},
                            family{u"notes", u".txt", 1, PrjWorkspaceMgr_C::lastAttachNumber,
                                   "attached file: number before the extension"}}) {
        SCOPED_TRACE(f.why);
        std::set<std::u16string> taken;
        const auto exists = [&](std::u16string_view n) { return taken.count(std::u16string(n)) > 0; };
        const auto next = [&] { return NextFreeName(f.title, f.first, f.last, exists, f.ext); };
        EXPECT_EQ(f.title + f.ext, next());
        taken.insert(f.title + f.ext);
        EXPECT_EQ(numbered(f.title, f.first, f.ext), next());
        // Takes every number from first up to last minus one, so only the last number stays free.
        for (int n = f.first; n < f.last; ++n) taken.insert(numbered(f.title, n, f.ext));
        EXPECT_EQ(numbered(f.title, f.last, f.ext), next()) << "the last number is still tried";
        taken.insert(numbered(f.title, f.last, f.ext));
        EXPECT_EQ(u"", next()) << "nothing past the last number";
        // Freeing the second number after all are taken shows that the search restarts from first
        // rather than continuing past last.
        taken.erase(numbered(f.title, f.first + 1, f.ext));
        EXPECT_EQ(numbered(f.title, f.first + 1, f.ext), next()) << "a gap is taken first";
    }
}

}  // namespace
