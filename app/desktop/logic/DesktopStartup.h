// The start-up steps of the desktop program that decide something, without windows.
#pragma once

#include <string_view>

#include "base/project/PrjDocument.h"
#include "base/vusys/vuWString.h"
#include "base/workspace/PrjErr.h"

class PrjWorkspaceMgr_C;

struct WorkspaceChoice_S {
    vuWString_C folder;        // the workspace in use ("/" at the end); empty when none could be set
    bool openOptions = false;  // the stored folder was unusable: the user should choose another
};

// The workspace folder:
//   1. "Workspace_Location" from the settings; when absent or empty, defaultFolder (the
//      documents folder + "Ravlet_Workspace"), written back without its final "/".
//   2. The manager gets the program folder (Init) and the workspace (SetWorkspace, which
//      makes a missing folder). A program folder that could not be made whole is said in an
//      error box (code 2 with the folder and the reason), and the start goes on.
//   3. A stored folder that is a file or cannot be made: the error box with that folder, then
//      the default folder (the setting is left for the user to change) and openOptions. The
//      manager never keeps an empty workspace that later commands would resolve against the
//      current folder; when the default fails too, its error box follows and the workspace
//      stays unset (project commands then fail with their own errors).
WorkspaceChoice_S InitWorkspaceFolder(PrjWorkspaceMgr_C& mgr, std::u16string_view programFolder,
                                      std::u16string_view defaultFolder, PrjPrompts_V& prompts);

// The error box of the project commands: the code's text with the name put in, an error icon
// and an OK button. Nothing for code 0 and codes outside 1 to 21. The name is never read as a
// format. A reason, when given, goes on a line of its own below.
void ShowPrjErrorMsg(PrjPrompts_V& prompts, PrjErr code, std::u16string_view name, std::u16string_view reason = {});
