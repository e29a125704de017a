// PrjErr: the result code of the workspace manager, the icon pools and the document's project
// commands. 0 is success; 1 to 22 name a failure, shown to the user with the text of
// prjErrText and the object's name in place of "%s". Codes 9, 13 and 15 carry no name.
// Codes 1 to 21 keep the texts users have always seen; 22 is ours (ProjectLock.h). The code is
// what callers decide on; the detailed reason travels beside it as vuError.h says.
#pragma once

#include <string_view>

#include "base/vusys/vuWString.h"

using PrjErr = int;

enum : PrjErr {
    prjErrOk = 0,
    prjErrCopyFile = 1,          // a file copy failed
    prjErrCreateFolder = 2,      // a folder could not be created
    prjErrCreateFile = 3,        // a file could not be created
    prjErrCreateMap = 4,         // a map could not be created
    prjErrDeleteFile = 5,        // a file or folder could not be deleted
    prjErrDeleteMap = 6,         // a map could not be deleted
    prjErrDeletePrj = 7,         // a project or template folder could not be deleted
    prjErrDeleteTemplate = 8,    // an old template could not be deleted
    prjErrIconName = 9,          // an icon name exists or is refused
    prjErrIconExists = 10,       // an icon exists
    prjErrNotFolder = 11,        // the workspace path names a file
    prjErrMoveFile = 12,         // a file could not be moved
    prjErrNoProject = 13,        // no project is open
    prjErrOpenPrj = 14,          // a project could not be opened
    prjErrPrjName = 15,          // the project name exists or is refused
    prjErrNoSuchPrj = 16,        // the project does not exist
    prjErrRenamePrj = 17,        // a project folder could not be moved to its new name
    prjErrRenameFolder = 18,     // a folder could not be moved to its new name
    prjErrFlushDB = 19,          // the database's counters could not be written
    prjErrNoSuchTemplate = 20,   // the template does not exist
    prjErrTemplateExists = 21,   // a template of that name exists (the replace question)
    prjErrPrjInUse = 22,         // another running program holds the project (ProjectLock_C)
    prjErrLast = 22,
};

// The message of code with "%s" still in it (codes 9, 13 and 15 have none); null for 0 and for
// every code outside 1 to 22. The texts are the ones the users have always seen, spelling
// included.
const char16_t* prjErrText(PrjErr code);

// The message with name put in for "%s"; empty for codes that show nothing.
vuWString_C prjErrMessage(PrjErr code, std::u16string_view name);
