// Durable replacement of saved files and folders.
//
// Invariants of every save that goes through here:
//   1. A file is replaced by a complete copy written beside it (a temporary name in the same
//      folder), flushed to the disk, then renamed over the old one: a reader sees the old or the
//      new file, never a part (CopyFiles does the first three steps).
//   2. After the rename the folder itself is flushed, so the new name survives a power cut.
//   3. A folder is built whole elsewhere (a staging folder) and moved into place in one step;
//      the old folder is deleted only once the new one stands in its place.
#pragma once

#include <string>
#include <string_view>

// Flushes a folder's entries (new, renamed and removed names) to the disk. False with error
// set on failure (vuError.h).
bool SyncFolder(std::u16string_view folder, std::u16string& error);

// Copies from over to (invariant 1) and flushes to's folder (invariant 2). False with
// error set on failure, to unchanged.
bool ReplaceFileDurably(std::u16string_view from, std::u16string_view to, std::u16string& error);

// Moves the folder from to to, which must not exist (invariant 3), and flushes to's parent.
// False with error set on failure.
bool MoveFolderDurably(std::u16string_view from, std::u16string_view to, std::u16string& error);
