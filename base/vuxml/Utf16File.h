// A minimal UTF-16 file: the byte-order mark FF FE, then UTF-16LE units.
//
//   offset  size  field   meaning                          reading refuses the file when
//   0       2     BOM     FF FE                            anything else, or shorter
//   2       2n    units   UTF-16LE code units              (the XML layer judges them)
//
// Writing puts a CR unit before every LF unit, so texts built with "\n" get CR LF line ends.
// Files are read and written in binary; nothing is translated on the way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class Utf16File_C {
public:
    enum : int { modeRead = 1, modeWrite = 2 };

    Utf16File_C() = default;
    ~Utf16File_C() { Close(); }
    Utf16File_C(const Utf16File_C&) = delete;
    Utf16File_C& operator=(const Utf16File_C&) = delete;

    // Mode 1 opens for reading and requires the first two bytes to be FF FE (the file is closed
    // otherwise); any other mode creates or replaces the file and writes FF FE. False when the
    // object is already open or the file cannot be opened.
    bool Open(int mode, const char16_t* path);
    // Writes count units (CR before each LF); returns the units of the text written, or -1 when
    // the object is not open for writing. A write error ends the writing early.
    int Write(const char16_t* units, int count);
    // Reads one unit: 1 when read, 0 at the end of the file, -1 when only a single byte was left.
    int ReadUnit(char16_t* unit);
    // Size of the whole file in bytes, byte-order mark included; -1 when not open.
    long long SizeBytes() const;
    // Closes the stream when open; a written file is flushed to the disk first. False when a
    // written file could not be completed.
    bool Close();
    bool IsOpen() const { return open_ != 0; }

private:
    uint8_t open_ = 0;
    int mode_ = 0;             // modeRead or modeWrite while open
    bool writeFailed_ = false;
    std::FILE* file_ = nullptr;
    std::u16string path_;      // of a file open for writing, for the fault seam
};
