// The project dialogs: New Project, Project Manager, Rename, Save As, Save As Template, and the
// About box. Their commands go to the document's recorded project commands (CLomzoDoc::Recorder).
// Each is resizable and keeps its size and place under its entry of the dialog positions. Their
// rules live in ProjectDialogs.h.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>

#include "app/common/wxgui/wxResizableDialog.h"
#include "app/desktop/logic/ProjectDialogs.h"

class wxButton;
class wxChoice;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
class CLomzoDoc;
class prjCmdObj_C;

// New Project, Save As and Save As Template: one name field (and the templates for New).
class CNameDlg : public wxResizableDialog_C {
public:
    enum kind_E { NewProject, SaveAs, SaveAsTemplate };
    CNameDlg(wxWindow* parent, kind_E kind, CLomzoDoc& doc);

    wxTextCtrl* NameEdit() const { return name_; }
    wxChoice* Templates() const { return templates_; }
    // OK: the name check, then the command; closes on success.
    void OnOK();

private:
    kind_E kind_;
    CLomzoDoc& doc_;
    wxTextCtrl* name_ = nullptr;
    wxChoice* templates_ = nullptr;
};

// Rename: OK tries the rename at once; a refused name keeps the dialog open with the typed
// name selected, as New Project does.
class CRenameDlg : public wxResizableDialog_C {
public:
    // Renames to the confirmed name; false when refused (the caller has shown why).
    using rename_F = std::function<bool(const vuWString_C& newName)>;
    CRenameDlg(wxWindow* parent, const vuWString_C& oldName, PrjPrompts_V& prompts, rename_F rename = {});
    wxTextCtrl* NameEdit() const { return name_; }
    void OnOK();

private:
    PrjPrompts_V& prompts_;
    rename_F rename_;
    wxTextCtrl* name_ = nullptr;
};

class CPrjMgrDlg : public wxResizableDialog_C {
public:
    // preset: the project to select (empty: the open one).
    CPrjMgrDlg(wxWindow* parent, CLomzoDoc& doc, const vuWString_C& preset = vuWString_C());

    // Asks for the new name of a project and hands each confirmed name to rename until one
    // is accepted or the user cancels (the Rename dialog; tests replace it).
    using renameAsker_F = std::function<void(const vuWString_C& oldName, const CRenameDlg::rename_F& rename)>;
    void SetRenameAsker(renameAsker_F asker) { askRename_ = std::move(asker); }

    PrjMgrModel_C& Model() { return model_; }
    wxListBox* List() const { return list_; }
    wxButton* Button(int id) const;
    // Shows the model's list and selection, and the buttons' state.
    void Refill();

    enum : int { idOpen = 1035, idRename = 1036, idDelete = 1037, idImport = 1038, idExport = 1039 };

private:
    void onOpen();
    void onRename();
    void onDelete();
    void onImport();
    void onExport();
    void updateButtons();

    CLomzoDoc& doc_;
    PrjMgrModel_C model_;
    renameAsker_F askRename_;
    wxListBox* list_ = nullptr;
};

// The Project Manager opened by the Import command: the import file choice first; without an
// imported project the manager is not shown (wxID_CANCEL).
int RunImportProjectManager(wxWindow* parent, CLomzoDoc& doc);
// The start-up import of an archive named on the command line (not recorded): the error box
// and no manager on failure, else the manager with the project selected.
int RunCommandLineImport(wxWindow* parent, CLomzoDoc& doc, const vuWString_C& archive);

class CAboutDlg : public wxResizableDialog_C {
public:
    explicit CAboutDlg(wxWindow* parent);
};
