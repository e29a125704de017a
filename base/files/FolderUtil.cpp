/*
 * File and folder operations for a POSIX file system: creating, copying, hard-linking, moving and
 * deleting files and folders, listing one folder level, and joining and editing path text. Each
 * public call turns its UTF-16 path into native bytes with vuNativePath and drops trailing
 * slashes. On failure it returns false and sets the error text, taken from errno or from a fixed
 * reason. A copy over an existing name is written at a hidden sibling name, flushed and renamed
 * into place, while CopyFileNew and LinkOrCopyFile create their target exclusively. A stored
 * current-folder text is climbed out of a path before DeleteFolder or MoveFolder removes it, and
 * every disk call first asks the fault-injection hook so tests can fail it.
 */
#include "base/files/FolderUtil.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/vusys/vuDurableFile.h"
#include "base/vusys/vuFd.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/files/FileInfo.h"
#include "base/files/FileNameList.h"

namespace {

// A function-local static, so the text exists on first use. SetCurrentFolder, GetCurrentFolder,
// ResetCurrentFolder and moveCurrentFolderOut share it; nothing in this file changes the process's
// working folder.
vuWString_C& currentFolder() {
    static vuWString_C text;
    return text;
}

// Sets the failure text from errno and returns false.
bool failErrno(std::u16string& error, const char* op, const std::string& path) {
    // Reads errno at the moment of the call, so no other system call may run between the failure
    // and this call. Some callers set errno themselves first, for example ENOTDIR.
    error = vuCannotText(op, vuUtf8ToUtf16(path), errno);
    return false;
}

// Used where errno says nothing useful; the caller gives the reason text instead.
bool failWhy(std::u16string& error, const char* op, const std::string& path, const char* why) {
    error = vuFormat(u"Cannot %s \"%s\": %s.", op, path, why);
    return false;
}

// Tests the installed flag first, so the UTF-16 conversion is skipped when no fault is installed.
bool faultInjected(vuFileOp_E op, const std::string& path) {
    return vuFileFaultInstalled() && vuFileFaultInjected(op, vuUtf8ToUtf16(path));
}

// The native form of a caller's path, without trailing "/" ("/" itself stays). False (with
// the failure text) for a path the system cannot name.
bool nativeItemPath(std::u16string& error, const char* op, std::u16string_view path, std::string& out) {
    // The path is converted once here, and every later check and system call works on these native
    // bytes.
    out = vuNativePath(path);
    if (out.empty()) return failWhy(error, op, out, "the path is empty");
    // An embedded zero would cut the C string short, so the system call would act on a different,
    // shorter path.
    if (out.find('\0') != std::string::npos) return failWhy(error, op, out, "the path holds a zero character");
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return true;
}

// Examples: "a/b" gives "a", "/a" gives "/", and "a" with no slash gives ".".
std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Examples: "a/b" gives "b". "/" gives the empty text after its only slash, which
// resolveDestination refuses.
std::string baseNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Avoids a double slash when folder is "/", giving "/name" and not "//name".
std::string childOf(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Does not follow a final link, so st describes the link itself.
bool lstatPath(const std::string& path, struct stat& st) { return ::lstat(path.c_str(), &st) == 0; }

// A folder to put things into: a real folder, or a link to one (the workspace itself may be
// a link the user made).
bool isFolderTarget(const std::string& path) {
    // Uses stat, not lstat, so a link to a folder counts as a folder.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Rule 4: "into it, under the source's name" when to ends with "/" or is a folder.
bool resolveDestination(std::u16string& error, const char* op, const std::string& from, std::u16string_view to, std::string& out) {
    // The slash test must see dest before its trailing slashes are trimmed, because a final "/" is
    // itself the request to copy into the folder.
    std::string dest = vuNativePath(to);
    if (dest.empty()) return failWhy(error, op, dest, "the destination is empty");
    if (dest.find('\0') != std::string::npos) return failWhy(error, op, dest, "the destination holds a zero character");
    const bool into = dest.back() == '/' || isFolderTarget(dest);
    while (dest.size() > 1 && dest.back() == '/') dest.pop_back();
    // Example: from "/x/pic.png" and to "/y/" (or to "/y" when it is an existing folder) give
    // "/y/pic.png". A to of "/y/out.png" that is not a folder is kept as it is.
    if (into) {
        const std::string name = baseNameOf(from);
        if (name.empty() || name == "/") return failWhy(error, op, from, "the source has no name");
        dest = childOf(dest, name);
    }
    out = std::move(dest);
    return true;
}

// Makes every missing folder of path (like mkdir -p).
bool makeFolders(std::u16string& error, const std::string& path) {
    // Recursion ends at "/", "." or a folder that already exists (a link to one counts). Parents
    // are made first, deepest last.
    if (path.empty() || path == "/" || path == "." || isFolderTarget(path)) return true;
    struct stat st;
    // Something that is not a folder already holds the name, such as a file or a link to a
    // non-folder, so the request is reported as ENOTDIR.
    if (lstatPath(path, st)) {
        errno = ENOTDIR;
        return failErrno(error, "create the folder", path);
    }
    if (!makeFolders(error, parentOf(path))) return false;
    if (faultInjected(vuFileOp_E::MakeFolder, path)) return failErrno(error, "create the folder", path);
    // EEXIST is accepted only when a folder now stands there, which covers another process
    // creating it between the check and mkdir.
    if (::mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && isFolderTarget(path)))
        return failErrno(error, "create the folder", path);
    return true;
}

// A name beside path that nobody uses yet; the caller creates it exclusively and retries on
// EEXIST. Hidden, so that a crash leaves nothing a listing of titles would show as a picture.
// The same shape and counter as the durable writer's siblings (vuHiddenSiblingName).
std::string siblingTempName(const std::string& path) {
    // The process id and the counter keep names from different programs and threads apart. Example
    // shape: ".ravlet-tmp-1234-7" in the same folder as path, so the later rename stays on one
    // file system.
    return childOf(parentOf(path), ".ravlet-tmp-" + std::to_string(::getpid()) + "-" + std::to_string(vuNextTempNumber()));
}

// Copies through a 1 MiB buffer until read returns 0. EINTR is retried for both read and write.
// The inner loop repeats short writes until every byte read is written.
bool copyBytes(std::u16string& error, int in, int out, const std::string& src, const std::string& tmp) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return failErrno(error, "read", src);
        }
        for (ssize_t done = 0; done < got;) {
            if (faultInjected(vuFileOp_E::Write, tmp)) return failErrno(error, "write", tmp);
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return failErrno(error, "write", tmp);
            }
            done += put;
        }
    }
}

// Opens the regular file src for reading (vuOpenRegularFile: a pipe put there since it was
// looked at is refused, not waited on); false with the failure text.
bool openSource(std::u16string& error, const std::string& src, bool followLinks, vuFd_C& in) {
    std::u16string why;
    in = vuOpenRegularFile(vuUtf8ToUtf16(src), why, followLinks);
    if (in.IsOpen()) return true;
    error = vuFormat(u"Cannot open \"%s\": %s.", src, why);
    return false;
}

// Copies one file or link src (described by st) to dst, replacing what is there (rule 5).
// followLinks: src is a file the user picked, copied as the file a link names; st then
// describes that file.
bool copyOneItem(std::u16string& error, const std::string& src, const struct stat& st, const std::string& dst,
                 bool followLinks = false) {
    // The fault check names dst, so tests can fail a copy by its destination before any temporary
    // exists.
    if (faultInjected(vuFileOp_E::Copy, dst)) return failErrno(error, "copy to", dst);
    std::string tmp;
    if (S_ISLNK(st.st_mode)) {
        // A link's st_size is the length of its target text. The extra byte lets a result that
        // fills the whole buffer show that the link changed since lstat, and that case is refused.
        std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
        const ssize_t len = ::readlink(src.c_str(), target.data(), target.size());
        if (len < 0 || static_cast<size_t>(len) >= target.size()) return failErrno(error, "read the link", src);
        target.resize(static_cast<size_t>(len));
        // Loops until symlink succeeds at an unused temporary name; any error other than EEXIST
        // ends the copy.
        for (;;) {
            tmp = siblingTempName(dst);
            if (faultInjected(vuFileOp_E::Open, tmp)) return failErrno(error, "create the link", tmp);
            if (::symlink(target.c_str(), tmp.c_str()) == 0) break;
            if (errno != EEXIST) return failErrno(error, "create the link", tmp);
        }
    } else if (S_ISREG(st.st_mode)) {
        vuFd_C in;
        if (!openSource(error, src, followLinks, in)) return false;
        vuFd_C out;
        // The temporary is created exclusively with mode 0600, and a new name is drawn each time
        // the name is taken (EEXIST).
        do {
            tmp = siblingTempName(dst);
            if (faultInjected(vuFileOp_E::Open, tmp)) return failErrno(error, "create", tmp);
            out.Reset(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        } while (!out.IsOpen() && errno == EEXIST);
        if (!out.IsOpen()) return failErrno(error, "create", tmp);
        bool ok = copyBytes(error, in.Get(), out.Get(), src, tmp);
        // The source's permission bits are set only after the data is written, so the temporary is
        // never more open than 0600 while it is being filled.
        if (ok && ::fchmod(out.Get(), st.st_mode & 07777) != 0) ok = failErrno(error, "set the permissions of", tmp);
        if (ok) {
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            ::futimens(out.Get(), times);  // keeping the times is a courtesy; a failure changes nothing
        }
        // The data is flushed before the rename, so once the name points at the new file its bytes
        // are on the disk.
        if (ok && (faultInjected(vuFileOp_E::Sync, tmp) || ::fsync(out.Get()) != 0)) ok = failErrno(error, "write", tmp);
        // Close can report a write error that was delayed, so it counts as a write failure. An
        // earlier error text is kept.
        if (!out.Close() && ok) ok = failErrno(error, "write", tmp);
        // On any failure the temporary is removed, so only the hidden name ever held the partial
        // data.
        if (!ok) {
            ::unlink(tmp.c_str());
            return false;
        }
    } else {
        // Pipes, devices and sockets are refused without being opened.
        return failWhy(error, "copy", src, "it is not a file, folder or link");
    }
    // rename swaps the name in one step, so dst shows the old content or the new, never a partial
    // file. If the rename fails, the temporary is removed.
    if (faultInjected(vuFileOp_E::Rename, dst) || ::rename(tmp.c_str(), dst.c_str()) != 0) {
        const bool r = failErrno(error, "copy to", dst);
        ::unlink(tmp.c_str());
        return r;
    }
    return true;
}

// Every name in a folder but "." and "..", as the file system spells it.
bool folderNames(std::u16string& error, const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return failErrno(error, "read the folder", folder);
    // readdir returns null both at the end and on an error; clearing errno first is the only way
    // to tell the two apart.
    errno = 0;
    while (const struct dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
    }
    // Saved before closedir, which may change errno.
    const int err = errno;
    ::closedir(dir);
    if (err != 0) {
        errno = err;
        return failErrno(error, "read the folder", folder);
    }
    return true;
}

// Copies a whole tree and stops at the first failure, leaving whatever was already copied. A
// non-folder source goes to copyOneItem, where a link is copied as a link because lstat did not
// follow it.
bool copyTree(std::u16string& error, const std::string& src, const std::string& dst) {
    struct stat st;
    if (!lstatPath(src, st)) return failErrno(error, "copy", src);
    if (!S_ISDIR(st.st_mode)) return copyOneItem(error, src, st, dst);
    struct stat dt;
    // An existing destination folder is merged into. A new one gets the source's bits plus 0700,
    // so the owner can fill it.
    if (lstatPath(dst, dt)) {
        if (!S_ISDIR(dt.st_mode)) {
            errno = ENOTDIR;
            return failErrno(error, "copy the folder into", dst);
        }
    } else {
        if (faultInjected(vuFileOp_E::MakeFolder, dst)) return failErrno(error, "create the folder", dst);
        if (::mkdir(dst.c_str(), (st.st_mode & 07777) | 0700) != 0) return failErrno(error, "create the folder", dst);
    }
    std::vector<std::string> names;
    if (!folderNames(error, src, names)) return false;
    for (const std::string& name : names) {
        // The check runs on every level, so a store temporary name is never copied anywhere in the
        // tree.
        if (IsStoreTempName(vuUtf8ToUtf16(name))) continue;  // a crash's leftover is never content
        if (!copyTree(error, childOf(src, name), childOf(dst, name))) return false;
    }
    return true;
}

// Deletes path and everything below it; links are removed, never followed (rule 2). Stops at
// the first failure.
bool deleteTree(std::u16string& error, const std::string& path) {
    // Works bottom-up: children first, then rmdir on the now-empty folder. lstat makes a link to a
    // folder get unlinked, and its target is left alone.
    struct stat st;
    if (!lstatPath(path, st)) return failErrno(error, "delete", path);
    if (S_ISDIR(st.st_mode)) {
        std::vector<std::string> names;
        if (!folderNames(error, path, names)) return false;
        for (const std::string& name : names)
            if (!deleteTree(error, childOf(path, name))) return false;
        if (faultInjected(vuFileOp_E::Remove, path) || ::rmdir(path.c_str()) != 0)
            return failErrno(error, "delete the folder", path);
        return true;
    }
    if (faultInjected(vuFileOp_E::Remove, path) || ::unlink(path.c_str()) != 0) return failErrno(error, "delete", path);
    return true;
}

// True when dst is src or lies inside it, seen through every link on the way.
bool isInsideOrSame(const std::string& dst, const std::string& src) {
    // weakly_canonical resolves links in the parts that exist, so a destination reached through a
    // link into the source is still caught. If resolving fails, the answer is false and the caller
    // goes on.
    std::error_code ec;
    const std::filesystem::path s = std::filesystem::weakly_canonical(src, ec);
    if (ec) return false;
    const std::filesystem::path d = std::filesystem::weakly_canonical(dst, ec);
    if (ec) return false;
    const std::string ss = s.string(), ds = d.string();
    if (ds == ss) return true;
    // The trailing "/" on the prefix stops a false match between siblings. Example: a source of
    // "/a/b" and a destination of "/a/bc" give the prefix "/a/b/", which does not match, so the
    // result is not inside.
    const std::string prefix = ss.back() == '/' ? ss : ss + "/";
    return ds.compare(0, prefix.size(), prefix) == 0;
}

std::u16string_view withoutFinalSlashes(std::u16string_view p) {
    while (p.size() > 1 && p.back() == u'/') p.remove_suffix(1);
    return p;
}

// D is a proper ancestor of T: shorter by two or more, a prefix of T, followed by "/".
bool isProperAncestor(std::u16string_view d, std::u16string_view t) {
    // Example: d "/a" and t "/a/b" pass, since 2+2<=4, the prefix matches and t[2] is '/'. d "/a"
    // with t "/ab" fails, and so do equal texts.
    return d.size() + 2 <= t.size() && t.substr(0, d.size()) == d && t[d.size()] == u'/';
}

// Climbs the current folder until it is a proper ancestor of target, but never to "/" itself.
void moveCurrentFolderOut(std::u16string_view target) {
    // Cuts one component at a time and stores each shorter text. Example: with a current folder of
    // "/w/p/sub" and a target of "/w/p", it passes through "/w/p" (equal, not a proper ancestor)
    // and stops at "/w". An empty current folder is left as it is.
    const std::u16string t(withoutFinalSlashes(target));
    std::u16string d(withoutFinalSlashes(currentFolder().Str()));
    if (d.empty()) return;
    while (!isProperAncestor(d, t)) {
        const size_t slash = d.rfind(u'/');
        if (slash == std::u16string::npos || slash == 0) return;
        d.resize(slash);
        currentFolder() = d;
    }
}

}  // namespace

// Uses lstat, so a link to a folder reports folderContentOther. A path the system cannot name, or
// one that does not exist, reports folderContentNone.
FolderContent_E GetFolderContent(std::u16string_view path) {
    std::string native = vuNativePath(path);
    if (native.empty() || native.find('\0') != std::string::npos) return folderContentNone;
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    struct stat st;
    if (!lstatPath(native, st)) return folderContentNone;
    return S_ISDIR(st.st_mode) ? folderContentFolder : folderContentOther;
}

// Creates any missing parent folders first. The durable write itself is left to
// vuWriteFileDurably.
bool WriteFileAtomically(std::u16string_view path, std::string_view bytes, std::u16string& error) {
    std::string dst;
    if (!nativeItemPath(error, "write", path, dst)) return false;
    if (!makeFolders(error, parentOf(dst))) return false;
    return vuWriteFileDurably(vuUtf8ToUtf16(dst), bytes, error);
}

// substr clamps to the name's length, so a name shorter than the prefix never matches.
bool IsStoreTempName(std::u16string_view name) {
    return name.substr(0, std::char_traits<char16_t>::length(storeTempPrefix)) == storeTempPrefix;
}

namespace {

// Copies the regular file src to the new name dst (created exclusively) and flushes it.
bool copyFileStraight(std::u16string& error, const std::string& src, const struct stat& st, const std::string& dst) {
    // The link branch makes the link at dst directly, with no temporary and no flush. symlink
    // fails if dst exists.
    if (S_ISLNK(st.st_mode)) {
        std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
        const ssize_t len = ::readlink(src.c_str(), target.data(), target.size());
        if (len < 0 || static_cast<size_t>(len) >= target.size()) return failErrno(error, "read the link", src);
        target.resize(static_cast<size_t>(len));
        if (faultInjected(vuFileOp_E::Open, dst) || ::symlink(target.c_str(), dst.c_str()) != 0)
            return failErrno(error, "create the link", dst);
        return true;
    }
    if (!S_ISREG(st.st_mode)) return failWhy(error, "copy", src, "it is not a file, folder or link");
    vuFd_C in;
    if (!openSource(error, src, false, in)) return false;
    if (faultInjected(vuFileOp_E::Open, dst)) return failErrno(error, "create", dst);
    // O_EXCL with O_NOFOLLOW fails when anything holds dst, even a dangling link, so an existing
    // item is never written through. The file is created with the source's mode directly.
    vuFd_C out(::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777));
    if (!out.IsOpen()) return failErrno(error, "create", dst);
    bool ok = copyBytes(error, in.Get(), out.Get(), src, dst);
    if (ok) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.Get(), times);  // a courtesy, as in copyOneItem
    }
    if (ok && (faultInjected(vuFileOp_E::Sync, dst) || ::fsync(out.Get()) != 0)) ok = failErrno(error, "write", dst);
    if (!out.Close() && ok) ok = failErrno(error, "write", dst);
    if (!ok) ::unlink(dst.c_str());  // ours alone: made exclusively above
    return ok;
}

}  // namespace

// Both paths are checked before any disk access. A source that is a link is copied as a link, and
// a folder source is refused.
bool CopyFileNew(std::u16string_view from, std::u16string_view to, std::u16string& error) {
    std::string src, dst;
    if (!nativeItemPath(error, "copy", from, src) || !nativeItemPath(error, "copy", to, dst)) return false;
    struct stat st;
    if (!lstatPath(src, st)) return failErrno(error, "copy", src);
    if (S_ISDIR(st.st_mode)) return failWhy(error, "copy", src, "it is a folder, not a file");
    return copyFileStraight(error, src, st, dst);
}

// linkat with flags 0 does not follow a source link, so a link is hard-linked as a link. The new
// name shares the file's data with the source instead of copying it.
bool LinkOrCopyFile(std::u16string_view from, std::u16string_view to, std::u16string& error) {
    std::string src, dst;
    if (!nativeItemPath(error, "link", from, src) || !nativeItemPath(error, "link", to, dst)) return false;
    struct stat st;
    if (!lstatPath(src, st)) return failErrno(error, "link", src);
    if (S_ISDIR(st.st_mode)) return failWhy(error, "link", src, "it is a folder, not a file");
    if (faultInjected(vuFileOp_E::Link, dst)) return failErrno(error, "link to", dst);
    if (::linkat(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), 0) == 0) return true;
    // Storage cards (FAT) and some network file systems have no hard links; a full disk or a
    // name that exists are real failures.
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != EOPNOTSUPP && errno != ENOSYS)
        return failErrno(error, "link to", dst);
    // Only the errno values above, those saying the file system cannot make the link, fall back to
    // a full flushed copy.
    return copyFileStraight(error, src, st, dst);
}

// A source link is copied as a link, because lstat is used. The destination's missing parent
// folders are created, and an existing file there is replaced through copyOneItem's rename.
bool CopyFiles(std::u16string_view from, std::u16string_view to, std::u16string& error) {
    std::string src, dst;
    if (!nativeItemPath(error, "copy", from, src)) return false;
    struct stat st;
    if (!lstatPath(src, st)) return failErrno(error, "copy", src);
    if (S_ISDIR(st.st_mode)) return failWhy(error, "copy", src, "it is a folder, not a file");
    if (!resolveDestination(error, "copy", src, to, dst)) return false;
    if (!makeFolders(error, parentOf(dst))) return false;
    return copyOneItem(error, src, st, dst);
}

// Unlike CopyFiles, stat follows a link, so a picked link copies the regular file it names.
// followLinks=true has openSource open it the same way.
bool CopyPickedFile(std::u16string_view from, std::u16string_view to, std::u16string& error) {
    std::string src, dst;
    if (!nativeItemPath(error, "copy", from, src)) return false;
    struct stat st;
    if (::stat(src.c_str(), &st) != 0) return failErrno(error, "copy", src);
    if (!S_ISREG(st.st_mode)) return failWhy(error, "copy", src, "it is not a file");
    if (!resolveDestination(error, "copy", src, to, dst)) return false;
    if (!makeFolders(error, parentOf(dst))) return false;
    return copyOneItem(error, src, st, dst, true);
}

// Only non-folders are accepted. A link is unlinked, and what it names is left alone.
bool DeleteFiles(std::u16string_view path, std::u16string& error, bool /*silent*/) {
    std::string native;
    if (!nativeItemPath(error, "delete", path, native)) return false;
    struct stat st;
    if (!lstatPath(native, st)) return failErrno(error, "delete", native);
    if (S_ISDIR(st.st_mode)) return failWhy(error, "delete", native, "it is a folder, not a file");
    if (faultInjected(vuFileOp_E::Remove, native) || ::unlink(native.c_str()) != 0)
        return failErrno(error, "delete", native);
    return true;
}

// A non-folder source is also accepted, since copyTree hands it to copyOneItem.
bool CopyFolder(std::u16string_view from, std::u16string_view to, std::u16string& error) {
    std::string src, dst;
    if (!nativeItemPath(error, "copy", from, src)) return false;
    struct stat st;
    if (!lstatPath(src, st)) return failErrno(error, "copy", src);
    if (!resolveDestination(error, "copy", src, to, dst)) return false;
    // Without this check, copying "/a" into "/a/b" would keep finding its own new copies while it
    // recursed.
    if (S_ISDIR(st.st_mode) && isInsideOrSame(dst, src))
        return failWhy(error, "copy the folder", src, "the destination lies inside it");
    if (!makeFolders(error, parentOf(dst))) return false;
    return copyTree(error, src, dst);
}

// Works on a file as well, because deleteTree unlinks anything that is not a folder.
bool DeleteFolder(std::u16string_view path, std::u16string& error, bool /*silent*/) {
    std::string native;
    if (!nativeItemPath(error, "delete", path, native)) return false;
    // An empty name joined to an empty folder must never take the whole disk or a parent.
    const std::string name = baseNameOf(native);
    if (native == "/" || name == "." || name == "..")
        return failWhy(error, "delete", native, "it names the root or a folder by \".\" or \"..\"");
    // Done before deleting, so the stored current folder never names a removed folder.
    moveCurrentFolderOut(vuUtf8ToUtf16(native));
    return deleteTree(error, native);
}

bool MoveFolder(std::u16string_view from, std::u16string_view to, std::u16string& error) {
    std::string src, dst;
    if (!nativeItemPath(error, "move", from, src)) return false;
    struct stat st;
    if (!lstatPath(src, st)) return failErrno(error, "move", src);
    if (!resolveDestination(error, "move", src, to, dst)) return false;
    struct stat dt;
    // An existing destination is refused before anything moves, because the fallback paths below
    // have no atomic no-replace.
    if (lstatPath(dst, dt)) return failWhy(error, "move to", dst, "something with that name exists");
    if (S_ISDIR(st.st_mode) && isInsideOrSame(dst, src))
        return failWhy(error, "move the folder", src, "the destination lies inside it");
    if (!makeFolders(error, parentOf(dst))) return false;
    moveCurrentFolderOut(vuUtf8ToUtf16(src));
    if (faultInjected(vuFileOp_E::Rename, dst)) return failErrno(error, "move to", dst);
    // RENAME_NOREPLACE closes the gap between the existence check and the rename.
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace flag: the check above is the best there is.
        if (::rename(src.c_str(), dst.c_str()) == 0) return true;
    }
    // Only a move across file systems (EXDEV) goes on to the copy. Every other error ends the move
    // with the source untouched.
    if (errno != EXDEV) return failErrno(error, "move to", dst);
    // Another file system: a whole copy beside the destination, renamed into place, and only
    // then the source is deleted.
    std::string staging = siblingTempName(dst);
    if (!copyTree(error, src, staging)) {
        std::u16string ignored;  // the copy's failure is the one to report
        deleteTree(ignored, staging);
        return false;
    }
    // The same no-replace rename with the same fallback as above. On failure the staging copy is
    // removed and the source is untouched.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) != 0 &&
        ((errno != EINVAL && errno != ENOSYS) || ::rename(staging.c_str(), dst.c_str()) != 0)) {
        const bool r = failErrno(error, "move to", dst);
        std::u16string ignored;
        deleteTree(ignored, staging);
        return r;
    }
    // dst is already complete here. A failure leaves both copies, and the error text says the move
    // itself succeeded.
    if (!deleteTree(error, src)) {
        error = vuFormat(u"Moved \"%s\" to \"%s\", but the source could not be removed completely: %s",
                         src, dst, std::u16string(error));
        return false;
    }
    return true;
}

// A null path is refused and leaves the stored text unchanged.
bool SetCurrentFolder(const char16_t* path) {
    if (!path) return false;
    currentFolder() = path;
    return true;
}

void ResetCurrentFolder() { currentFolder() = vuWString_C(); }

// Always returns the length. The text is copied only when size leaves room for the final zero.
// Example: with a length of 5, a size of 6 copies, while a size of 5 copies nothing and returns 5,
// so the caller can retry with 6.
int GetCurrentFolder(int size, char16_t* buffer) {
    const std::u16string& text = currentFolder().Str();
    const int len = static_cast<int>(text.size());
    if (buffer && size > len) {
        text.copy(buffer, text.size());
        buffer[len] = 0;
    }
    return len;
}

// Example: ("/a", "b", true) gives "/a/b/". An empty folder gives just "b", and a folder that
// already ends in "/" gets no second slash.
vuWString_C JoinPath(std::u16string_view folder, std::u16string_view name, bool keep) {
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'/') path += u'/';
    path += name;
    if (keep) path += u'/';
    return vuWString_C(path);
}

// Returns a pointer into one static buffer, which the next call overwrites, so the caller must
// copy the text before calling again.
const char16_t* JoinPathStatic(std::u16string_view folder, std::u16string_view name) {
    static std::u16string buffer;
    buffer = JoinPath(folder, name, true).Str();
    return buffer.c_str();
}

// Creates only the last level, so a missing parent makes mkdir fail. A mkdir failure is ignored
// when a folder now stands there, for example one made at the same moment by another process.
bool CreateFolderIfMissing(std::u16string_view path, std::u16string& error) {
    std::string native;
    if (!nativeItemPath(error, "create the folder", path, native)) return false;
    if (isFolderTarget(native)) return true;
    if (faultInjected(vuFileOp_E::MakeFolder, native)) return failErrno(error, "create the folder", native);
    if (::mkdir(native.c_str(), 0777) != 0 && !isFolderTarget(native)) return failErrno(error, "create the folder", native);
    return true;
}

// Unlike CreateFolderIfMissing, missing parents are made too, through makeFolders.
bool CreateFolderPath(std::u16string_view path, std::u16string& error) {
    std::string native;
    if (!nativeItemPath(error, "create the folder", path, native)) return false;
    return makeFolders(error, native);
}

// Keeps the folder part and the extension that SplitFilePath finds and puts title between them.
vuWString_C ReplaceFileTitle(std::u16string_view path, std::u16string_view title) {
    const FilePathParts_S parts = SplitFilePath(path);
    std::u16string out(parts.dir);
    out += title;
    out += parts.ext;
    return vuWString_C(out);
}

// Works on a copy, so path itself is never changed. keep is passed to vuPathSetTrailingSlash as 0
// for true and 1 for false.
vuWString_C SetFinalSlash(std::u16string_view path, bool keep) {
    vuWString_C out(path);
    vuPathSetTrailingSlash(keep ? 0 : 1, out);
    return out;
}

namespace {

// One level of folder, files and folders together, in code-unit order of their paths.
void listOneLevel(std::u16string_view folder, CFileInfoArray& items) {
    items.AddDir(folder, u"*", false, CFileInfoArray::pathAscending, true);
}

// Makes two passes over the same listing: the first counts, so list.Reset can size the list, and
// the second adds. Store temporary names are left out of both, so the count matches what is added.
int fillList(std::u16string_view folder, FileNameList& list, bool folders, bool fullNames) {
    CFileInfoArray items;
    listOneLevel(folder, items);
    const auto listed = [folders](const CFileInfo& item) {
        return item.IsDirectory() == folders && !IsStoreTempName(item.GetFileNameOf().Str());
    };
    int count = 0;
    for (int i = 0; i < items.GetSize(); ++i)
        if (listed(items[i])) ++count;
    list.Reset(count);
    for (int i = 0; i < items.GetSize(); ++i) {
        const CFileInfo& item = items[i];
        if (!listed(item)) continue;
        list.Add(fullNames ? item.GetFileNameOf().Str() : item.GetFileTitle().Str(), item.GetFileExt().Str());
    }
    return list.GetCount();
}

// Compares exactly, code unit by code unit, with no case folding.
bool listHolds(const FileNameList& list, std::u16string_view name) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetName(i) == name) return true;
    return false;
}

}  // namespace

int ListSubFolders(std::u16string_view folder, FileNameList& list, bool fullNames) {
    return fillList(folder, list, true, fullNames);
}

int ListFiles(std::u16string_view folder, FileNameList& list, bool fullNames) {
    return fillList(folder, list, false, fullNames);
}

// The loop does not stop at a match, so when several items match, the last one in listing order
// wins. The result is joined without a final slash, and it is empty when nothing matches.
vuWString_C FindFile(std::u16string_view folder, std::u16string_view name, bool byFullName) {
    CFileInfoArray items;
    listOneLevel(folder, items);
    vuWString_C found;
    for (int i = 0; i < items.GetSize(); ++i) {
        const vuWString_C fileName = items[i].GetFileNameOf();
        if (IsStoreTempName(fileName.Str())) continue;
        if ((byFullName ? fileName : items[i].GetFileTitle()) == name) found = fileName;
    }
    if (found.IsEmpty()) return vuWString_C();
    return JoinPath(folder, found.Str(), false);
}

// Matches on the title alone, so a file with that title and any extension counts.
bool FileTitleExists(std::u16string_view folder, std::u16string_view title) {
    FileNameList list;
    ListFiles(folder, list, false);
    return listHolds(list, title);
}

// Matches the full folder name, and store temporary folders never count.
bool SubFolderExists(std::u16string_view folder, std::u16string_view name) {
    FileNameList list;
    ListSubFolders(folder, list, true);
    return listHolds(list, name);
}
