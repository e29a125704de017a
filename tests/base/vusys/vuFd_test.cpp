// Opening a file to read it: only a regular file is opened, and a named pipe is refused at once
// (a plain open of a pipe waits for a writer for good, which hung the programs).
#include "base/vusys/vuFd.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/vusys/vuFile.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "tests/support/testFolder.h"

namespace {

TEST(vuOpenRegularFile, OpensRegularFilesAndRefusesEveryOtherKindWithoutWaiting) {
    testFolder_C dir("vufd");
    dir.WriteBytes("plain", "abc");
    ASSERT_EQ(0, ::mkfifo(dir.Native("pipe").c_str(), 0600));
    ASSERT_EQ(0, ::mkdir(dir.Native("folder").c_str(), 0700));
    ASSERT_EQ(0, ::symlink("plain", dir.Native("link").c_str()));
    ASSERT_EQ(0, ::symlink("pipe", dir.Native("link-to-pipe").c_str()));
    struct row {
        std::string path;
        bool followLinks;
        bool opens;
        int err;  // errno when refused
        const char* why;
    };
    const row rows[] = {
        {dir.Native("plain"), true, true, 0, "a regular file"},
        {dir.Native("link"), true, true, 0, "a link to one, followed"},
        {dir.Native("link"), false, false, ELOOP, "a link, where links are not followed"},
        {dir.Native("pipe"), true, false, EINVAL, "a named pipe without a writer"},
        {dir.Native("link-to-pipe"), true, false, EINVAL, "a link to a pipe"},
        {dir.Native("folder"), true, false, EINVAL, "a folder"},
        {"/dev/null", true, false, EINVAL, "a device"},
        {dir.Native("missing"), true, false, ENOENT, "nothing"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        std::u16string why;
        errno = 0;
        const vuFd_C fd = vuOpenRegularFile(vuUtf8ToUtf16(r.path), why, r.followLinks);
        EXPECT_EQ(r.opens, fd.IsOpen());
        if (r.opens) {
            char buf[4] = {};
            EXPECT_EQ(3, ::read(fd.Get(), buf, sizeof buf)) << "a blocking descriptor that reads the file";
            EXPECT_EQ("abc", std::string(buf, 3));
            continue;
        }
        EXPECT_EQ(r.err, errno);
        EXPECT_FALSE(why.empty());
        // The stdio form and the system library's read opens refuse it the same way.
        std::u16string streamWhy;
        EXPECT_EQ(nullptr, vuOpenRegularFileStream(vuUtf8ToUtf16(r.path), streamWhy, r.followLinks));
        EXPECT_EQ(why, streamWhy);
        if (r.followLinks) {
            EXPECT_EQ(nullptr, vuFileOpen(vuUtf8ToUtf16(r.path).c_str(), u"rb"));
        }
    }
    std::u16string why;
    std::FILE* f = vuOpenRegularFileStream(dir.File("link"), why);
    ASSERT_NE(nullptr, f);
    char buf[4] = {};
    EXPECT_EQ(3u, std::fread(buf, 1, sizeof buf, f));
    std::fclose(f);
}

}  // namespace
