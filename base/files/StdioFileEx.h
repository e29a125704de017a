// CStdioFileEx: a text file that is written either as UTF-16LE with a byte-order mark or as
// 8-bit text (UTF-8), and read back in both forms.
//
// File forms:
//   UTF-16   bytes FF FE (the mark U+FEFF), then UTF-16LE code units exactly as written: no
//            terminator, no line-end translation. Recognised on reading by the first two bytes.
//   8-bit    UTF-8 bytes without terminator and without a mark.
// Reading ends a line at LF, CR LF or a lone CR; the line end is not part of the line.
//
// Errors: nothing throws. Open returns false and every other call returns false on failure;
// GetErrorText() names the file and the reason. Each call starts by clearing it, so it is
// empty after a success and after ReadString's end of the file (vuError.h).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "base/vusys/vuWString.h"

class CStdioFileEx {
public:
    // Open flags, with the values the Windows programs used (callers write 0x21001).
    enum openFlags_E : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,        // create, emptying an existing file unless modeNoTruncate
        modeNoTruncate = 0x2000,
        typeText = 0x4000,          // Linux makes no difference between text and binary
        typeBinary = 0x8000,
        modeWriteUnicode = 0x20000, // WriteString writes UTF-16 with the mark
    };

    CStdioFileEx() = default;
    virtual ~CStdioFileEx();
    CStdioFileEx(const CStdioFileEx&) = delete;
    CStdioFileEx& operator=(const CStdioFileEx&) = delete;

    // Opens path. Reading (neither modeCreate nor modeWrite, and not typeBinary) looks at the
    // first two bytes: FF FE makes the file UTF-16. A file already open is closed first.
    bool Open(std::u16string_view path, unsigned flags);
    // Hands the buffered bytes to the system; false when they could not be written.
    bool Flush();
    // Flushes and closes; false when the last buffered bytes could not be written.
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }
    bool IsFileUnicode() const { return isUnicode_; }
    unsigned GetOpenFlags() const { return flags_; }
    const std::u16string& GetErrorText() const { return error_; }

    // modeWriteUnicode: at position 0 the mark first, then the code units as they are.
    // Otherwise the text as UTF-8.
    bool WriteString(std::u16string_view text);
    // The next line without its line end; false at the end of the file. An 8-bit line is
    // read in pieces of at most 4095 bytes (never cutting a UTF-8 sequence); a line that
    // converts to nothing empties line.
    bool ReadString(vuWString_C& line);

private:
    bool fail(const char* what);
    bool readUtf16(vuWString_C& line);
    bool readUtf8(vuWString_C& line);

    struct fileClose {
        void operator()(FILE* f) const noexcept { std::fclose(f); }
    };
    std::unique_ptr<FILE, fileClose> file_;
    vuWString_C path_;
    std::u16string error_;    // the last failure's text; empty after a success
    unsigned flags_ = 0;      // as given to Open
    bool isUnicode_ = false;  // the file began with FF FE when it was opened for reading
};
