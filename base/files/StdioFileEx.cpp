/*
 * Wraps a stdio stream opened from a raw descriptor and turns every failure into error_ text
 * through fail, which must run while errno still holds the reason. Open decides once, from an FF
 * FE mark, whether reading is UTF-16. ReadString then hands off to readUtf16, which reads code
 * units low byte first, or to readUtf8, which reads bytes in bounded pieces and converts them.
 * WriteString takes its form from modeWriteUnicode in the flags given to Open.
 */
#include "base/files/StdioFileEx.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/vusys/vuFd.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"

namespace {

constexpr size_t maxLineBytes = 4095;  // one 8-bit read, as the Windows programs did

// Bytes at the end of text that start a UTF-8 sequence the text does not finish.
size_t unfinishedUtf8Tail(const std::string& text) {
    // Walks back at most 4 bytes to the last lead byte and returns that sequence's byte count when
    // the text does not finish it: a text ending E2 82 reaches E2 with back 2 and need 3, giving
    // 2. A text ending in a whole sequence, or only in continuation bytes, gives 0.
    size_t back = 0;
    while (back < text.size() && back < 4) {
        const unsigned char c = static_cast<unsigned char>(text[text.size() - 1 - back]);
        ++back;
        if ((c & 0xC0) != 0x80) {  // a lead byte (or ASCII): how long should its sequence be?
            const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            return need > back ? back : 0;
        }
    }
    return 0;
}

}  // namespace

CStdioFileEx::~CStdioFileEx() { Close(); }

bool CStdioFileEx::fail(const char* what) {
    error_ = vuCannotText(what, path_.Str(), errno);
    return false;
}

bool CStdioFileEx::Open(std::u16string_view path, unsigned flags) {
    Close();
    error_.clear();
    path_ = path;
    flags_ = flags;
    isUnicode_ = false;
    const std::string native = vuNativePath(path);
    // An empty path, or one with an embedded NUL byte, could not reach open() intact, so it fails
    // as not found.
    if (native.empty() || native.find('\0') != std::string::npos) {
        errno = ENOENT;
        return fail("open");
    }
    const unsigned access = flags & 3;
    const bool writes = access != modeRead || (flags & modeCreate);
    int oflags = O_CLOEXEC | (access == modeWrite ? O_WRONLY : access == modeReadWrite ? O_RDWR : O_RDONLY);
    if (flags & modeCreate) oflags |= O_CREAT | ((flags & modeNoTruncate) ? 0 : O_TRUNC);
    if (writes && vuFileFaultInjected(vuFileOp_E::Open, path)) return fail("open");
    const int fd = ::open(native.c_str(), oflags, 0666);
    if (fd < 0) return fail("open");
    const char* mode = access == modeWrite ? "w" : access == modeReadWrite ? "r+" : "r";
    file_.reset(::fdopen(fd, mode));
    if (!file_) {
        // fail runs before close so that close cannot change errno before the text is built.
        const bool r = fail("open");
        ::close(fd);
        return r;
    }
    // The mark is looked for only without create, write or binary; rewind puts the stream back at
    // byte 0 so readUtf16 sees position 0 and skips the mark.
    if (!(flags & (modeCreate | modeWrite | typeBinary))) {
        unsigned char mark[2] = {0, 0};
        if (std::fread(mark, 1, 2, file_.get()) == 2 && mark[0] == 0xFF && mark[1] == 0xFE) isUnicode_ = true;
        std::rewind(file_.get());
    }
    return true;
}

bool CStdioFileEx::Close() {
    error_.clear();
    if (!file_) return true;
    // Released before fclose so the unique_ptr cannot close the stream a second time; a failed
    // fclose means buffered bytes were lost, hence "write".
    FILE* f = file_.release();
    if (std::fclose(f) != 0) return fail("write");
    return true;
}

bool CStdioFileEx::Flush() {
    error_.clear();
    if (!file_) {
        errno = EBADF;
        return fail("flush");
    }
    return std::fflush(file_.get()) == 0 || fail("flush");
}

bool CStdioFileEx::WriteString(std::u16string_view text) {
    error_.clear();
    if (!file_) {
        errno = EBADF;
        return fail("write");
    }
    if (vuFileFaultInjected(vuFileOp_E::Write, path_.Str())) return fail("write");
    std::string bytes;
    if (flags_ & modeWriteUnicode) {
        // Position 0 gets the mark, also when an existing file opened without truncating is
        // written from its start; each code unit is then written low byte first.
        if (std::ftell(file_.get()) == 0) bytes = "\xFF\xFE";
        bytes.reserve(bytes.size() + text.size() * 2);
        for (char16_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
    } else {
        bytes = vuUtf16ToUtf8(text);
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        return fail("write");
    return true;
}

bool CStdioFileEx::ReadString(vuWString_C& line) {
    error_.clear();
    if (!file_) {
        errno = EBADF;
        return fail("read");
    }
    if (isUnicode_ ? readUtf16(line) : readUtf8(line)) return true;
    // The end of the file is no failure; a read the system refused is.
    if (std::ferror(file_.get())) fail("read");
    return false;
}

bool CStdioFileEx::readUtf16(vuWString_C& line) {
    FILE* f = file_.get();
    if (std::ftell(f) == 0 && std::fseek(f, 2, SEEK_SET) != 0) return false;
    std::u16string text;
    bool any = false;
    for (;;) {
        const int lo = std::getc(f);
        const int hi = lo == EOF ? EOF : std::getc(f);
        if (hi == EOF) break;  // the end, or a lone last byte that is no character
        any = true;
        const char16_t c = static_cast<char16_t>(lo | (hi << 8));
        if (c == u'\n') break;
        if (c == u'\r') {
            const int lo2 = std::getc(f);
            const int hi2 = lo2 == EOF ? EOF : std::getc(f);
            // A CR followed by a whole code unit other than LF puts that unit back to start the
            // next line; CR LF is consumed as one line end.
            if (hi2 != EOF && !(lo2 == '\n' && hi2 == 0)) std::fseek(f, -2, SEEK_CUR);
            break;
        }
        text += c;
    }
    // any is set by the first whole code unit, so an empty line still returns true with line
    // empty; only the end of the file gives false.
    if (!any) return false;
    line = text;
    return true;
}

bool CStdioFileEx::readUtf8(vuWString_C& line) {
    FILE* f = file_.get();
    std::string bytes;
    bool ended = false, any = false;
    while (bytes.size() < maxLineBytes) {
        const int c = std::getc(f);
        if (c == EOF) break;
        any = true;
        if (c == '\n') {
            ended = true;
            break;
        }
        if (c == '\r') {
            const int next = std::getc(f);
            if (next != '\n' && next != EOF) std::ungetc(next, f);
            ended = true;
            break;
        }
        bytes += static_cast<char>(c);
    }
    if (!any) return false;
    if (!ended) {
        // A piece cut at the byte limit: leave an unfinished character for the next read.
        const size_t tail = unfinishedUtf8Tail(bytes);
        // The tail is left for the next read only when bytes remain before it and the seek back
        // succeeds; otherwise the piece is converted as it is.
        if (tail > 0 && tail < bytes.size() && std::fseek(f, -static_cast<long>(tail), SEEK_CUR) == 0)
            bytes.resize(bytes.size() - tail);
    }
    line = vuUtf8ToUtf16(bytes);
    return true;
}
