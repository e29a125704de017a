// The workspace folder as both programs' managers use it: choosing it, listing its projects
// and finding a project's folder by name.
//
// Rules:
//   1. A workspace is an absolute path: a relative one would resolve against the current
//      folder, which no operation of the store ever uses.
//   2. Project folders are the workspace's sub-folders whose names do not start with "."; the
//      store's staging folders start with one (WorkingCopy.h), so they never show as projects.
//   3. Project names compare without case (A to Z); an exact match wins, and the name used is
//      the folder's name on disk.
#pragma once

#include <string>
#include <string_view>

#include "base/vusys/vuWString.h"
#include "base/workspace/PrjErr.h"

class FileNameList;

// Checks and makes the workspace folder: 11 when the path names something that is not a
// folder, 2 when it is empty, relative or cannot be made (why tells which). On success
// workspace receives the folder with a final "/", interrupted folder swaps in it are finished
// or undone (RecoverFolderSwaps) and lock files nobody holds are removed; on failure it is left
// as it was.
PrjErr prjPrepareWorkspaceFolder(std::u16string_view folder, vuWString_C& workspace, std::u16string& why);

// Resets list to the project folders of workspace (rule 2), ascending code-unit order, full
// names. An empty workspace gives an empty list. Returns the count.
int prjListFolders(std::u16string_view workspace, FileNameList& list);

// The project folder's name on disk for name (rule 3); empty when there is none or no
// workspace.
vuWString_C prjFindFolderName(std::u16string_view workspace, std::u16string_view name);
