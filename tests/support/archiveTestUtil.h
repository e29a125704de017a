// Helpers of the archive tests: archives built byte by byte in the test (hostile ones included),
// so that no fixture file has to be trusted. Scratch folders come from testFolder.h.
#pragma once

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/vusys/vuText.h"
#include "tests/support/testFolder.h"

namespace archiveTest {

namespace fs = std::filesystem;

inline void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every path below root, relative, sorted; folders end with "/". Links are listed, not followed.
inline std::vector<std::string> tree(const std::string& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = it->path().lexically_relative(root).string();
        if (it->is_directory() && !it->is_symlink()) rel += "/";
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct rawZipEntry_S {
    std::string name;           // bytes as stored; a "\x01NUL" marker is patched to a NUL later
    std::string data;           // file data; ignored for folders
    uLong versionMadeBy = 20;   // high byte: host (3 = Unix)
    uLong externalAttr = 0;     // with a Unix host, the mode in the high 16 bits
    uLong dosDate = 0x58A16000; // 2024-05-01 12:00:00
    int method = Z_DEFLATED;
};

// Writes a ZIP with minizip, names exactly as given (no checks: this is the hostile side).
inline void writeRawZip(const std::string& path, const std::vector<rawZipEntry_S>& entries) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (const rawZipEntry_S& e : entries) {
        zip_fileinfo info{};
        info.dosDate = e.dosDate;
        info.external_fa = e.externalAttr;
        zipOpenNewFileInZip4_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.method,
                                e.method ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                nullptr, 0, e.versionMadeBy, 0x800, 0);
        if (!e.data.empty()) zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
}

// Replaces every occurrence of from by to (same length) in the file's bytes.
inline void patchBytes(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = readFile(path);
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct packedEntry_S {
    std::u16string path;
    std::string data;         // file data, placed after the table
    bool isFolder = false;
    int64_t position = -1;    // -1: where the builder puts the data; else stored as given
    int64_t size = -1;        // -1: data.size(); else stored as given
    bool terminate = true;    // false: the path field is filled to its end without a zero
};

inline void put32(std::string& bytes, size_t at, int64_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Builds a packed archive; count overrides the stored entry count when >= 0.
inline std::string packedBytes(const std::vector<packedEntry_S>& entries, int64_t count = -1) {
    std::string bytes(520 + 780 * entries.size(), '\0');
    put32(bytes, 512, count >= 0 ? count : static_cast<int64_t>(entries.size()));
    put32(bytes, 516, 0x01AD8C12);
    for (size_t i = 0; i < entries.size(); ++i) {
        const packedEntry_S& e = entries[i];
        const size_t at = 520 + 780 * i;
        put32(bytes, at, e.position >= 0 ? e.position : static_cast<int64_t>(bytes.size()));
        put32(bytes, at + 4, e.size >= 0 ? e.size : static_cast<int64_t>(e.data.size()));
        std::u16string path = e.path;
        if (!e.terminate) path.resize(384, u'x');
        for (size_t c = 0; c < path.size() && c < 384; ++c) {
            bytes[at + 8 + 2 * c] = static_cast<char>(path[c] & 0xFF);
            bytes[at + 9 + 2 * c] = static_cast<char>(path[c] >> 8);
        }
        bytes[at + 776] = e.isFolder ? 1 : 0;
        if (!e.isFolder && e.position < 0) bytes += e.data;
    }
    return bytes;
}

// The entries of a ZIP as stored: name bytes, flag, method, version made by, attributes, time.
struct storedEntry_S {
    std::string name;
    uLong flag, method, versionMadeBy, externalAttr, dosDate;
    uint64_t size;
};

inline std::vector<storedEntry_S> storedEntries(const std::string& path) {
    std::vector<storedEntry_S> out;
    unzFile uf = unzOpen64(path.c_str());
    if (!uf) return out;
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        unz_file_info64 info{};
        char name[4096];
        unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        out.push_back({std::string(name, info.size_filename), info.flag, info.compression_method, info.version,
                       info.external_fa, info.dosDate, info.uncompressed_size});
    }
    unzClose(uf);
    return out;
}

// --- the hostile-archive tables: every import (desktop and handheld) runs them ---------------

constexpr uLong unixHost = (3u << 8) | 20u;

// A small project's entries, in the order an export writes them.
inline std::vector<rawZipEntry_S> projectEntries() {
    return {{"bwuser.bwx", "<header/>"},
            {"bwuser.poi", std::string(3000, 'p')},
            {"icon/", ""},
            {"icon/a.png", "png"}};
}

// One hostile ZIP entry; the whole archive must be refused (error "RefusedEntry").
struct hostileZipCase_S {
    rawZipEntry_S entry;
    const char* why;
};

inline std::vector<hostileZipCase_S> hostileZipCases() {
    return {
        {{"../x", "escaped"}, "parent of the target"},
        {{"/abs", "escaped"}, "absolute"},
        {{"a/../../x", "escaped"}, "climbs out from a sub-folder"},
        {{"..\\x", "escaped"}, "climbs out with a Windows separator"},
        {{"C:\\x", "escaped"}, "drive and root"},
        {{"C:x", "escaped"}, "drive-relative"},
        {{"a\\..\\..\\x", "escaped"}, "climbs out with Windows separators"},
        {{"", "nameless"}, "empty name"},
        {{"./a", "dot"}, "current-folder part"},
        {{"a\x01" "b", "control"}, "control character"},
        {{"Q@Q", "nul"}, "NUL inside the stored name (patched in)"},
        {{"lnk", "../../outside", unixHost, 0120777u << 16}, "symbolic link entry"},
        {{"fifo", "", unixHost, 0010644u << 16}, "special file (named pipe)"},
        {{"icon", "a file where the folder icon/ follows"}, "file and folder of one name"},
        {{"bwuser.poi/x", "inside a file"}, "a folder path through an earlier file"},
    };
}

// The project's entries with the hostile one after those a naive extractor would have written.
inline void writeHostileZip(const std::string& path, const hostileZipCase_S& h) {
    std::vector<rawZipEntry_S> entries = projectEntries();
    entries.insert(entries.begin() + 2, h.entry);
    writeRawZip(path, entries);
    if (h.entry.name == "Q@Q") patchBytes(path, "Q@Q", std::string("a\0b", 3));
}

// Files that are no usable archive, with the extractor's error name.
struct badArchive_S {
    std::string file;      // relative to the scratch folder
    const char* expected;  // "Open", "NotArchive", "NotProject" or "Damaged"
    const char* why;
};

// Writes the bad archives into the scratch folder (a named pipe and a folder among them).
inline std::vector<badArchive_S> writeBadArchives(const testFolder_C& s) {
    writeRawZip(s.Native("good.zip"), projectEntries());
    const std::string good = readFile(s.Native("good.zip"));
    writeFile(s.Native("empty.bwm"), "");
    std::string noise(4096, '\0');
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    writeFile(s.Native("random.bwm"), noise);
    writeFile(s.Native("truncated.bwm"), good.substr(0, good.size() / 2));
    writeFile(s.Native("tour.bwm.bwm"), "PK\x03\x04 only a local header signature");
    writeRawZip(s.Native("noproject.bwm"), {{"readme.txt", "hello"}});
    writeRawZip(s.Native("topfolder.bwm"), {{"Tour/", ""}, {"Tour/bwuser.bwx", "h"}, {"Tour/bwuser.poi", "d"}});
    writeRawZip(s.Native("crc.bwm"), {{"bwuser.bwx", "h"}, {"bwuser.poi", "HELLOHELLO", 20, 0, 0x58A16000, 0}});
    patchBytes(s.Native("crc.bwm"), "HELLOHELLO", "HELLOJELLO");
    writeFile(s.Native("packed-cut.bwm"), packedBytes({{u"bwuser.bwx", "h"}, {u"bwuser.poi", "d"}}).substr(0, 900));
    ::mkfifo(s.Native("pipe.bwm").c_str(), 0600);
    fs::create_directories(s.Native("folder.bwm"));
    return {{"missing.bwm", "Open", "no such file"},
            {"empty.bwm", "NotArchive", "empty file"},
            {"random.bwm", "NotArchive", "random bytes"},
            {"truncated.bwm", "NotArchive", "ZIP cut in half: no end record"},
            {"tour.bwm.bwm", "NotArchive", "the name promises an archive, the bytes do not"},
            {"noproject.bwm", "NotProject", "no header and database at the top"},
            {"topfolder.bwm", "NotProject", "project inside a top folder"},
            {"crc.bwm", "Damaged", "data does not match its CRC"},
            {"packed-cut.bwm", "Damaged", "packed table cut short"},
            {"pipe.bwm", "NotArchive", "a named pipe: reading it would wait forever"},
            {"folder.bwm", "NotArchive", "a folder"}};
}

// Damaged or hostile packed archives, with the extractor's error name.
struct hostilePackedCase_S {
    std::string bytes;
    const char* expected;
    const char* why;
};

inline std::vector<hostilePackedCase_S> hostilePackedCases() {
    const std::vector<packedEntry_S> base = {{u"bwuser.bwx", "h"}, {u"bwuser.poi", "d"}};
    const auto with = [&](packedEntry_S extra) {
        std::vector<packedEntry_S> e = base;
        e.push_back(std::move(extra));
        return e;
    };
    return {
        {packedBytes({{u"bwuser.bwx", "h"}, {u"bwuser.poi", "d"}, {u"icon\\a.png", "png"}, {u"icon", "", true}}),
         "RefusedEntry", "file before its folder"},
        {packedBytes(base, 3), "Damaged", "count one larger than the table"},
        {packedBytes(base, 0x7FFFFFFF), "Damaged", "count that overflows 32-bit arithmetic"},
        {packedBytes(base, 0xFFFFFFFF), "Damaged", "negative count"},
        {packedBytes(with({u"x", "", false, 1 << 20, 10})), "Damaged", "position past the end"},
        {packedBytes(with({u"x", "", false, 600, 0x7FFFFFF0})), "Damaged", "size past the end"},
        {packedBytes(with({u"x", "", false, 0x7FFFFFFF, 0x7FFFFFFF})), "Damaged", "position + size overflows 32 bits"},
        {packedBytes(with({u"x", "", false, 600, 0xFFFFFFFF})), "Damaged", "negative size"},
        {packedBytes(with({u"x", "", false, -1, -1, false})), "Damaged", "path without terminator"},
        {packedBytes(with({u"..\\x", "escaped"})), "RefusedEntry", "climbs out"},
        {packedBytes(with({u"C:\\x", "escaped"})), "RefusedEntry", "drive path"},
        {packedBytes(with({u"a\\", "file named like a folder"})), "RefusedEntry", "file entry ending in a separator"},
        {packedBytes(with({u"bwuser.poi", "", true})), "RefusedEntry", "folder entry of an earlier file's name"},
        {packedBytes({{u"readme.txt", "hello"}}), "NotProject", "no project files"},
    };
}

}  // namespace archiveTest
