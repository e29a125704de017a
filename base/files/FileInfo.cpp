/*
 * Lists folder entries without following symbolic links and keeps them as CFileInfo elements in a
 * CFileInfoArray, placed by a chosen sort order. readFolder turns one folder into name, attribute
 * and size records. AddDir walks those records twice: folders first (added, recursed into, or
 * both), then non-folders whose names pass FileMaskMatches. Each element goes to AddFileInfo,
 * which finds its place by a linear scan.
 */
#include "base/files/FileInfo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"

namespace {

// Closes the DIR on every return out of readFolder, the early ones included.
struct dirClose {
    void operator()(DIR* d) const noexcept { ::closedir(d); }
};
using dirPtr = std::unique_ptr<DIR, dirClose>;

// The link test comes first because the stat comes from a no-follow lookup: a link to a folder
// gets attrLink alone, so AddDir never treats it as a folder.
uint32_t attributesOf(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return CFileInfo::attrLink;
    if (S_ISDIR(st.st_mode)) return CFileInfo::attrDirectory;
    return CFileInfo::attrNormal;
}

uint64_t sizeOf(const struct stat& st) {
    return S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
}

// Every entry of the folder but "." and "..", in the order the file system gives them.
std::vector<FileFindRecord_S> readFolder(std::u16string_view folder) {
    std::vector<FileFindRecord_S> out;
    const std::string native = vuNativePath(folder);
    // An empty native path, or one holding a NUL, gives an empty list; a NUL would cut c_str()
    // short and open another folder.
    if (native.empty() || native.find('\0') != std::string::npos) return out;
    dirPtr dir(::opendir(native.c_str()));
    if (!dir) return out;
    // Names are looked up relative to the folder already opened, so each stat belongs to the
    // folder being read.
    const int fd = ::dirfd(dir.get());
    while (const struct dirent* e = ::readdir(dir.get())) {
        const std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        if (!vuIsValidUtf8(name)) continue;
        struct stat st;
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
        out.push_back({vuUtf8ToUtf16(name), attributesOf(st), sizeOf(st)});
    }
    return out;
}

bool aborted(const std::atomic<int>* abort) { return abort && abort->load() != 0; }

}  // namespace

bool IsStringLess(std::u16string_view a, std::u16string_view b) { return a < b; }
bool IsStringGreater(std::u16string_view a, std::u16string_view b) { return a > b; }

bool FileMaskMatches(std::u16string_view mask, std::u16string_view name) {
    // Greedy matching with one backtrack point: the classic linear wildcard walk.
    size_t m = 0, n = 0, starM = std::u16string_view::npos, starN = 0;
    // Worked case, mask "*.bwm" and name "MAP.BWM": the star records starM 0 and starN 0, "."
    // fails on M, A and P, each failure restarting one character later, then matches at n 3. Then
    // b, w and m match B, W and M after lowering, and m ends at 5, the mask's length, so the
    // result is true.
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starM = m++;
            starN = n;
        } else if (m < mask.size() &&
                   (mask[m] == u'?' || vuAsciiLower(mask[m]) == vuAsciiLower(name[n]))) {
            ++m;
            ++n;
        } else if (starM != std::u16string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    return m == mask.size();
}

void CFileInfo::Create(const FileFindRecord_S& record, std::u16string_view folder, int userValue) {
    vuWString_C path(folder);
    path.Append(std::u16string_view(record.name));
    path_ = path.Str();
    attributes_ = record.attributes;
    size_ = record.size;
    userValue_ = userValue;
    creationTime_ = lastAccessTime_ = lastWriteTime_ = 0;
}

bool CFileInfo::Create(std::u16string_view path, int userValue) {
    const std::string native = vuNativePath(path);
    if (native.empty() || native.find('\0') != std::string::npos) return false;
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0) return false;
    // Splits at the last "/": "/x/y.bwm" gives folder "/x/" and name "y.bwm"; a path without "/"
    // gives an empty folder and the whole path as name.
    const size_t slash = path.rfind(u'/');
    const std::u16string_view folder = slash == std::u16string_view::npos ? u"" : path.substr(0, slash + 1);
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    Create(FileFindRecord_S{std::u16string(name), attributesOf(st), sizeOf(st)}, folder, userValue);
    return true;
}

vuWString_C CFileInfo::GetFileDir() const { return vuWString_C(SplitFilePath(path_.Str()).dir); }
vuWString_C CFileInfo::GetFileTitle() const { return vuWString_C(SplitFilePath(path_.Str()).title); }
vuWString_C CFileInfo::GetFileExt() const { return vuWString_C(SplitFilePath(path_.Str()).ext); }

vuWString_C CFileInfo::GetFileNameOf() const {
    const FilePathParts_S parts = SplitFilePath(path_.Str());
    vuWString_C name(parts.title);
    name.Append(parts.ext);
    return name;
}

int CFileInfoArray::AddFileInfo(const CFileInfo& info, int sortOrder) {
    auto at = items_.end();
    const std::u16string& path = info.GetFilePath().Str();
    // Each case scans for the first element the new one must not follow, so it lands before
    // elements with an equal key. With sizes 1, 5, 9 ascending, adding 5 inserts at index 1;
    // noSort and unknown orders append.
    switch (sortOrder) {
    case sizeAscending:
        at = std::find_if(items_.begin(), items_.end(),
                          [&](const CFileInfo& e) { return e.GetLength() >= info.GetLength(); });
        break;
    case sizeDescending:
        at = std::find_if(items_.begin(), items_.end(),
                          [&](const CFileInfo& e) { return e.GetLength() <= info.GetLength(); });
        break;
    case pathAscending:
        at = std::find_if(items_.begin(), items_.end(),
                          [&](const CFileInfo& e) { return !IsStringLess(e.GetFilePath().Str(), path); });
        break;
    case pathDescending:
        at = std::find_if(items_.begin(), items_.end(),
                          [&](const CFileInfo& e) { return !IsStringGreater(e.GetFilePath().Str(), path); });
        break;
    default:
        break;
    }
    // The index is taken before reserve, which may reallocate and invalidate at.
    const size_t index = static_cast<size_t>(at - items_.begin());
    if (items_.size() == items_.capacity()) items_.reserve(items_.size() + 50);  // the old growth step
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), info);
    return static_cast<int>(index);
}

int CFileInfoArray::AddDir(std::u16string_view folder, std::u16string_view mask, bool recurse,
                           int sortOrder, bool includeFolders, const std::atomic<int>* abort,
                           std::atomic<long>* counter) {
    if (folder.empty()) return 0;
    vuWString_C base(folder);
    vuPathSetTrailingSlash(0, base);
    // The folder is read once, so both passes see the same records; an unreadable folder yields
    // none and the call adds nothing.
    const std::vector<FileFindRecord_S> entries = readFolder(base.Str());
    int added = 0;
    for (const FileFindRecord_S& e : entries) {
        if (aborted(abort)) return added;
        // Links carry attrLink, not attrDirectory, so they are never recursed into; the mask is
        // never applied to folders.
        if (!(e.attributes & CFileInfo::attrDirectory)) continue;
        if (includeFolders) {
            CFileInfo info;
            info.Create(e, base.Str(), 0);
            AddFileInfo(info, sortOrder);
            ++added;
            // Only folders are counted, and only when they are added.
            if (counter) counter->fetch_add(1);
        }
        if (recurse) {
            vuWString_C sub(base);
            sub.Append(std::u16string_view(e.name));
            sub.AppendChar(u'/');
            added += AddDir(sub.Str(), mask, recurse, sortOrder, includeFolders, abort, counter);
        }
    }
    for (const FileFindRecord_S& e : entries) {
        if (aborted(abort)) return added;
        // Everything that is not a folder, links included, is a candidate; elements already added
        // stay when the abort flag stops the walk.
        if ((e.attributes & CFileInfo::attrDirectory) || !FileMaskMatches(mask, e.name)) continue;
        CFileInfo info;
        info.Create(e, base.Str(), 0);
        AddFileInfo(info, sortOrder);
        ++added;
    }
    return added;
}
