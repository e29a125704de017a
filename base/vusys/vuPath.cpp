/*
 * Tests whether a UTF-16 path names a folder or file, with lstat where links must not be followed
 * and stat where they must. Also appends, trims and splits path strings; paths reach the C library
 * as UTF-8.
 */
#include "base/vusys/vuPath.h"

#include <sys/stat.h>

#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

std::string vuNativePath(std::u16string_view path) { return vuUtf16ToUtf8(path); }

namespace {

// lstat: a symbolic link is reported as what it is, never as its target.
bool statPath(const std::u16string& path, struct stat& st) {
    if (path.empty()) return false;
    return ::lstat(vuNativePath(path).c_str(), &st) == 0;
}

}  // namespace

bool vuPath_C::IsFolder() const {
    struct stat st;
    return statPath(path_, st) && S_ISDIR(st.st_mode);
}

bool vuPath_C::IsFile() const {
    struct stat st;
    return statPath(path_, st) && !S_ISDIR(st.st_mode);
}

int vuPath_C::FolderPartLength() const {
    if (!IsFile()) return -1;
    // With no "/" the whole path is the name, so the folder part is 0 characters long.
    const size_t at = path_.rfind(separator);
    return at == std::u16string::npos ? 0 : static_cast<int>(at + 1);
}

bool vuFileExists(std::u16string_view path) { return vuPath_C(path).IsFile(); }
bool vuFolderExists(std::u16string_view path) { return vuPath_C(path).IsFolder(); }

namespace {

bool statFollowing(std::u16string_view path, struct stat& st) {
    // Unlike lstat above, stat reports what a symbolic link finally leads to.
    return !path.empty() && ::stat(vuNativePath(path).c_str(), &st) == 0;
}

}  // namespace

bool vuFolderExistsFollowingLinks(std::u16string_view path) {
    struct stat st;
    return statFollowing(path, st) && S_ISDIR(st.st_mode);
}

bool vuRegularFileExistsFollowingLinks(std::u16string_view path) {
    struct stat st;
    // S_ISREG, so a device or pipe counts as no file here, while IsFile counts anything but a
    // folder.
    return statFollowing(path, st) && S_ISREG(st.st_mode);
}

const char16_t* vuPathAppendDir(std::u16string_view component, vuWString_C& path) {
    path.Append(component);
    path.AppendChar(vuPath_C::separator);
    return path.c_str();
}

void vuPathSetTrailingSlash(int remove, vuWString_C& path) {
    if (path.IsEmpty()) return;
    const bool ends = path.Str().back() == vuPath_C::separator;
    // Any remove other than 1 takes the adding branch; only one trailing "/" is ever dropped.
    if (remove == 1) {
        if (ends) path = std::u16string_view(path.Str()).substr(0, path.size() - 1);
    } else if (!ends) {
        path.AppendChar(vuPath_C::separator);
    }
}

FilePathParts_S SplitFilePath(std::u16string_view path) {
    const size_t slash = path.rfind(u'/');
    const size_t nameAt = slash == std::u16string_view::npos ? 0 : slash + 1;
    const std::u16string_view name = path.substr(nameAt);
    size_t lead = 0;
    while (lead < name.size() && name[lead] == u'.') ++lead;
    const size_t dot = name.rfind(u'.');
    FilePathParts_S parts;
    parts.dir = path.substr(0, nameAt);
    if (dot == std::u16string_view::npos || dot < lead) {
        parts.title = name;
    } else {
        parts.title = name.substr(0, dot);
        parts.ext = name.substr(dot);
    }
    return parts;
}
