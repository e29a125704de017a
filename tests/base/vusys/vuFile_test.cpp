/*
 * Tests that file writes and folder creation pass through the fault seam, and the null and
 * zero-size edges of the memory helpers. While a vuScopedFileFault_C is alive, its callback makes
 * write-side calls fail; here it always answers true. Once its scope ends, the same calls succeed
 * again.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/vusys/vuFile.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuMemory.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "tests/support/testFolder.h"

TEST(vuFile, WritesGoThroughTheFaultSeam) {
    testFolder_C scratch("vufile");
    const std::u16string folder = vuUtf8ToUtf16(scratch.Native());
    const std::u16string file = folder + u"/a.txt";
    {
        vuScopedFileFault_C fault([](vuFileOp_E, std::u16string_view) { return true; });
        // errno is cleared first so that the EIO checked below can only come from this refused
        // open, not from an earlier call.
        errno = 0;
        EXPECT_EQ(nullptr, vuFileOpen(file.c_str(), u"w"));
        EXPECT_EQ(EIO, errno);
        EXPECT_FALSE(vuCreateFolder((folder + u"/sub").c_str()));
        EXPECT_FALSE(vuFileExists(file));
        EXPECT_FALSE(vuFolderExists(folder + u"/sub"));
    }
    FILE* f = vuFileOpen(file.c_str(), u"w");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(0, vuFileClose(f));
    {
        vuScopedFileFault_C fault([](vuFileOp_E, std::u16string_view) { return true; });
        f = vuFileOpen(file.c_str(), u"rb");
        EXPECT_NE(nullptr, f) << "reading is never refused by the seam";
        vuFileClose(f);
    }
    EXPECT_EQ(nullptr, vuFileOpen(nullptr, u"r"));
    EXPECT_EQ(0, vuFileClose(nullptr));
}

TEST(vuMemory, NullAndZeroSizes) {
    EXPECT_EQ(nullptr, vuAlloc(0, true));
    auto* p = static_cast<unsigned char*>(vuAlloc(64, true));
    ASSERT_NE(nullptr, p);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(0, p[i]);
    vuMemSet(p, 7, 4);
    vuMemCpy(p + 2, p, 4);  // overlapping copy keeps the source bytes
    // Bytes 0 to 3 are set to 7 and then 4 bytes are copied from offset 0 to offset 2. That makes
    // bytes 2 to 5 equal to 7 while byte 6 keeps its 0.
    EXPECT_EQ(7, p[5]);
    EXPECT_EQ(0, p[6]);
    // Null destinations and sources must be ignored as no-ops; a crash here fails the whole test.
    vuMemSet(nullptr, 1, 4);
    vuMemCpy(nullptr, p, 4);
    vuMemCpy(p, nullptr, 4);
    vuFree(p);
    vuFree(nullptr);
}
