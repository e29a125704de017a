#include "base/vusys/vuFd.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/vusys/vuPath.h"

#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

std::u16string vuErrnoText(int err) { return vuUtf8ToUtf16(std::strerror(err)); }

std::u16string vuCannotText(std::string_view operation, std::u16string_view path, int err) {
    return vuFormat(u"Cannot %s \"%s\": %s.", std::string(operation), path, vuErrnoText(err));
}

vuFd_C vuOpenRegularFile(std::u16string_view path, std::u16string& why, bool followLinks) {
    const auto fail = [&why](vuFd_C& fd, int err, std::u16string text) {
        fd.Reset();
        errno = err;  // after the close, which may set it
        why = std::move(text);
        return vuFd_C();
    };
    vuFd_C fd;
    const std::string native = vuNativePath(path);
    if (native.empty() || native.find('\0') != std::string::npos) return fail(fd, ENOENT, vuErrnoText(ENOENT));
    // O_NONBLOCK: opening a pipe returns at once (a FIFO without a writer would hold the open
    // for good); the kind of file is then looked at through the descriptor itself, so nothing
    // can be swapped in between.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    fd.Reset(::open(native.c_str(), flags));
    struct stat st {};
    if (!fd.IsOpen() || ::fstat(fd.Get(), &st) != 0) return fail(fd, errno, vuErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return fail(fd, EINVAL, u"not a regular file");
    const int now = ::fcntl(fd.Get(), F_GETFL);
    if (now < 0 || ::fcntl(fd.Get(), F_SETFL, now & ~O_NONBLOCK) != 0) return fail(fd, errno, vuErrnoText(errno));
    return fd;
}

std::FILE* vuOpenRegularFileStream(std::u16string_view path, std::u16string& why, bool followLinks) {
    vuFd_C fd = vuOpenRegularFile(path, why, followLinks);
    if (!fd.IsOpen()) return nullptr;
    std::FILE* f = ::fdopen(fd.Get(), "rb");
    if (!f) {
        const int err = errno;
        fd.Reset();
        errno = err;
        why = vuErrnoText(err);
        return nullptr;
    }
    fd.Release();  // the stream owns it now
    return f;
}
