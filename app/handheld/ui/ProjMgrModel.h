// The project manager behind ProjMgrDlg: the workspace's projects, Open (the project and its
// first map), Delete (after a question), and what follows an import.
//
// Rules:
//   1. The list is the workspace's projects in their order. The project to select is the first
//      whose name starts with the given text (A to Z without case); without one the first
//      project is selected.
//   2. Open with no selection closes with no chosen name. Otherwise the project is opened
//      (the open one closed first through the document's notification, also when it is the
//      same); a failure shows "Can not open project %s" and the dialog stays. With a map the
//      first one is shown and the dialog closes; a project without maps leaves it open.
//   3. Delete does nothing without a selection or when the entry is no longer a project of the
//      workspace. Otherwise it asks "Are you sure you want to delete project %s?"; Yes deletes
//      (the open project is closed first); a failure shows "Can not delete project %s. Files
//      locked by other applications."; a success removes the entry and marks the project set
//      changed. The dialog stays either way.
//   4. After the import dialog: the dialog closes and the project set is marked changed. An
//      import that produced a project opens it as Open does (its first map shown); one that
//      produced none asks to be shown again, and the caller shows a fresh manager with the
//      handed-back name selected.
#pragma once

#include <string_view>
#include <vector>

#include "app/handheld/ui/PrjOpening.h"
#include "base/vusys/vuWString.h"

namespace handheld {
class PrjMapLists_C;
}

class ProjMgrModel_C {
public:
    enum result_E { stayOpen, closeOk };

    // prompts may be null (nothing is asked: Delete then does nothing).
    ProjMgrModel_C(handheld::PrjWorkspaceMgr_C& mgr, handheld::PrjMapLists_C& cache, PrjPrompts_V* prompts,
                   HhMapOpener_F open);

    // Rule 1: returns the index to select (-1 with no project).
    int FillList(std::u16string_view toSelect);
    const std::vector<vuWString_C>& GetNames() const { return names_; }

    // Rule 2 for the selected entry (-1: none).
    result_E Open(int selected);
    // Rule 2 for a name (also after an import).
    result_E OpenAndShow(std::u16string_view name);
    // Rule 3: true when the entry went (the window removes it too).
    bool Delete(int selected);
    // Rule 4 with the name the import dialog handed back (empty: nothing imported).
    result_E AfterImport(std::u16string_view imported);

    const vuWString_C& GetChosen() const { return chosen_; }
    bool IsShowAgain() const { return showAgain_; }
    const vuWString_C& GetHandedBack() const { return handedBack_; }

private:
    handheld::PrjWorkspaceMgr_C& mgr_;
    handheld::PrjMapLists_C& cache_;
    PrjPrompts_V* prompts_;
    HhMapOpener_F open_;
    std::vector<vuWString_C> names_;  // list order
    vuWString_C chosen_;              // the project Open or an import chose
    vuWString_C handedBack_;          // the last import's project; empty when none
    bool showAgain_ = false;
};
