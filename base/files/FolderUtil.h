// Folder utilities: copying, moving, deleting and listing whole folders of the project store,
// and the path joins every caller uses. Both programs link them.
//
// Rules every function here keeps:
//  1. Names are literal: "*" and "?" in a path are ordinary characters, never patterns.
//  2. Symbolic links are never followed when copying, moving, listing or deleting: a link is
//     copied as a link and deleting it removes the link, never its target.
//  3. Paths are never cut short; a path the system cannot take is an error.
//  4. A destination that ends in "/" or names an existing folder means "into that folder, under
//     the source's own name". Missing folders on the way to a destination are made.
//  5. Copies replace existing files silently, and each file appears whole or not at all (it is
//     written beside its final name and renamed into place).
//  6. A move never replaces anything at its destination; across file systems it copies, then
//     deletes the source.
//  7. Every create, copy, rename and delete asks the file fault seam (vuFileFault.h) first:
//     MakeFolder with the folder made, Copy with the file written, Rename with the destination,
//     Remove with the item removed. A refused step fails the whole call.
//  8. Names starting with ".ravlet-" are the store's own temporary names (IsStoreTempName):
//     listings and folder copies pass over them.
//  9. A failure returns false with its text in error, naming the operation, the path and the
//     system's reason (the store's rules for failures: vuError.h); work already done before it
//     stays done (callers that need all-or-nothing copy into a staging folder).
#pragma once

#include <string>
#include <string_view>

#include "base/vusys/vuPath.h"
#include "base/vusys/vuWString.h"

class FileNameList;

// --- whole-item operations (true on success) ---------------------------------------------

// Copies one file (or link) from -> to. Fails when from names a folder or nothing.
bool CopyFiles(std::u16string_view from, std::u16string_view to, std::u16string& error);
// Copies a file the user picked from outside the store's folders, from -> to, as CopyFiles
// does but through symbolic links (rule 2 is for what the store itself walks): a link to a file
// gives a copy of that file, never a link that would dangle or point out of the project. Fails
// for anything but a regular file (a folder, a pipe, a device; without waiting on a pipe).
bool CopyPickedFile(std::u16string_view from, std::u16string_view to, std::u16string& error);
// Deletes one file (or link). Fails when path names a folder or nothing. Nothing is ever
// shown, so silent makes no difference; the handheld passes it.
bool DeleteFiles(std::u16string_view path, std::u16string& error, bool silent = true);
// Copies a folder with everything in it (or a single file) from -> to, merging into folders
// that exist. Fails when the destination lies inside the source.
bool CopyFolder(std::u16string_view from, std::u16string_view to, std::u16string& error);
// Deletes a folder with everything in it, or a single file or link. Moves the current folder
// out of path first (SetCurrentFolder). Refuses "/" and a path that ends in "." or "..".
bool DeleteFolder(std::u16string_view path, std::u16string& error, bool silent = true);
// Moves (renames) a folder or a single file. Fails when something exists at the destination.
// Moves the current folder out of from first.
bool MoveFolder(std::u16string_view from, std::u16string_view to, std::u16string& error);

// Replaces (or creates) the file at path with bytes: written beside it, flushed to the disk
// and renamed into place, so that the old or the new file is there whatever happens. Missing
// folders are made. Asks the fault seam for Open (the file) and Write (the file).
bool WriteFileAtomically(std::u16string_view path, std::string_view bytes, std::u16string& error);

// Copies the file or link from to the new name to, which must not exist: written straight
// there (no temporary name) and flushed. For folders that nobody sees yet, such as the new
// folder of a FolderSwap_C. Fails when from is a folder.
bool CopyFileNew(std::u16string_view from, std::u16string_view to, std::u16string& error);
// Gives the file from the second name to (a hard link: no data is written) where the file
// system allows it, else copies it as CopyFileNew does. to must not exist. Only for files
// that nobody changes in place afterwards (pictures, icons, attached files; never a database).
bool LinkOrCopyFile(std::u16string_view from, std::u16string_view to, std::u16string& error);

// Every temporary name the store makes starts with this prefix: files being copied
// (".ravlet-tmp-*"), folders being swapped (".ravlet-swap-*") and project locks
// (".ravlet-lock-*"). No project name starts with "." (ProjectName.h).
inline constexpr char16_t storeTempPrefix[] = u".ravlet-";
// True for such a name (the last part of a path, without "/"). Listings, copies and archives
// pass over them: a crash's leftover is never an image, icon, attachment or project.
bool IsStoreTempName(std::u16string_view name);

// What GetFolderContent finds at a path, with the values callers have always compared with.
enum FolderContent_E : int {
    folderContentNone = 0,    // nothing is there
    folderContentFolder = 1,  // a folder
    folderContentOther = 2,   // anything else: a file, a link, a device
};
// The path is one literal name (rule 1).
FolderContent_E GetFolderContent(std::u16string_view path);

// The program-wide current folder (there is no chdir: it is only a text). DeleteFolder and
// MoveFolder move it up out of the item they remove, unless that lies directly in "/".
bool SetCurrentFolder(const char16_t* path);  // false for null
// Returns the length; copies the text with its terminator into buffer when size leaves room.
int GetCurrentFolder(int size, char16_t* buffer);
// Empties the current folder, as at the start of the process.
void ResetCurrentFolder();

// --- paths --------------------------------------------------------------------------------

// folder + "/" (unless folder is empty or ends with one) + name + "/"; keep = false drops the
// final "/" again. ("/w/", "p", true) gives "/w/p/"; ("", "p", false) gives "p".
vuWString_C JoinPath(std::u16string_view folder, std::u16string_view name, bool keep);
// JoinPath with keep, in one static buffer that every call overwrites: copy it at once.
const char16_t* JoinPathStatic(std::u16string_view folder, std::u16string_view name);
// Creates the folder (one level) when it is not an existing folder. True when it exists
// afterwards; callers may ignore the result (and error with it).
bool CreateFolderIfMissing(std::u16string_view path, std::u16string& error);
// Creates the folder with every missing folder on its way (a link to a folder counts as one).
// True when it exists afterwards; false with error naming the folder that could not be made.
bool CreateFolderPath(std::u16string_view path, std::u16string& error);
// The path with its file title replaced: "/i/old.png", "new" gives "/i/new.png".
vuWString_C ReplaceFileTitle(std::u16string_view path, std::u16string_view title);
// A copy with one final "/" added (keep) or removed (not keep).
vuWString_C SetFinalSlash(std::u16string_view path, bool keep);

// --- listings (one level, sorted by UTF-16 code units; store temporary names left out) -----

// Resets list, then one entry per sub-folder: name = its file name (fullNames) or title,
// ext = its extension. Returns the count. A missing folder gives an empty list.
int ListSubFolders(std::u16string_view folder, FileNameList& list, bool fullNames = true);
// The same for every entry that is not a folder: name = file name (fullNames) or title.
int ListFiles(std::u16string_view folder, FileNameList& list, bool fullNames);
// The path of the last entry (files and folders alike) whose file name (byFullName) or title
// equals name exactly: JoinPath (folder, its file name, no final "/"). Empty when none.
vuWString_C FindFile(std::u16string_view folder, std::u16string_view name, bool byFullName);
bool FileTitleExists(std::u16string_view folder, std::u16string_view title);
bool SubFolderExists(std::u16string_view folder, std::u16string_view name);
