// The record an export leaves in its staging folder: a file "archive" holding the archive's path
// (UTF-8, under 64 KiB, no NUL). Export writes it before anything else (ProjectArchive.h,
// invariant 6); the workspace manager's start-up clean-up reads it from each stale staging
// folder and removes the temporary archive a killed export left beside the archive.
#pragma once

#include <string>
#include <string_view>

#include "base/vusys/vuWString.h"

// False with errorText when the record cannot be written.
bool prjWriteExportRecord(std::u16string_view stagingFolder, std::u16string_view archivePath, std::u16string& errorText);

// Removes the temporary archives beside the recorded archive; nothing when the folder holds no
// readable record.
void prjRemoveStaleExportFiles(const vuWString_C& stagingFolder);
