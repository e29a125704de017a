// The Icon Manager's rules without its window: the two lists (the open project's icons on the
// left, the program's icon pool on the right), their selections, which buttons work, and the
// commands that move, copy, delete, import and rename icons through the store's pools
// (base/workspace/IconMgr.h). Every question, message and file choice goes through the
// document's prompts.
//
// Rules:
//   1. The project list is filled only while a project is open; without one it stays empty and
//      "<" and the project's "X" do nothing.
//   2. Project "X" and ">" need a selected project icon; pool "X" needs a selected pool icon;
//      "<" needs a selected pool icon and an open project.
//   3. Every change to the project's icons ("<", project "X", a project rename) marks the
//      document modified and calls the project-icons hook (the type tree shows them again).
//      Project removals are only marked until the next save, so they ask nothing; deleting from
//      the pool removes files that every project shares, at once, so it asks first (Yes/No,
//      default No).
//   4. A failed step shows its error box and the command goes on with the next icon; a step
//      that silently did nothing in the store (a copy that failed) is reported as a failed copy.
//   5. Import: several picture files; a file whose title the pool already has asks the replace
//      question (OK/Cancel, default Cancel), and Cancel leaves the old icon. A confirmed replace
//      leaves exactly one icon of that title: the imported file, whatever the old one's
//      extension. A file whose title is no usable icon name (the store's name check) is refused
//      with a message, before anything is copied.
//   6. Rename: an empty name asks for the label again; a refused name, a taken one ("Icon '%s'
//      exists." in both lists) or a failed move shows its error box with the new name and asks
//      again; the unchanged name is no rename.
// After a command the model's lists are filled again from the pools and both selections of a
// refilled list are cleared; the window shows them again.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "base/project/PrjDocument.h"
#include "base/vusys/vuWString.h"

class CLomzoDoc;

// The texts the Icon Manager shows of its own (the store's error texts come from PrjErr.h).
inline constexpr char16_t kIconReplaceQuestion[] = u"Icon %s is existing in icon pool.\nReplace it with the imported icon?";
inline constexpr char16_t kIconDeleteOneQuestion[] = u"Delete icon '%s' from the icon pool?";
inline constexpr char16_t kIconDeleteManyQuestion[] = u"Delete %d icons from the icon pool?";
inline constexpr char16_t kIconBadFileName[] = u"The name of %s cannot be an icon name. Rename the file and import it again.";
inline constexpr char16_t kIconImportCaption[] = u"Import Icons";
// The import's file filter; GTK matches patterns with their case, so each is listed twice.
inline constexpr char16_t kIconFileFilter[] =
    u"Icon File (BMP;JPEG;GIF;TIFF;PNG;ICO)|*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jfif;*.gif;*.tif;*.tiff;*.png;*.ico;"
    u"*.BMP;*.DIB;*.RLE;*.JPG;*.JPEG;*.JPE;*.JFIF;*.GIF;*.TIF;*.TIFF;*.PNG;*.ICO"
    u"|BMP (*.BMP;*.DIB;*.RLE)|*.bmp;*.dib;*.rle;*.BMP;*.DIB;*.RLE"
    u"|JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)|*.jpg;*.jpeg;*.jpe;*.jfif;*.JPG;*.JPEG;*.JPE;*.JFIF"
    u"|GIF (*.GIF)|*.gif;*.GIF|TIFF (*.TIF;*.TIFF)|*.tif;*.tiff;*.TIF;*.TIFF|PNG (*.PNG)|*.png;*.PNG"
    u"|ICO (*.ICO)|*.ico;*.ICO";

class IconMgrModel_C {
public:
    enum side_E { projectSide = 0, poolSide = 1 };
    enum renameResult_E { renameAccepted, renameEditAgain };

    // The pools are the store's two singletons; doc tells whether a project is open, takes the
    // modified mark and gives the prompts.
    explicit IconMgrModel_C(CLomzoDoc& doc);

    // Called after the project's icons changed (rule 3); may be empty.
    void SetProjectIconsChanged(std::function<void()> hook) { projectIconsChanged_ = std::move(hook); }

    // Both lists from the pools (rule 1); selections cleared.
    void Fill();
    void FillSide(side_E side);
    const std::vector<vuWString_C>& Icons(side_E side) const { return icons_[side]; }
    bool HasProject() const;

    // The selected rows of a list (indices outside it are dropped).
    void SetSelection(side_E side, const std::vector<int>& rows);
    std::vector<vuWString_C> SelectedNames(side_E side) const;

    // Rule 2.
    bool CanDeleteProjectIcons() const { return hasSelection(projectSide); }
    bool CanCopyToPool() const { return hasSelection(projectSide); }
    bool CanDeletePoolIcons() const { return hasSelection(poolSide); }
    bool CanAddToProject() const { return hasSelection(poolSide) && HasProject(); }

    // The commands. Each returns true when its list changed (and was filled again).
    // "<": each selected pool icon into the project, under a free name.
    bool AddToProject();
    // ">": each selected project icon copied into the pool, replacing a file of its name.
    bool CopyToPool();
    // Project "X": each selected project icon marked removed.
    bool DeleteProjectIcons();
    // Pool "X": the question, then each selected pool icon's file deleted.
    bool DeletePoolIcons();
    // "Import...": the file choice and rule 5. True when the user chose files (the dialog's OK),
    // false when the choice was cancelled.
    bool Import();
    // A label edit ended with newName on the icon oldName (rule 6).
    renameResult_E Rename(side_E side, std::u16string_view oldName, std::u16string_view newName);

private:
    bool hasSelection(side_E side) const { return !selected_[side].empty(); }
    void projectChanged();
    void importFile(const vuWString_C& path);
    PrjPrompts_V& prompts() const;

    CLomzoDoc& doc_;
    std::function<void()> projectIconsChanged_;
    std::vector<vuWString_C> icons_[2];   // names in the pools' order
    std::vector<int> selected_[2];        // rows of icons_, ascending
};
