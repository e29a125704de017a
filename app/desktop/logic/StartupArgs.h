// What the desktop program does last at start-up, decided from its arguments:
//   - an argument that is, whole, "-test:NAME" (the key "test" in any case, NAME exact) runs
//     the test procedure NAME; "-test" alone (or "-test:") names none: nothing runs and the
//     Project Manager stays closed;
//   - otherwise the first argument is a project archive to import (whatever it holds: a name
//     with blanks or "-test:" inside it is still a file), then the Project Manager opens;
//   - with no argument the Project Manager opens.
#pragma once

#include <string>
#include <vector>

#include "base/vusys/vuWString.h"

struct StartupAction_S {
    enum kind_E { ProjectManager, ImportArchive, RunTest };
    kind_E kind = ProjectManager;
    vuWString_C value;  // the archive path, or the test procedure's name (may be empty)
};

// args: the program's arguments without argv[0], as UTF-16.
StartupAction_S DecideStartupAction(const std::vector<std::u16string>& args);
