// The Options dialog (the workspace folder) and the program's own folder picker with its
// history. The picker shows the folders only, a "Folder name:" box with the folders chosen
// before, and returns the folder the user reached or selected. FolderHistory.h holds the rules.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/common/wxgui/wxResizableDialog.h"
#include "app/desktop/dialogs/options/FolderHistory.h"

class PrjPrompts_V;
class wxComboBox;
class wxGenericDirCtrl;
class wxTextCtrl;
class wxTreeEvent;

class CXFolderDialog : public wxResizableDialog_C {
public:
    // initial: the folder shown first; store: where the history lives.
    CXFolderDialog(wxWindow* parent, std::u16string_view initial, PrjPrompts_V& prompts, historyStore_V& store,
                   std::u16string_view title = {});

    // After OK: the folder accepted.
    const std::u16string& GetChosenFolder() const { return chosen_; }

    wxComboBox* FolderBox() const { return combo_; }
    // A history entry chosen in the box: the picker changes into that folder.
    void OnHistoryChosen(int index);
    // OK: the box's text must name a folder; the history is written.
    bool OnOK();

private:
    void onFolderSelected(wxTreeEvent& event);
    void showChosen(const std::u16string& folder);

    PrjPrompts_V& prompts_;
    folderHistory_C history_;
    std::u16string chosen_;
    wxComboBox* combo_ = nullptr;
    wxGenericDirCtrl* dirs_ = nullptr;
};

class COptionsDlg : public wxResizableDialog_C {
public:
    // apply: the workspace change; historyStore: the picker's history.
    COptionsDlg(wxWindow* parent, optionsApply_S apply, PrjPrompts_V& prompts, historyStore_V& historyStore);

    wxTextCtrl* FolderEdit() const { return edit_; }
    // Browse: the picker, starting in the folder last browsed in this run.
    void OnBrowse();
    // The picker run by Browse; tests replace it. Returns the chosen folder, empty on cancel.
    std::function<std::u16string(std::u16string_view initial)> runPicker;
    bool OnOK();

    // One for the whole run: the workspace at the first Browse, then every folder chosen.
    static std::u16string& LastBrowsedFolder();

private:
    optionsApply_S apply_;
    PrjPrompts_V& prompts_;
    historyStore_V& historyStore_;
    wxTextCtrl* edit_ = nullptr;
};
