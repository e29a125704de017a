/*
 * Opens files, closes them and creates folders for UTF-16 paths. A mode that writes goes through
 * the fault seam and then plain fopen. A read-only mode opens the descriptor through
 * vuOpenRegularFile and wraps it with fdopen in the same mode.
 */
#include "base/vusys/vuFile.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/vusys/vuFd.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"

FILE* vuFileOpen(const char16_t* path, const char16_t* mode) {
    if (!path || !*path || !mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    const std::u16string_view m(mode);
    // Any of w, a or + counts as writing, so "r+" also takes the fopen path and asks the seam.
    const bool writes = m.find_first_of(u"wa+") != std::u16string_view::npos;
    if (writes && vuFileFaultInjected(vuFileOp_E::Open, path)) return nullptr;
    if (!writes) {
        // Reading: a pipe or device is refused rather than waited on (vuOpenRegularFile).
        std::u16string why;
        vuFd_C fd = vuOpenRegularFile(path, why);
        if (!fd.IsOpen()) return nullptr;
        std::FILE* f = ::fdopen(fd.Get(), vuUtf16ToUtf8(m).c_str());
        // The descriptor is released only when the stream owns it. Otherwise vuFd_C closes it on
        // return.
        if (f) fd.Release();
        return f;
    }
    return std::fopen(vuNativePath(path).c_str(), vuUtf16ToUtf8(m).c_str());
}

int vuFileClose(FILE* file) { return file ? std::fclose(file) : 0; }

bool vuCreateFolder(const char16_t* path) {
    if (!path || !*path) {
        errno = EINVAL;
        return false;
    }
    if (vuFileFaultInjected(vuFileOp_E::MakeFolder, path)) return false;
    // The 0777 mode is reduced by the process umask. An existing folder makes mkdir fail with
    // EEXIST.
    return ::mkdir(vuNativePath(path).c_str(), 0777) == 0;
}
