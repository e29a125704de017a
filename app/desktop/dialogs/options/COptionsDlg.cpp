/*
 * Builds the Options dialog, which edits the workspace folder, and the folder picker that its
 * Browse button opens. The picker pairs a directory tree with a combo box of earlier choices read
 * from a history store. Picking a folder in the tree or from the list fills the box, and OK checks
 * the box's text with CheckPickerFolder before recording it in the history. On OK the Options
 * dialog passes its edit's text to ApplyWorkspaceFolder, and it remembers the last folder browsed
 * for the rest of the run.
 */
#include "app/desktop/dialogs/options/COptionsDlg.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dirctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "app/common/wxgui/wxButtonRow.h"
#include "base/project/PrjDocument.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {

enum : int { idFolderBox = 1002, idBrowse = 1019, idFolderEdit = 1018 };


}  // namespace

// ---------------------------------------------------------------- the picker

CXFolderDialog::CXFolderDialog(wxWindow* parent, std::u16string_view initial, PrjPrompts_V& prompts,
                               historyStore_V& store, std::u16string_view title)
    : wxResizableDialog_C(parent, title.empty() ? wxString("Select Folder") : vuToWxString(title), u"CXFolderDialog"),
      prompts_(prompts),
      history_(store, [](std::u16string_view p) { return vuFolderExistsFollowingLinks(p); }) {
    // The tree shows folders only and starts at initial.
    dirs_ = new wxGenericDirCtrl(this, wxID_ANY, vuToWxString(initial), wxDefaultPosition, FromDIP(wxSize(420, 300)),
                                 wxDIRCTRL_DIR_ONLY);
    combo_ = new wxComboBox(this, idFolderBox, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
    // The picker's item limit is set before the history is read.
    history_.SetMaxItems(folderHistory_C::pickerMaxItems);
    history_.Read();
    for (const std::u16string& item : history_.Items()) combo_->Append(vuToWxString(item));
    // The box starts with the first history entry, not with initial.
    if (!history_.Items().empty()) combo_->SetValue(vuToWxString(history_.Items().front()));

    auto* name = new wxBoxSizer(wxHORIZONTAL);
    name->Add(new wxStaticText(this, 1001, "Folder &name:"), wxSizerFlags().CentreVertical().Border(wxRIGHT, FromDIP(6)));
    name->Add(combo_, wxSizerFlags(1).CentreVertical());
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(dirs_, wxSizerFlags(1).Expand().Border(wxBOTTOM, FromDIP(8)));
    content->Add(name, wxSizerFlags().Expand());
    // Enter in the folder's text accepts, as in the program's other dialogs.
    LayOut(content, wxOkCancelRow(this));

    // A tree selection reaches the box through onFolderSelected; choosing from the combo's list
    // goes through OnHistoryChosen.
    dirs_->GetTreeCtrl()->Bind(wxEVT_TREE_SEL_CHANGED, &CXFolderDialog::onFolderSelected, this);
    combo_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { OnHistoryChosen(e.GetSelection()); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // chosen_ takes initial only when that folder exists, following links.
    if (vuFolderExistsFollowingLinks(initial)) chosen_ = std::u16string(initial);
    combo_->SetFocus();
}

void CXFolderDialog::showChosen(const std::u16string& folder) {
    chosen_ = folder;
    // ChangeValue updates the box without sending a text event.
    combo_->ChangeValue(vuToWxString(folder));
}

void CXFolderDialog::onFolderSelected(wxTreeEvent& event) {
    // Skip lets the tree's own handling of the selection run as well; an empty path leaves the
    // choice as it was.
    event.Skip();
    const wxString path = dirs_->GetPath();
    if (!path.empty()) showChosen(vuFromWxString(path));
}

void CXFolderDialog::OnHistoryChosen(int index) {
    // An index outside the history, such as -1, is ignored, as is an entry that is empty or no
    // longer exists.
    if (index < 0 || index >= static_cast<int>(history_.Items().size())) return;
    const std::u16string entry = history_.Items()[static_cast<size_t>(index)];
    if (entry.empty() || !vuFolderExistsFollowingLinks(entry)) return;
    dirs_->SetPath(vuToWxString(entry));
    showChosen(entry);
}

bool CXFolderDialog::OnOK() {
    // The box's text is checked, not chosen_, so a path typed over a tree pick wins.
    const std::u16string text = vuFromWxString(combo_->GetValue());
    const std::u16string message = CheckPickerFolder(text);
    if (!message.empty()) {
        prompts_.ShowMessage(message);
        return false;
    }
    // The folder the box names is the choice: the one reached, or the one typed over it.
    chosen_ = text;
    // Only an accepted folder is recorded, and the history is written at once.
    history_.SetText(text);
    history_.Write();
    Finish(wxID_OK);
    return true;
}

// ---------------------------------------------------------------- the Options dialog

std::u16string& COptionsDlg::LastBrowsedFolder() {
    // One function-local static string is shared by every Options dialog of the run; it starts
    // empty.
    static std::u16string folder;
    return folder;
}

COptionsDlg::COptionsDlg(wxWindow* parent, optionsApply_S apply, PrjPrompts_V& prompts, historyStore_V& historyStore)
    : wxResizableDialog_C(parent, "Options", u"COptionsDlg"), apply_(std::move(apply)), prompts_(prompts),
      historyStore_(historyStore) {
    edit_ = new wxTextCtrl(this, idFolderEdit, vuToWxString(apply_.mgr.GetWorkspace().Str()));
    edit_->SetMinSize(FromDIP(wxSize(320, -1)));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(edit_, wxSizerFlags(1).CentreVertical().Border(wxRIGHT, FromDIP(6)));
    row->Add(new wxButton(this, idBrowse, "Browse..."), wxSizerFlags().CentreVertical());
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(new wxStaticText(this, 1020, "Workspace Location:"), wxSizerFlags().Border(wxBOTTOM, FromDIP(4)));
    content->Add(row, wxSizerFlags().Expand());
    // Enter in the folder's text accepts, as in the program's other dialogs.
    LayOut(content, wxOkCancelRow(this));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, idBrowse);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // OnBrowse goes through this function; by default it runs the picker modally and gives an
    // empty text when the picker is cancelled.
    runPicker = [this](std::u16string_view initial) {
        CXFolderDialog picker(this, initial, prompts_, historyStore_, u"Workspace Location");
        return picker.ShowModal() == wxID_OK ? picker.GetChosenFolder() : std::u16string();
    };
}

void COptionsDlg::OnBrowse() {
    std::u16string& last = LastBrowsedFolder();
    // Example: the first Browse with workspace W opens the picker at W; choosing F puts F in the
    // edit, and the next Browse opens at F. A cancel returns empty and changes neither.
    if (last.empty()) last = apply_.mgr.GetWorkspace().Str();
    const std::u16string chosen = runPicker ? runPicker(last) : std::u16string();
    if (chosen.empty()) return;
    edit_->ChangeValue(vuToWxString(chosen));
    last = chosen;
}

bool COptionsDlg::OnOK() {
    std::u16string message;
    // A cancelled outcome keeps the dialog open with no message; a refused one keeps it open and
    // shows the message ApplyWorkspaceFolder filled in.
    switch (ApplyWorkspaceFolder(apply_, vuFromWxString(edit_->GetValue()), message)) {
        case optionsApplied: Finish(wxID_OK); return true;
        case optionsCancelled: return false;
        case optionsRefused: prompts_.ShowMessage(message); return false;
    }
    // This is reached only for a value outside the three outcomes.
    return false;
}
