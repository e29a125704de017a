/*
 * The windows of the project dialogs. Each constructor builds its controls into sizers and hands
 * them to wxResizableDialog_C::LayOut together with a button row. CNameDlg serves three commands,
 * chosen by kind. Its OnOK checks the name, then calls the document's recorder, and closes only
 * when the command succeeds. CRenameDlg hands the checked name to a callback instead. CPrjMgrDlg
 * mirrors PrjMgrModel_C: the list and buttons pass the user's choices to the model, then Refill
 * redraws from it. The two Run functions import first and show the manager only when an import
 * produced a project name.
 */
#include "app/desktop/gui/ProjectDlgs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/common/wxgui/wxButtonRow.h"
#include "app/desktop/wxbase/DesktopArt.h"
#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/logic/DesktopStartup.h"
#include "app/desktop/logic/DocCommandTarget.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/logic/PrjCmdObj.h"
#include "base/settings/vuWxText.h"
#include "base/workspace/PrjWorkspaceMgr.h"

// --- name dialogs --------------------------------------------------------------------------------

namespace {

// The edit holds kNamePlaceholder fully selected, so the first keystroke replaces it, and it has
// the focus.
void selectPlaceholder(wxTextCtrl* edit) {
    edit->ChangeValue(vuToWxString(kNamePlaceholder));
    edit->SetSelection(-1, -1);
    edit->SetFocus();
}

// Returns an empty title only for a value outside kind_E.
const char* nameDlgTitle(CNameDlg::kind_E kind) {
    switch (kind) {
    case CNameDlg::NewProject: return "New Project";
    case CNameDlg::SaveAs: return "Save As";
    case CNameDlg::SaveAsTemplate: return "Save As Project Template";
    }
    return "";
}

// This name is passed to the base dialog and also set as the window name.
const char16_t* nameDlgClass(CNameDlg::kind_E kind) {
    switch (kind) {
    case CNameDlg::NewProject: return u"CDlgNewPrj";
    case CNameDlg::SaveAs: return u"CSaveAsDlg";
    case CNameDlg::SaveAsTemplate: return u"CSaveAsPrjTemplate";
    }
    return u"";
}

}  // namespace

CNameDlg::CNameDlg(wxWindow* parent, kind_E kind, CLomzoDoc& doc)
    : wxResizableDialog_C(parent, nameDlgTitle(kind), nameDlgClass(kind)), kind_(kind), doc_(doc) {
    SetName(vuToWxString(nameDlgClass(kind)));
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 8)));
    grid->AddGrowableCol(1, 1);
    grid->Add(new wxStaticText(this, 1003, kind == SaveAsTemplate ? "Template Project Name:" : "Project Name:"),
              wxSizerFlags().CenterVertical());
    name_ = new wxTextCtrl(this, 1004, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(260, -1)));
    grid->Add(name_, wxSizerFlags(1).Expand());
    // Only New Project gets the template choice; for the other kinds templates_ stays null, and
    // OnOK reads it only in the NewProject case.
    if (kind == NewProject) {
        grid->Add(new wxStaticText(this, 1007, "From Template:"), wxSizerFlags().CenterVertical());
        templates_ = new wxChoice(this, 1014);
        for (const vuWString_C& t : ListProjectFolders(doc.Manager().GetTemplateFolder().Str()))
            templates_->Append(vuToWxString(t.Str()));
        // With no template folders nothing is selected, so OnOK passes an empty template name.
        if (templates_->GetCount() > 0) templates_->SetSelection(0);
        grid->Add(templates_, wxSizerFlags(1).Expand());
    }
    LayOut(grid, wxOkCancelRow(this));
    selectPlaceholder(name_);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // For Save As and Save As Template, focus given to the dialog itself is passed on to the name
    // edit.
    if (kind != NewProject) Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { name_->SetFocus(); });
}

void CNameDlg::OnOK() {
    const std::u16string name = vuFromWxString(name_->GetValue());
    // A name that CheckDialogName refuses leaves the dialog open and unchanged.
    if (!CheckDialogName(name, doc_.Prompts())) return;
    prjCmdObj_C* cmd = doc_.Recorder();
    // Without a recorder, OK does nothing and the dialog stays open.
    if (!cmd) return;
    bool ok = false;
    switch (kind_) {
    case NewProject: {
        const int sel = templates_->GetSelection();
        const std::u16string templ = sel == wxNOT_FOUND ? u"" : vuFromWxString(templates_->GetString(sel));
        ok = cmd->NewPrj(name, templ);
        break;
    }
    case SaveAs: ok = cmd->SaveAsPrj(name); break;
    case SaveAsTemplate: ok = cmd->SavePrjAsTemplate(name); break;
    }
    if (ok) {
        Finish(wxID_OK);
    } else {
        name_->SetSelection(-1, -1);
        name_->SetFocus();
    }
}

CRenameDlg::CRenameDlg(wxWindow* parent, const vuWString_C& oldName, PrjPrompts_V& prompts, rename_F rename)
    : wxResizableDialog_C(parent, "Rename", u"CRenameDlg"), prompts_(prompts), rename_(std::move(rename)) {
    SetName("CRenameDlg");
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 8)));
    grid->AddGrowableCol(1, 1);
    grid->Add(new wxStaticText(this, 1040, "Old Name:"));
    grid->Add(new wxStaticText(this, 1043, vuToWxString(oldName.Str())));
    grid->Add(new wxStaticText(this, 1041, "New Name:"), wxSizerFlags().CenterVertical());
    name_ = new wxTextCtrl(this, 1042, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(260, -1)));
    grid->Add(name_, wxSizerFlags(1).Expand());
    LayOut(grid, wxOkCancelRow(this));
    selectPlaceholder(name_);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void CRenameDlg::OnOK() {
    const std::u16string name = vuFromWxString(name_->GetValue());
    if (!CheckDialogName(name, prompts_)) return;
    // With no callback, any name that passes the check closes the dialog.
    if (rename_ && !rename_(vuWString_C(name))) {
        name_->SetSelection(-1, -1);
        name_->SetFocus();
        return;
    }
    Finish(wxID_OK);
}

// --- Project Manager -----------------------------------------------------------------------------

CPrjMgrDlg::CPrjMgrDlg(wxWindow* parent, CLomzoDoc& doc, const vuWString_C& preset)
    : wxResizableDialog_C(parent, "Project Manager", u"COptionsDlg"), doc_(doc), model_(doc) {
    SetName("CPrjMgrDlg");
    // The default asker runs a modal Rename dialog; SetRenameAsker can replace it.
    askRename_ = [this](const vuWString_C& oldName, const CRenameDlg::rename_F& rename) {
        CRenameDlg(this, oldName, doc_.Prompts(), rename).ShowModal();
    };
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, 1034, "Project List:"), wxSizerFlags().Border(wxBOTTOM, FromDIP(4)));
    list_ = new wxListBox(this, 1033, wxDefaultPosition, FromDIP(wxSize(260, 220)));
    left->Add(list_, wxSizerFlags(1).Expand());
    body->Add(left, wxSizerFlags(1).Expand());
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> commands[] = {
        {idOpen, "Open"}, {idRename, "Rename..."}, {idDelete, "Delete"}, {idImport, "Import..."}, {idExport, "Export..."}};
    for (const auto& [id, label] : commands)
        buttons->Add(new wxButton(this, id, label), wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(6)));
    body->Add(buttons, wxSizerFlags().Border(wxLEFT, FromDIP(10)));
    auto* close = new wxButton(this, wxID_CLOSE, "Close");
    close->SetDefault();
    // Close is the only button in the bottom row and is the default; SetEscapeId makes Esc finish
    // with wxID_CLOSE too.
    LayOut(body, wxButtonRow({close}, 0));
    SetEscapeId(wxID_CLOSE);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOpen(); }, idOpen);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onRename(); }, idRename);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onDelete(); }, idDelete);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onImport(); }, idImport);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onExport(); }, idExport);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_CLOSE); }, wxID_CLOSE);
    // The selection is copied into the model first, because updateButtons reads CanOpen and
    // CanImport from the model.
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        model_.SetSelection(list_->GetSelection());
        updateButtons();
    });
    list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { onOpen(); });

    // An empty preset selects the project that is open now.
    model_.FillProjects(preset.IsEmpty() ? doc.Manager().GetPrjName().Str() : preset.Str());
    Refill();
    list_->SetFocus();
}

wxButton* CPrjMgrDlg::Button(int id) const { return dynamic_cast<wxButton*>(FindWindow(id)); }

void CPrjMgrDlg::Refill() {
    list_->Clear();
    for (const vuWString_C& name : model_.Projects()) list_->Append(vuToWxString(name.Str()));
    // A model selection of -1 leaves the list with nothing selected.
    if (model_.GetSelection() >= 0) list_->SetSelection(model_.GetSelection());
    updateButtons();
}

void CPrjMgrDlg::updateButtons() {
    // Open, Rename, Delete and Export all follow CanOpen; Import has its own rule.
    for (int id : {idOpen, idRename, idDelete, idExport}) Button(id)->Enable(model_.CanOpen());
    Button(idImport)->Enable(model_.CanImport());
}

void CPrjMgrDlg::onOpen() {
    if (model_.GetSelection() < 0) return;
    model_.Open();
    // Opening a project also closes the manager.
    Finish(wxID_CLOSE);
}

void CPrjMgrDlg::onRename() {
    if (model_.GetSelection() < 0) return;
    // The model refills its list after each try, keeping the old name selected on a refusal.
    askRename_(model_.SelectedName(), [this](const vuWString_C& newName) { return model_.Rename(newName.Str()); });
    // Runs after the asker returns, whether the rename was accepted or cancelled, so the list
    // shows the model's current names.
    Refill();
}

void CPrjMgrDlg::onDelete() {
    // Delete changes the model's list, so Refill redraws it and the buttons.
    model_.Delete();
    Refill();
}

void CPrjMgrDlg::onImport() {
    // The busy cursor lasts for the import and goes before Refill.
    wxBusyCursor busy;
    model_.Import();
    Refill();
}

void CPrjMgrDlg::onExport() {
    // Export goes through the document's command target, as the menu command does; the list does
    // not change, so only the buttons are updated.
    DocCommandTarget_C(doc_).ExportProject();
    updateButtons();
}

int RunImportProjectManager(wxWindow* parent, CLomzoDoc& doc) {
    // last ends up as the name returned by the final ImportPrj call; empty paths, and paths met
    // while the recorder is null, are skipped.
    vuWString_C last;
    {
        const std::vector<vuWString_C> paths = ChooseArchivesToImport(doc.Prompts());
        // The inner block ends the busy cursor before the manager is shown.
        wxBusyCursor busy;
        for (const vuWString_C& path : paths) {
            prjCmdObj_C* cmd = doc.Recorder();
            if (!path.IsEmpty() && cmd) last = cmd->ImportPrj(path.Str());
        }
    }
    // When no import produced a project name, the manager is never created.
    if (last.IsEmpty()) return wxID_CANCEL;
    CPrjMgrDlg dlg(parent, doc, last);
    return dlg.ShowModal();
}

int RunCommandLineImport(wxWindow* parent, CLomzoDoc& doc, const vuWString_C& archive) {
    PrjErr err = prjErrOk;
    vuWString_C name;
    std::u16string why;
    {
        // The scope ends the busy cursor before the error box or the manager appears.
        wxBusyCursor busy;
        name = doc.ImportArchive(archive.Str(), err, &why);
    }
    if (err != prjErrOk) {
        // The message names the archive; the line below it says what was wrong with it.
        ShowPrjErrorMsg(doc.Prompts(), err, archive.Str(), why);
        // A failed import returns wxID_CLOSE without showing the manager.
        return wxID_CLOSE;
    }
    CPrjMgrDlg dlg(parent, doc, name);
    return dlg.ShowModal();
}

// --- About ---------------------------------------------------------------------------------------

CAboutDlg::CAboutDlg(wxWindow* parent) : wxResizableDialog_C(parent, "About", u"CAboutDlg") {
    SetName("CAboutDlg");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The program icon at 48 pixels, left of the text.
    row->Add(new wxStaticBitmap(this, wxID_ANY, DesktopProgramIcon(48)), wxSizerFlags().Border(wxRIGHT, FromDIP(12)));
    auto* lines = new wxBoxSizer(wxVERTICAL);
    lines->Add(new wxStaticText(this, wxID_ANY, "Ravlet Version 1.2"));
    lines->Add(new wxStaticText(this, wxID_ANY, "Points of interest on calibrated maps."));
    lines->Add(new wxStaticText(this, wxID_ANY, "Free software for Linux."));
    // __DATE__ is the date on which this file was compiled.
    lines->Add(new wxStaticText(this, wxID_ANY, wxString("Build Date: ") + __DATE__),
               wxSizerFlags().Border(wxTOP, FromDIP(6)));
    row->Add(lines, wxSizerFlags(1));
    // The About box has only an OK button.
    LayOut(row, wxOkCancelRow(this, okRow_E::okOnly));
}
