// Project archives ("*.bwm"): the ZIP a project travels in between the desktop and the handheld.
//
// Entry order written by ZipFolder (importers and people comparing archives rely on it):
//   1. Depth first; within a folder the entries in ascending UTF-16 code-unit order of their
//      names (upper-case before lower-case, no locale), folders and files mixed.
//   2. A folder's own entry ("icon/") comes right before its content ("icon/a.png").
//   3. At the top level (depth 1) a folder whose title (name without its last dot and what
//      follows) is "image" in any case is left out with all it holds: the full map images
//      travel as tile pyramids instead. "maps/image/" deeper down is kept.
//   4. Symbolic links and special files are not archived (links are never followed).
//
// Failures: a code or bool outside, the reason in the error-text out-parameter (vuError.h).
#pragma once

#include <string>
#include <string_view>

#include "base/vusys/vuWString.h"
#include "base/archive/ArchiveExtract.h"
#include "base/workspace/PrjErr.h"

class PrjWorkspaceMgr_C;
class ZipWriter_C;
class vuProgress_C;

// Adds the content of folder (a path ending with "/") to the open archive, under names that
// start with prefix + "/" (no prefix: names relative to folder); depth is 1 for the archive's
// top. progress, when given, advances by one per entry and its cancel flag is checked between
// entries. False with errorText set on any failure; the archive is then abandoned.
bool ZipFolder(ZipWriter_C& zip, std::u16string_view folder, std::u16string_view prefix, int depth,
               vuProgress_C* progress, std::u16string& errorText);

// The number of entries ZipFolder would add, for a progress total; -1 with errorText set when a
// folder cannot be listed.
long long prjCountZipFolderEntries(std::u16string_view folder, int depth, std::u16string& errorText);

// Numbers an imported project's name takes when its title is taken: "Tour2" ... "Tour1001"
// (NextFreeName.h).
constexpr int firstImportNumber = 2;
constexpr int lastImportNumber = 1001;

// The archive of a whole project folder (export's private copy, its tile pyramid already cut):
// ZipFolder from the top into a new archive at archivePath, which appears only when whole.
// progress, when given, gets the entry count as its total. False with errorText (naming the
// archive) on failure; an existing file at archivePath is then left as it was.
bool prjWriteProjectArchive(std::u16string_view folder, std::u16string_view archivePath, vuProgress_C* progress,
                         std::u16string& errorText);

// Export's work on its private copy of a project: cuts the tile pyramids into
// {copyFolder}/imagegrid (ExportTilePyramid), writes the archive (prjWriteProjectArchive) and
// removes "imagegrid" again. Never run on a live project folder: the caller hands a copy.
// progress (may be null) runs through the two steps in turn. False with errorText on failure;
// no partial archive is left.
bool prjExportFolderAsArchive(std::u16string_view copyFolder, std::u16string_view archivePath, vuProgress_C* progress,
                           std::u16string& errorText);

// Import's work up to the choice of the project's name: extracts the archive into targetFolder
// (which must not exist; the caller's staging area), rebuilds the full images from the tiles
// (RebuildImagesFromTiles) and removes "imagegrid". On success targetFolder holds the whole
// project, ready to be moved into place; otherwise nothing of it is left and errorText says
// why.
ArchiveErr_E prjStageArchiveImport(std::u16string_view archivePath, std::u16string_view targetFolder,
                                vuProgress_C* progress, std::u16string& errorText);

// --- the workspace manager's archive operations -------------------------------------------
//
// Invariants (tests name the point they check):
//   1. Export always works on a private copy in a staging folder of the working-copy root,
//      never inside a live project folder: the open project is copied with its unsaved changes
//      (CopyPrjTo), any other project with CopyFolder.
//   2. The archive appears at its path only when whole; a failed export leaves no partial
//      archive and an existing file there untouched.
//   3. Import builds the whole project (extracted, images rebuilt, tiles removed) in a staging
//      folder before anything in the workspace changes; a bad archive changes nothing and
//      asks nothing.
//   4. The replace question comes only once the new project is whole; on "Yes" the new one
//      takes the old one's place in one step (FolderSwap_C) and only then is the old one
//      deleted. A project another program holds (ProjectLock_C) is not replaced: the import
//      gets a name of its own.
//   5. The archive's title becomes a project name only when prjIsSafeName accepts it.
//   6. Export records the archive's path in its staging folder before it writes anything, and
//      holds the lock of a project that is not open while it copies it; the next start removes
//      the temporary archive a killed export left (ExportRecord.h).

// Exports project name of the workspace to archivePath. 0; 16 when there is no such project;
// 22 when another program has it open;
// 19 when the open project's counters cannot be written; CopyPrjTo's codes (1, 2) or 1 when the
// copy of a closed project fails; 2 when no staging folder can be made; 3 when the archive
// cannot be written (shown with the archive's path; a cancel through progress also gives 3
// with progress->IsCancelled() set); 5 when the temporary copy cannot be deleted (the archive
// is whole then). errorText receives the detailed reason on failure and is emptied on success.
PrjErr ExportPrj(PrjWorkspaceMgr_C& mgr, std::u16string_view name, std::u16string_view archivePath,
                 vuProgress_C* progress, std::u16string& errorText);

// Imports the archive as a new project of the workspace and returns its name (the archive's
// title, or "%s%d" of it with 2 to 1001 when taken); the project is not opened. On failure the
// name is empty and err is: 15 when the title is refused as a project name; 14 when the
// archive cannot be read, is neither format, is damaged, holds a refused entry or no project
// (shown with the archive's path; a cancel also gives 14 with progress->IsCancelled() set); 3
// when the extracted project cannot be written (a full disk); 2 when no staging folder can be
// made, no free name is found or the project cannot be moved into place. Asks the replace
// question through mgr's prompts (none: the default, No). errorText receives the detailed
// reason on failure and is emptied on success.
vuWString_C ImportPrj(PrjWorkspaceMgr_C& mgr, std::u16string_view archivePath, PrjErr& err,
                      vuProgress_C* progress, std::u16string& errorText);
