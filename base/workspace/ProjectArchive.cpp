#include "base/workspace/ProjectArchive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/vusys/vuPath.h"
#include "base/vusys/vuProgress.h"
#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"
#include "base/workspace/ZipWriter.h"

namespace {

struct listedItem_S {
    std::u16string name;  // file name, UTF-16
    bool isFolder;
};

// One level of a folder in the order of the archive (rule 1), without following links
// (rule 4). False with errorText when the folder cannot be read or a name cannot travel.
bool listLevel(const std::u16string& folder, std::vector<listedItem_S>& items, std::u16string& errorText) {
    items.clear();
    const int fd = ::open(vuNativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        errorText = vuFormat(u"Cannot list the folder \"%s\": %s.", folder, vuUtf8ToUtf16(std::strerror(errno)));
        if (fd >= 0) ::close(fd);
        return false;
    }
    bool ok = true;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view raw(entry->d_name);
        if (raw == "." || raw == "..") continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
        if (!vuIsValidUtf8(raw)) {
            errorText = vuFormat(u"Cannot archive \"%s%s\": the name is not valid UTF-8.", folder, vuUtf8ToUtf16(raw));
            ok = false;
            break;
        }
        std::u16string name = vuUtf8ToUtf16(raw);
        // Archives read "\" as a folder separator; such a name would come back as another path.
        if (name.find(u'\\') != std::u16string::npos) {
            errorText = vuFormat(u"Cannot archive \"%s%s\": the name holds a \"\\\", which archives read as a "
                                 u"folder separator.",
                                 folder, name);
            ok = false;
            break;
        }
        items.push_back({std::move(name), S_ISDIR(st.st_mode)});
        errno = 0;
    }
    if (ok && errno != 0) {
        errorText = vuFormat(u"Cannot list the folder \"%s\": %s.", folder, vuUtf8ToUtf16(std::strerror(errno)));
        ok = false;
    }
    ::closedir(dir);
    std::sort(items.begin(), items.end(), [](const listedItem_S& a, const listedItem_S& b) { return a.name < b.name; });
    return ok;
}

// Rule 3: the top-level full-image folder is not archived.
bool isLeftOut(const listedItem_S& item, int depth) {
    if (depth != 1 || !item.isFolder) return false;
    const size_t dot = item.name.rfind(u'.');
    const std::u16string_view title =
        dot == std::u16string::npos ? std::u16string_view(item.name) : std::u16string_view(item.name).substr(0, dot);
    return vuWcsEqual(title, u"image", true);
}

std::u16string withSlash(std::u16string_view folder) {
    std::u16string f(folder);
    if (f.empty() || f.back() != u'/') f += u'/';
    return f;
}

}  // namespace

bool ZipFolder(ZipWriter_C& zip, std::u16string_view folder, std::u16string_view prefix, int depth,
               vuProgress_C* progress, std::u16string& errorText) {
    const std::u16string base = withSlash(folder);
    std::vector<listedItem_S> items;
    if (!listLevel(base, items, errorText)) {
        zip.Abandon();
        return false;
    }
    for (const listedItem_S& item : items) {
        if (isLeftOut(item, depth)) continue;
        if (progress && progress->IsCancelled()) {
            errorText = u"The export was cancelled.";
            zip.Abandon();
            return false;
        }
        const std::u16string name = prefix.empty() ? item.name : std::u16string(prefix) + u"/" + item.name;
        const std::u16string source = base + item.name;
        const bool added = item.isFolder ? zip.AddFolder(name, source) : zip.AddFile(name, source);
        if (!added) {
            errorText = zip.ErrorText();
            return false;
        }
        if (progress) progress->Advance();
        if (item.isFolder && !ZipFolder(zip, source + u"/", name, depth + 1, progress, errorText)) return false;
    }
    return true;
}

long long CountZipFolderEntries(std::u16string_view folder, int depth, std::u16string& errorText) {
    const std::u16string base = withSlash(folder);
    std::vector<listedItem_S> items;
    if (!listLevel(base, items, errorText)) return -1;
    long long count = 0;
    for (const listedItem_S& item : items) {
        if (isLeftOut(item, depth)) continue;
        ++count;
        if (item.isFolder) {
            const long long inner = CountZipFolderEntries(base + item.name + u"/", depth + 1, errorText);
            if (inner < 0) return -1;
            count += inner;
        }
    }
    return count;
}

std::u16string NextFreePrjName(std::u16string_view title, const std::function<bool(std::u16string_view)>& exists) {
    if (!exists(title)) return std::u16string(title);
    for (int n = 2; n <= 1001; ++n) {
        std::u16string candidate = vuFormat(u"%s%d", title, n);
        if (!exists(candidate)) return candidate;
    }
    return {};
}
