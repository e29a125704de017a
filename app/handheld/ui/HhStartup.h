// The handheld's start-up after its frame stands: folders, the project list, the import
// dialog when the workspace holds no project, then the map list.
#pragma once

#include <string_view>

#include "base/workspace/PrjErr.h"

class HhOptions_C;
namespace handheld {
class PrjWorkspaceMgr_C;
}

// The dialogs start-up opens; the program shows them modally, tests record them.
class HhStartupDialogs_V {
public:
    virtual void ShowImport() = 0;
    virtual void ShowMapList() = 0;

protected:
    ~HhStartupDialogs_V() = default;
};

// In order: the workspace is chosen and handed to the manager with the program folder; the
// projects are listed; with none the import dialog opens; then the map list. Returns the
// workspace manager's result (a workspace it refused leaves the project list empty).
PrjErr HhRunStartup(std::u16string_view programFolder, HhOptions_C& options, handheld::PrjWorkspaceMgr_C& mgr,
                    HhStartupDialogs_V& dialogs);
