/*
 * Reads and writes the BOM-prefixed UTF-16LE format through a stdio stream in binary mode. Open
 * checks or writes the mark, and Write and ReadUnit move one unit at a time. Close flushes and
 * syncs a written file. A write error is kept in writeFailed_, so later writes stop and Close
 * reports false.
 */
#include "base/vuxml/Utf16File.h"

#include <sys/stat.h>
#include <unistd.h>

#include "base/vusys/vuFd.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"

namespace {

// Puts the low byte first, so 0xFEFF goes out as FF FE, the byte-order mark.
bool putUnit(std::FILE* f, char16_t unit) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(unit & 0xFF),
                                    static_cast<unsigned char>(unit >> 8)};
    return std::fwrite(bytes, 1, 2, f) == 2;
}

}  // namespace

bool Utf16File_C::Open(int mode, const char16_t* path) {
    if (open_ || !path || !*path) return false;
    const std::u16string_view pathView(path);
    if (mode == modeRead) {
        std::u16string ignored;  // the caller reports the file as unreadable
        std::FILE* f = vuOpenRegularFileStream(pathView, ignored);
        if (!f) return false;
        unsigned char bom[2];
        if (std::fread(bom, 1, 2, f) != 2 || bom[0] != 0xFF || bom[1] != 0xFE) {
            std::fclose(f);
            return false;
        }
        file_ = f;
    } else {
        // A fault injected for this path fails the open before any file is created or replaced.
        if (vuFileFaultInjected(vuFileOp_E::Open, pathView)) return false;
        std::FILE* f = std::fopen(vuNativePath(pathView).c_str(), "wb");
        if (!f) return false;
        file_ = f;
        // Every mode other than reading is stored as modeWrite, so Write accepts it.
        mode = modeWrite;
        writeFailed_ = !putUnit(f, 0xFEFF);
        path_ = pathView;
    }
    open_ = 1;
    mode_ = mode;
    return true;
}

int Utf16File_C::Write(const char16_t* units, int count) {
    if (!open_ || mode_ != modeWrite) return -1;
    // Only a non-empty write consults the fault seam.
    if (count > 0 && vuFileFaultInjected(vuFileOp_E::Write, path_)) writeFailed_ = true;
    int written = 0;
    // An LF puts two units on disk but counts once in written, so the result measures the caller's
    // text; for example, "a\nb" writes four units and returns 3.
    for (; written < count && !writeFailed_; ++written) {
        if (units[written] == u'\n' && !putUnit(file_, u'\r')) writeFailed_ = true;
        else if (!putUnit(file_, units[written])) writeFailed_ = true;
        if (writeFailed_) break;
    }
    return written;
}

int Utf16File_C::ReadUnit(char16_t* unit) {
    if (!open_ || mode_ != modeRead) return 0;
    unsigned char bytes[2];
    const size_t got = std::fread(bytes, 1, 2, file_);
    if (got == 2) {
        *unit = static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
        return 1;
    }
    // A single leftover byte is reported as -1 and is not turned into a unit.
    return got == 1 ? -1 : 0;
}

long long Utf16File_C::SizeBytes() const {
    struct stat st;
    if (!open_ || ::fstat(fileno(file_), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

bool Utf16File_C::Close() {
    if (!open_) return true;
    const bool wasWriting = mode_ == modeWrite;
    // A written file (a new project's header) reaches the disk before anyone moves its folder
    // into place, so that a crash never leaves a project with an empty header.
    if (wasWriting && (std::fflush(file_) != 0 || ::fsync(fileno(file_)) != 0)) writeFailed_ = true;
    bool ok = std::fclose(file_) == 0;
    if (wasWriting) ok = ok && !writeFailed_;
    file_ = nullptr;
    open_ = 0;
    mode_ = 0;
    writeFailed_ = false;
    path_.clear();
    return ok;
}
