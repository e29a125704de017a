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
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/workspace/ArchiveExtract.h"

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
long long CountZipFolderEntries(std::u16string_view folder, int depth, std::u16string& errorText);

// Name for an imported project: title itself when free, else "%s%d" of the title and 2, 3, ...
// 1001, the first for which exists() is false; empty when all are taken.
std::u16string NextFreePrjName(std::u16string_view title, const std::function<bool(std::u16string_view)>& exists);

// The archive of a whole project folder (export's private copy, its tile pyramid already cut):
// ZipFolder from the top into a new archive at archivePath, which appears only when whole.
// progress, when given, gets the entry count as its total. False with errorText (naming the
// archive) on failure; an existing file at archivePath is then left as it was.
bool WriteProjectArchive(std::u16string_view folder, std::u16string_view archivePath, vuProgress_C* progress,
                         std::u16string& errorText);

// Export's work on its private copy of a project: cuts the tile pyramids into
// {copyFolder}/imagegrid (ExportTilePyramid), writes the archive (WriteProjectArchive) and
// removes "imagegrid" again. Never run on a live project folder: the caller hands a copy.
// progress (may be null) runs through the two steps in turn. False with errorText on failure;
// no partial archive is left.
bool ExportFolderAsArchive(std::u16string_view copyFolder, std::u16string_view archivePath, vuProgress_C* progress,
                           std::u16string& errorText);

// Import's work up to the choice of the project's name: extracts the archive into a new
// staging folder inside workspaceFolder, named ".import-" and six hex digits (a leading "."
// that the project-name check refuses, so it never meets a project), rebuilds the full images
// from the tiles (RebuildImagesFromTiles) and removes "imagegrid". On success stagingFolder
// names the whole project, ready to be moved into place; otherwise nothing is left and
// errorText says why.
ArchiveErr_E StageArchiveImport(std::u16string_view archivePath, std::u16string_view workspaceFolder,
                                vuProgress_C* progress, std::u16string& stagingFolder, std::u16string& errorText);
