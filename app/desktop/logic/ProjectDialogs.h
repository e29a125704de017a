// The rules of the project dialogs (New Project, Project Manager, Rename, Save As, Save As
// Template), without their windows. The dialogs pass what the user chose to the recorded
// project commands (prjCmdObj_C), which report failures themselves.
#pragma once

#include <string_view>
#include <vector>

#include "base/project/PrjDocument.h"
#include "base/vusys/vuWString.h"

class prjCmdObj_C;
class CLomzoDoc;

inline constexpr char16_t kNamePlaceholder[] = u"<Enter Name>";
inline constexpr char16_t kMustGiveName[] = u"You must give a name.";

// An empty name or the placeholder itself: the message in an OK box and false.
bool CheckDialogName(std::u16string_view text, PrjPrompts_V& prompts);

// The sub-folders of folder, as the dialogs list them: sorted without case (ties in code-unit
// order). Empty when the folder cannot be listed.
std::vector<vuWString_C> ListProjectFolders(std::u16string_view folder);

// The Project Manager: the project list, its selection and its commands.
class PrjMgrModel_C {
public:
    // The commands go to the document's recorder (CLomzoDoc::Recorder), made when the first one
    // runs (a run that records nothing leaves no log).
    explicit PrjMgrModel_C(CLomzoDoc& doc) : doc_(doc) {}

    // The workspace's projects; the selection is the first whose whole text equals name
    // without case, else the first, else none.
    void FillProjects(std::u16string_view name);
    const std::vector<vuWString_C>& Projects() const { return projects_; }
    int GetSelection() const { return selection_; }
    void SetSelection(int index) { selection_ = index >= 0 && index < int(projects_.size()) ? index : -1; }
    vuWString_C SelectedName() const { return selection_ >= 0 ? projects_[selection_] : vuWString_C(); }

    // Open, Rename..., Delete and Export... need a selection; Import... never does.
    bool CanOpen() const { return selection_ >= 0; }
    bool CanImport() const { return true; }

    // Open: the dialog closes afterwards whatever the result.
    bool Open();
    // Rename to newName (the Rename dialog's OK); the list is filled again with the new name
    // selected when it worked, else with the old one.
    bool Rename(std::u16string_view newName);
    // Delete after "Are you sure you want to delete %s?" (Yes/No); the list is filled again.
    bool Delete();
    // The file choice (several archives), each imported in turn; the list is filled again with
    // the last imported name selected. The last name, empty when nothing was imported.
    vuWString_C Import();

private:
    CLomzoDoc& doc_;
    std::vector<vuWString_C> projects_;
    int selection_ = -1;
};

// The file choice of an archive import: "Map File (*.bwm)", several files.
std::vector<vuWString_C> ChooseArchivesToImport(PrjPrompts_V& prompts);
