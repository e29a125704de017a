/*
 * A SQLite file layer that wraps the default layer so that the file-fault hooks can fail chosen
 * writes, truncations, syncs, creating opens and deletes. kwnSeamVfsName registers it on its first
 * call and returns its name for opening a connection; registration records the default layer in
 * inner, which every forwarding function then uses. Each open file is a seamFile_S header
 * followed, at innerOffset, by the wrapped layer's own file, and every method of seamMethods
 * passes its call on to that inner file unless a hook refuses it. Reads, locks and shared-memory
 * calls are never refused.
 */
#include "base/projectdb/kwnSeamVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuText.h"

namespace {

constexpr const char* vfsName = "ravlet-seam";

// Set by registerVfs before this layer can be found by name, so the forwarding functions use it
// without a check.
sqlite3_vfs* inner = nullptr;  // the wrapped default layer

// An open file: our header, the wrapped layer's file right behind it.
struct seamFile_S {
    sqlite3_file base;
    const char* path;  // SQLite keeps the name alive until the file is closed; may be none
};

// Rounds the header size up to a multiple of the strictest alignment so the inner file starts
// properly aligned: with a 24-byte header and 16-byte alignment, (24 + 15) / 16 * 16 = 32.
constexpr size_t innerOffset = (sizeof(seamFile_S) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                               alignof(std::max_align_t);

sqlite3_file* innerOf(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + innerOffset); }

// Without an installed hook nothing is converted and nothing is refused; a missing path is asked
// about as an empty text.
bool refused(vuFileOp_E op, const char* path) {
    if (!vuFileFaultInstalled()) return false;
    return vuFileFaultInjected(op, vuUtf8ToUtf16(path ? path : ""));
}

// Only reached once vfsOpen has set our methods, which it does only after the inner layer set its
// own; the check keeps a half-opened inner file from being closed.
int xClose(sqlite3_file* f) {
    sqlite3_file* in = innerOf(f);
    return in->pMethods ? in->pMethods->xClose(in) : SQLITE_OK;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    sqlite3_file* in = innerOf(f);
    return in->pMethods->xRead(in, buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // A refused write returns SQLite's write error, which makes the running step fail; truncation
    // below is counted as a write too.
    if (refused(vuFileOp_E::Write, reinterpret_cast<seamFile_S*>(f)->path)) return SQLITE_IOERR_WRITE;
    sqlite3_file* in = innerOf(f);
    return in->pMethods->xWrite(in, buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (refused(vuFileOp_E::Write, reinterpret_cast<seamFile_S*>(f)->path)) return SQLITE_IOERR_TRUNCATE;
    sqlite3_file* in = innerOf(f);
    return in->pMethods->xTruncate(in, size);
}
int xSync(sqlite3_file* f, int flags) {
    if (refused(vuFileOp_E::Sync, reinterpret_cast<seamFile_S*>(f)->path)) return SQLITE_IOERR_FSYNC;
    sqlite3_file* in = innerOf(f);
    return in->pMethods->xSync(in, flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    sqlite3_file* in = innerOf(f);
    return in->pMethods->xFileSize(in, size);
}
int xLock(sqlite3_file* f, int level) {
    sqlite3_file* in = innerOf(f);
    return in->pMethods->xLock(in, level);
}
int xUnlock(sqlite3_file* f, int level) {
    sqlite3_file* in = innerOf(f);
    return in->pMethods->xUnlock(in, level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    sqlite3_file* in = innerOf(f);
    return in->pMethods->xCheckReservedLock(in, out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    sqlite3_file* in = innerOf(f);
    return in->pMethods->xFileControl(in, op, arg);
}
int xSectorSize(sqlite3_file* f) {
    sqlite3_file* in = innerOf(f);
    return in->pMethods->xSectorSize(in);
}
int xDeviceCharacteristics(sqlite3_file* f) {
    sqlite3_file* in = innerOf(f);
    return in->pMethods->xDeviceCharacteristics(in);
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    sqlite3_file* in = innerOf(f);
    // Inner method tables older than version 2 have no shared-memory entries: map and lock then
    // report an error, while barrier and unmap do nothing.
    if (in->pMethods->iVersion < 2 || !in->pMethods->xShmMap) return SQLITE_IOERR_SHMMAP;
    return in->pMethods->xShmMap(in, region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    sqlite3_file* in = innerOf(f);
    if (in->pMethods->iVersion < 2 || !in->pMethods->xShmLock) return SQLITE_IOERR_SHMLOCK;
    return in->pMethods->xShmLock(in, offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    sqlite3_file* in = innerOf(f);
    if (in->pMethods->iVersion >= 2 && in->pMethods->xShmBarrier) in->pMethods->xShmBarrier(in);
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    sqlite3_file* in = innerOf(f);
    if (in->pMethods->iVersion < 2 || !in->pMethods->xShmUnmap) return SQLITE_OK;
    return in->pMethods->xShmUnmap(in, deleteFlag);
}
// A null page with success tells SQLite that nothing is memory-mapped, so it reads through xRead
// instead.
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    sqlite3_file* in = innerOf(f);
    if (in->pMethods->iVersion < 3 || !in->pMethods->xFetch) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return in->pMethods->xFetch(in, at, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    sqlite3_file* in = innerOf(f);
    if (in->pMethods->iVersion < 3 || !in->pMethods->xUnfetch) return SQLITE_OK;
    return in->pMethods->xUnfetch(in, at, p);
}

// Declared as version 3 so SQLite may call the shared-memory and fetch entries; each of them
// checks the inner table's version itself.
const sqlite3_io_methods seamMethods = {
    3,          xClose,      xRead,     xWrite,      xTruncate,   xSync,
    xFileSize,  xLock,       xUnlock,   xCheckReservedLock,       xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap,
    xFetch,     xUnfetch,
};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<seamFile_S*>(f);
    // Cleared first so that, when the open is refused or the inner open fails, SQLite finds no
    // methods and never calls xClose on this file.
    file->base.pMethods = nullptr;
    file->path = name;
    // Only opens that may create a file are refused; opening an existing file always passes
    // through.
    if ((flags & SQLITE_OPEN_CREATE) && refused(vuFileOp_E::Open, name)) return SQLITE_CANTOPEN;
    sqlite3_file* in = innerOf(f);
    const int rc = inner->xOpen(inner, name, in, flags, outFlags);
    // The wrapped file is closed through us only when the wrapped layer opened it.
    if (in->pMethods) file->base.pMethods = &seamMethods;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // A refused delete, such as a journal's, reports SQLite's delete error.
    if (refused(vuFileOp_E::Remove, name)) return SQLITE_IOERR_DELETE;
    return inner->xDelete(inner, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return inner->xAccess(inner, name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return inner->xFullPathname(inner, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return inner->xDlOpen(inner, name); }
void vfsDlError(sqlite3_vfs*, int n, char* out) { inner->xDlError(inner, n, out); }
void (*vfsDlSym(sqlite3_vfs*, void* lib, const char* sym))(void) { return inner->xDlSym(inner, lib, sym); }
void vfsDlClose(sqlite3_vfs*, void* lib) { inner->xDlClose(inner, lib); }
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return inner->xRandomness(inner, n, out); }
int vfsSleep(sqlite3_vfs*, int micros) { return inner->xSleep(inner, micros); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return inner->xCurrentTime(inner, out); }
int vfsGetLastError(sqlite3_vfs*, int n, char* out) {
    return inner->xGetLastError ? inner->xGetLastError(inner, n, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    // Fallback for an inner layer without the integer clock: days times 86400000 milliseconds, so
    // day 2.5 gives 216000000.
    if (inner->iVersion >= 2 && inner->xCurrentTimeInt64) return inner->xCurrentTimeInt64(inner, out);
    double day = 0;
    const int rc = inner->xCurrentTime(inner, &day);
    *out = static_cast<sqlite3_int64>(day * 86400000.0);
    return rc;
}

const char* registerVfs() {
    inner = sqlite3_vfs_find(nullptr);
    if (!inner) return nullptr;
    static sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per file, room for our header, the padding and the inner
    // file.
    vfs.szOsFile = static_cast<int>(innerOffset) + inner->szOsFile;
    vfs.mxPathname = inner->mxPathname;
    vfs.zName = vfsName;
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPathname;
    vfs.xDlOpen = vfsDlOpen;
    vfs.xDlError = vfsDlError;
    vfs.xDlSym = vfsDlSym;
    vfs.xDlClose = vfsDlClose;
    vfs.xRandomness = vfsRandomness;
    vfs.xSleep = vfsSleep;
    vfs.xCurrentTime = vfsCurrentTime;
    vfs.xGetLastError = vfsGetLastError;
    vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // Registered without making it the default, so only connections that name this layer use it;
    // null when no default layer exists or registration fails, and the open of the database then
    // fails.
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfsName : nullptr;
}

}  // namespace

const char* kwnSeamVfsName() {
    // The static makes registration happen once; a failed registration is not retried and every
    // later call returns null.
    static const char* name = registerVfs();
    return name;
}
