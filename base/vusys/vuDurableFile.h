// The one durable file writer: every file of the store that replaces an earlier version in
// place (map images, the tile index, settings, the folder utilities' atomic write) goes
// through it.
//
// Rules it keeps:
//  1. The bytes go to a hidden sibling of the final name, ".ravlet-tmp-<pid>-<n>", created new
//     (O_EXCL). Names starting with ".ravlet-" are the store's own temporary names: listings,
//     copies and archives pass over them (IsStoreTempName in FolderUtil.h), so a crash's
//     leftover never shows up as an image, and two writers never share a temporary file.
//  2. The sibling is written whole, flushed to the disk (fsync) and closed before it is renamed
//     over the final name; then the folder is flushed, so the new name survives a crash too.
//  3. Before the rename, every failure removes the sibling: the old file (or no file) stays in
//     place, whole. A failed folder flush after the rename is reported; the new file is whole.
//  4. Right before each call that changes the disk it asks the file fault seam (vuFileFault.h),
//     always with the final path: Open before the sibling is created, Write before each write
//     call, Sync before the file is flushed, Rename before the rename, and Sync with the folder's
//     path before the folder is flushed.
//  5. Failures follow the store's one shape (vuError.h): bool outside, and the text "Cannot <operation>
//     "<path>": <reason>." in ErrorText() (cleared at the start of each public call) or in
//     the error out-parameter of vuWriteFileDurably.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/vusys/vuFd.h"

class vuDurableFile_C {
public:
    vuDurableFile_C() = default;
    // Abandons (removes the sibling) unless Commit succeeded.
    ~vuDurableFile_C();
    vuDurableFile_C(const vuDurableFile_C&) = delete;
    vuDurableFile_C& operator=(const vuDurableFile_C&) = delete;

    // Creates the hidden sibling of path. The folder must exist.
    bool Open(std::u16string_view path);
    // Appends bytes; false after a failure (the file is then abandoned).
    bool Write(const void* data, size_t size);
    // Flushes, renames over the final name and flushes the folder (rules 2 and 3).
    bool Commit();
    // Removes the sibling; the final name is untouched. Safe to call at any time.
    void Abandon();

    bool IsOpen() const { return fd_.IsOpen(); }
    const std::u16string& ErrorText() const { return error_; }
    // The sibling's path while open (tests and crash-point harnesses).
    const std::u16string& TempPath() const { return temp_; }

private:
    bool Fail(std::string_view operation, std::u16string_view path, int err);

    vuFd_C fd_;
    std::u16string path_;   // the final name
    std::u16string temp_;   // the hidden sibling; empty when none exists
    std::u16string error_;  // last failure; cleared by each public call
};

// Replaces (or creates) path with size bytes through vuDurableFile_C. False with error set.
bool vuWriteFileDurably(std::u16string_view path, const void* data, size_t size, std::u16string& error);
bool vuWriteFileDurably(std::u16string_view path, std::string_view bytes, std::u16string& error);

// The hidden sibling name of rule 1 for path ("/a/x.jpg" gives "/a/.ravlet-tmp-<pid>-<n>").
std::u16string vuHiddenSiblingName(std::u16string_view path);
// The process-wide counter behind every temporary name of the store (thread-safe).
unsigned vuNextTempNumber();

// Flushes a folder's entries to the disk (fsync of the folder). Asks the fault seam for Sync
// with the folder's path. File systems that cannot flush a folder count as success.
bool vuSyncFolder(std::u16string_view folder, std::u16string& error);
