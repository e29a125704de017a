/*
 * Reads the packed archive format: Open takes the file size, lets ReadPackHeader check the
 * 520-byte header, then reads the entry table 64 records at a time and hands each 780-byte record
 * to ReadPackEntry, which decodes it, bounds-checks it and appends it to entries_. Every offset is
 * checked against fileBytes_ from Open, so a table damaged anywhere fails Open before anything is
 * extracted. ExtractPackEntry then copies one entry's data to a sink through positioned reads on
 * the same descriptor, which leave the descriptor's file offset untouched.
 */
#include "base/archive/PackedArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/vusys/vuFd.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "base/archive/ArchiveEntryName.h"

namespace {

constexpr size_t tableChunkEntries = 64;  // entries read per call while loading the table

// Assembles four bytes low byte first; the cast to int32 turns values above 0x7FFFFFFF negative,
// e.g. bytes 00 00 00 80 give -2147483648, which the callers' "< 0" checks refuse.
int32_t readInt32(const unsigned char* p) {
    const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

// Reads exactly size bytes at offset; false on an error or a short file.
bool readAt(int fd, void* buffer, size_t size, int64_t offset) {
    char* p = static_cast<char*>(buffer);
    // pread may return fewer bytes than asked, so the loop continues from where the last read
    // ended until size reaches 0.
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of file before size bytes is not an errno failure, so EIO is set for the
            // callers' vuErrnoText(errno) message.
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

}  // namespace

bool HasPackMagic(const unsigned char* head, size_t headBytes) {
    // The header length is checked first because the magic sits at bytes 516 to 519, inside the
    // 520-byte header.
    return headBytes >= packHeaderBytes && static_cast<uint32_t>(readInt32(head + 516)) == packMagic;
}

PackedArchive_C::~PackedArchive_C() {
    if (fd_ >= 0) ::close(fd_);
}

bool PackedArchive_C::Open(std::u16string_view archivePath, std::u16string& errorText) {
    // Open may be called again on the same object; the old descriptor and table are dropped first,
    // so a failed reopen leaves Count() at 0.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    entries_.clear();
    path_ = archivePath;
    std::u16string why;
    fd_ = vuOpenRegularFile(path_, why).Release();
    struct stat st;
    // An fstat failure is folded into why so that both kinds of open failure share one message.
    if (fd_ >= 0 && ::fstat(fd_, &st) != 0) why = vuErrnoText(errno);
    if (fd_ < 0 || !why.empty()) {
        errorText = vuFormat(u"Cannot open the archive \"%s\": %s.", path_, why);
        return false;
    }
    fileBytes_ = st.st_size;

    int32_t count = 0;
    if (!ReadPackHeader(errorText, count)) return false;
    // count is trusted here only because ReadPackHeader proved the table fits the file: count <=
    // (fileBytes_ - 520) / 780, so a tiny file cannot force a large reservation.
    entries_.reserve(static_cast<size_t>(count));
    std::vector<unsigned char> chunk(tableChunkEntries * packEntryBytes);
    // Entries are numbered from 1, as Entry(n) expects. With count 150 the chunks start at 1, 65
    // and 129 and hold 64, 64 and 22 entries; the one starting at 65 is read at 520 + 64 * 780 =
    // 50440.
    for (size_t first = 1; first <= static_cast<size_t>(count); first += tableChunkEntries) {
        const size_t inChunk = std::min(tableChunkEntries, static_cast<size_t>(count) - first + 1);
        const int64_t offset = static_cast<int64_t>(packHeaderBytes) + static_cast<int64_t>(first - 1) * packEntryBytes;
        if (!readAt(fd_, chunk.data(), inChunk * packEntryBytes, offset)) {
            errorText = vuFormat(u"Cannot read the archive \"%s\": %s.", path_, vuErrnoText(errno));
            return false;
        }
        for (size_t i = 0; i < inChunk; ++i)
            if (!ReadPackEntry(chunk.data() + i * packEntryBytes, first + i, errorText)) return false;
    }
    return true;
}

bool PackedArchive_C::ReadPackHeader(std::u16string& errorText, int32_t& count) {
    unsigned char head[packHeaderBytes];
    // A file shorter than 520 bytes gets the same "not a packed archive" message as a wrong magic,
    // not a read error.
    if (fileBytes_ < static_cast<int64_t>(packHeaderBytes) || !readAt(fd_, head, sizeof head, 0) ||
        !HasPackMagic(head, sizeof head)) {
        errorText = vuFormat(u"Cannot read the archive \"%s\": not a packed archive.", path_);
        return false;
    }
    count = readInt32(head + 512);
    // Computed in 64 bits, so even count 2147483647 times 780 cannot overflow. The largest count
    // that fits is (fileBytes_ - 520) / 780, e.g. 2 for a 2080-byte file.
    const int64_t tableEnd = static_cast<int64_t>(packHeaderBytes) + static_cast<int64_t>(count) * packEntryBytes;
    if (count < 0 || tableEnd > fileBytes_) {
        errorText = vuFormat(u"Cannot read the archive \"%s\": it claims %d entries, but a file of %lld bytes holds "
                             u"at most %lld.",
                             path_, count, static_cast<long long>(fileBytes_),
                             static_cast<long long>((fileBytes_ - static_cast<int64_t>(packHeaderBytes)) /
                                                    static_cast<int64_t>(packEntryBytes)));
        return false;
    }
    return true;
}

bool PackedArchive_C::ReadPackEntry(const unsigned char* raw, size_t n, std::u16string& errorText) {
    PackedEntry_S entry;
    entry.position = readInt32(raw);
    entry.sizeBytes = readInt32(raw + 4);
    entry.isFolder = raw[776] != 0;
    const unsigned char* pathBytes = raw + 8;
    size_t units = 0;
    while (units < packPathUnits && (pathBytes[2 * units] | pathBytes[2 * units + 1]) != 0) ++units;
    if (units == packPathUnits) {
        errorText = vuFormat(u"Cannot read the archive \"%s\": the path of entry %llu has no terminating zero.", path_,
                             static_cast<unsigned long long>(n));
        return false;
    }
    entry.path.resize(units);
    for (size_t i = 0; i < units; ++i)
        entry.path[i] = static_cast<char16_t>(pathBytes[2 * i] | (pathBytes[2 * i + 1] << 8));
    // Both values come from int32 fields, so their sum cannot overflow int64. E.g. position 1000,
    // size 500 in a 1400-byte file gives 1500 > 1400: refused. Folder entries skip this check.
    if (!entry.isFolder &&
        (entry.position < 0 || entry.sizeBytes < 0 || entry.position + entry.sizeBytes > fileBytes_)) {
        errorText = vuFormat(u"Cannot read the archive \"%s\": the data of entry %llu (\"%s\", %lld bytes at %lld) lies "
                             u"outside the file of %lld bytes.",
                             path_, static_cast<unsigned long long>(n), PrintableEntryName(entry.path),
                             static_cast<long long>(entry.sizeBytes), static_cast<long long>(entry.position),
                             static_cast<long long>(fileBytes_));
        return false;
    }
    entries_.push_back(std::move(entry));
    return true;
}

bool PackedArchive_C::ExtractPackEntry(size_t n, const std::function<bool(const char*, size_t)>& sink,
                                       std::u16string& errorText) const {
    const PackedEntry_S& entry = Entry(n);
    char buffer[packChunkBytes];
    int64_t done = 0;
    // A zero-size entry never calls sink and returns true.
    while (done < entry.sizeBytes) {
        const size_t part = static_cast<size_t>(std::min<int64_t>(packChunkBytes, entry.sizeBytes - done));
        if (!readAt(fd_, buffer, part, entry.position + done)) {
            errorText = vuFormat(u"Cannot read the archive \"%s\": %s.", path_, vuErrnoText(errno));
            return false;
        }
        // On a sink failure errorText is left as sink set it.
        if (!sink(buffer, part)) return false;
        done += static_cast<int64_t>(part);
    }
    return true;
}
