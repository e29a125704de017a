/*
 * Builds the windows of the five POI dialogs on poiDialog_C. Each dialog lays out its controls,
 * fills them from the models in PoiDialogModels and binds OK to its own handler, which ends with
 * Finish(wxID_OK). Add POI and Change POI Type each own a typeTreeModel_C and a tree control drawn
 * from it; the model is initialised and the tree rebuilt after layout, and each destructor
 * destroys the tree explicitly. Attach Image and Add New Type Field check or store through the
 * models and report through env's prompts. The Simple Text Editor routes its Undo through
 * simpleTextUndo_C.
 */
#include "app/desktop/dialogs/poi/PoiDialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/artprov.h>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/desktop/panes/properties/FieldValues.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnRecords.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuText.h"

namespace {

// The button row shared by every dialog; with cancel false it holds OK alone, as in the Simple
// Text Editor.
wxSizer* okCancel(wxWindow* parent, bool cancel) {
    auto* s = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(parent, wxID_OK, "OK");
    ok->SetDefault();  // Enter in a one-line box accepts
    s->Add(ok);
    if (cancel) s->Add(new wxButton(parent, wxID_CANCEL, "Cancel"), wxSizerFlags().Border(wxLEFT, parent->FromDIP(6)));
    return s;
}


}  // namespace

// ---------------------------------------------------------------- Add POI

CAddPOIDlg::CAddPOIDlg(wxWindow* parent, typeTreeEnv_V& env, std::u16string_view paneTypeName, add_F add,
                       const poiDialogIcons_S& icons)
    : poiDialog_C(parent, "Add POI", u"CAddPOIDlg"), model_(std::make_unique<typeTreeModel_C>(env)), add_(std::move(add)) {
    // The POI info tip is hidden before the dialog covers the pane.
    env.HidePOIInfoTip();
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(new wxStaticText(this, 1060, "POI Name:"));
    name_ = new wxTextCtrl(this, 1058, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(260, -1)));
    content->Add(name_, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(8)));
    content->Add(new wxStaticText(this, 1061, "POI Type:"));
    tree_ = new CPOITypeTreeCtrl(this, *model_, false, icons.images, icons.index);
    tree_->SetMinSize(FromDIP(wxSize(260, 220)));
    content->Add(tree_, wxSizerFlags(1).Expand());
    LayOut(content, okCancel(this, true));

    // Init must run before Rebuild and before addPoiModel_C is made, because that constructor
    // reads the selected type for its first proposal.
    model_->Init(paneTypeName);
    tree_->Rebuild();
    names_ = std::make_unique<addPoiModel_C>(*model_);
    name_->ChangeValue(vuToWxString(names_->GetProposal()));
    // The whole proposal is selected, so typing replaces it.
    name_->SetSelection(-1, -1);
    name_->SetFocus();
    tree_->onSelected = [this] { followType(); };
    tree_->onFocus = [this] {
        // Focusing the tree shows the properties for the selected type and proposes the name
        // again.
        model_->ShowProperties();
        followType();
    };
    // OK is bound to OnOK instead of the default close, so the add runs before the dialog ends.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

// The tree goes before its model.
CAddPOIDlg::~CAddPOIDlg() { tree_->Destroy(); }

void CAddPOIDlg::followType() {
    const wxString box = name_->GetValue();
    const std::u16string next = names_->OnTypeSelected(vuFromWxString(box));
    // Nothing changes when the box keeps the user's text. When the box equals the current proposal
    // it is rewritten anyway, which selects it again.
    if (next == vuFromWxString(box) && next != names_->GetProposal()) return;
    name_->ChangeValue(vuToWxString(next));
    name_->SetSelection(-1, -1);
}

void CAddPOIDlg::OnOK() {
    kwnTypeRec_S* type = model_->GetSelectedType();
    const std::u16string name = vuFromWxString(name_->GetValue());
    // Without a selected type or a callback, nothing is added, but the dialog still closes with
    // OK.
    if (add_ && type) add_(type, name);
    Finish(wxID_OK);
}

// ---------------------------------------------------------------- Change POI Type

CChangePoiTypeDlg::CChangePoiTypeDlg(wxWindow* parent, typeTreeEnv_V& env, kwnTypeRec_S* current,
                                     const poiDialogIcons_S& icons)
    : poiDialog_C(parent, "Change POI Type", u"CChangePoiTypeDlg"), model_(std::make_unique<typeTreeModel_C>(env)),
      type_(current) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(new wxStaticText(this, 1061, "POI Type:"));
    tree_ = new CPOITypeTreeCtrl(this, *model_, false, icons.images, icons.index);
    tree_->SetMinSize(FromDIP(wxSize(260, 240)));
    // An empty focus action, so focusing the tree here triggers nothing.
    tree_->onFocus = [] {};
    content->Add(tree_, wxSizerFlags(1).Expand());
    LayOut(content, okCancel(this, true));
    // Choosing here leaves the Properties pane alone.
    model_->SetPropertiesEnabled(false);
    // The tree starts on the current type's name, or on an empty name when there is no current
    // type.
    model_->Init(current ? vuTextOf(current->fName) : std::u16string());
    tree_->Rebuild();
    tree_->SetFocus();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

CChangePoiTypeDlg::~CChangePoiTypeDlg() { tree_->Destroy(); }

void CChangePoiTypeDlg::OnOK() {
    // This may be null when nothing is selected; the runner hands it back as it is.
    type_ = model_->GetSelectedType();
    Finish(wxID_OK);
}

// ---------------------------------------------------------------- Attach Image

CAttachImageDlg::CAttachImageDlg(wxWindow* parent, propEnv_V& env, kwnValueRec_S* value)
    : poiDialog_C(parent, "Attach Image", u"CAttachImageDlg"), env_(env), value_(value) {
    // The dialog stays above other windows.
    SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
    env_.HidePOIInfoTip();
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(new wxStaticText(this, 1077, "Image Path:"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    path_ = new wxTextCtrl(this, 1074, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(280, -1)));
    row->Add(path_, wxSizerFlags(1).CenterVertical());
    auto* browse = new wxButton(this, 1075, "Browse...");
    row->Add(browse, wxSizerFlags().Border(wxLEFT, FromDIP(6)));
    content->Add(row, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(8)));
    content->Add(new wxStaticText(this, 1078, "Annotation:"));
    caption_ = new wxTextCtrl(this, 1076, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(280, 120)),
                              wxTE_MULTILINE);
    content->Add(caption_, wxSizerFlags(1).Expand());
    LayOut(content, okCancel(this, true));

    // Filled through attachImageInit, the same function attachImageApply uses to detect a change,
    // so an unedited path counts as unchanged.
    const attachImageFields_S f = attachImageInit(value_, env_.GetWorkspace());
    path_->ChangeValue(vuToWxString(f.path));
    caption_->ChangeValue(vuToWxString(f.caption));
    path_->SetFocus();
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void CAttachImageDlg::OnBrowse() {
    PrjPrompts_V* prompts = env_.GetPrompts();
    // Without prompts, Browse does nothing.
    if (!prompts) return;
    PrjPrompts_V::fileChoice_S choice;
    choice.caption = u"Open";
    choice.filter = fieldImageFilter;
    const std::vector<vuWString_C> paths = prompts->ChooseFiles(choice);
    // Only the first chosen file is used; a cancel leaves the path as it was.
    if (!paths.empty()) path_->ChangeValue(vuToWxString(paths.front().Str()));
}

void CAttachImageDlg::OnOK() {
    // The result is not checked: the dialog closes with OK even when storing failed, and the
    // errors have already been shown by the apply.
    attachImageApply(value_, env_.GetWorkspace(), vuFromWxString(path_->GetValue()),
                     vuFromWxString(caption_->GetValue()), env_);
    Finish(wxID_OK);
}

// ---------------------------------------------------------------- Add New Type Field

CAddNewTypeFieldDlg::CAddNewTypeFieldDlg(wxWindow* parent, propEnv_V& env, kwnTypeRec_S* type)
    : poiDialog_C(parent, "Add New Type Field", u"CAddNewTypeFieldDlg"), env_(env), type_(type) {
    env_.HidePOIInfoTip();
    // A two-column grid with labels on the left and a right column that grows.
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 8)));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, 1028, "Type Name:"), wxSizerFlags().CenterVertical());
    grid->Add(new wxStaticText(this, 1029, vuToWxString(type ? vuTextOf(type->fName) : std::u16string())),
              wxSizerFlags().CenterVertical());
    grid->Add(new wxStaticText(this, 1030, "Field Name:"), wxSizerFlags().CenterVertical());
    name_ = new wxTextCtrl(this, 1025, vuToWxString(addFieldPlaceholder), wxDefaultPosition, FromDIP(wxSize(200, -1)));
    grid->Add(name_, wxSizerFlags().Expand());
    grid->Add(new wxStaticText(this, 1031, "Field Type:"), wxSizerFlags().CenterVertical());
    types_ = new wxChoice(this, 1027);
    for (const POIFieldType_S& t : g_GetPOIFieldTypes()) {
        // Each entry carries its code as client data, so OnOK reads the code from the selected
        // entry rather than from its position.
        types_->Append(vuToWxString(POIFieldTypeName(t.code)), reinterpret_cast<void*>(static_cast<intptr_t>(t.code)));
    }
    types_->SetSelection(0);
    grid->Add(types_, wxSizerFlags().Expand());
    LayOut(grid, okCancel(this, true));
    // The placeholder is selected so typing replaces it; if left as it is, addTypeFieldCheck
    // refuses it.
    name_->SetSelection(-1, -1);
    name_->SetFocus();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void CAddNewTypeFieldDlg::OnOK() {
    const std::u16string name = vuFromWxString(name_->GetValue());
    const std::u16string why = addTypeFieldCheck(name, type_);
    if (!why.empty()) {
        // The dialog stays open, with the focus back in the name box.
        if (PrjPrompts_V* prompts = env_.GetPrompts()) prompts->ShowMessage(why);
        name_->SetFocus();
        return;
    }
    fieldName_ = name;
    const int at = types_->GetSelection();
    // The code comes from the selected entry's client data, or is 1 when nothing is selected.
    code_ = at >= 0 ? static_cast<int>(reinterpret_cast<intptr_t>(types_->GetClientData(static_cast<unsigned>(at)))) : 1;
    Finish(wxID_OK);
}

// ---------------------------------------------------------------- Simple Text Editor

CSimpleTextEditorDlg::CSimpleTextEditorDlg(wxWindow* parent, propEnv_V& env, const std::u16string& text)
    : poiDialog_C(parent, "Simple Text Editor", u"CSimpleTextEditorDlg"), given_(text), result_(text), undo_(text) {
    env.HidePOIInfoTip();
    auto* content = new wxBoxSizer(wxVERTICAL);
    // The tools use standard ids, so one handler dispatches the clicks and another the enable
    // state, both by id.
    tools_ = new wxToolBar(this, 1066, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    const wxSize s = FromDIP(wxSize(16, 16));
    tools_->AddTool(wxID_CUT, "Cut", wxArtProvider::GetBitmap(wxART_CUT, wxART_TOOLBAR, s), "Cut");
    tools_->AddTool(wxID_COPY, "Copy", wxArtProvider::GetBitmap(wxART_COPY, wxART_TOOLBAR, s), "Copy");
    tools_->AddTool(wxID_PASTE, "Paste", wxArtProvider::GetBitmap(wxART_PASTE, wxART_TOOLBAR, s), "Paste");
    tools_->AddSeparator();
    tools_->AddTool(wxID_UNDO, "Undo", wxArtProvider::GetBitmap(wxART_UNDO, wxART_TOOLBAR, s), "Undo");
    tools_->Realize();
    content->Add(tools_, wxSizerFlags().Expand());
    text_ = new wxTextCtrl(this, 1065, vuToWxString(text), wxDefaultPosition, FromDIP(wxSize(360, 220)),
                           wxTE_MULTILINE | wxTE_NOHIDESEL);
    content->Add(text_, wxSizerFlags(1).Expand());
    LayOut(content, okCancel(this, false));
    text_->SetFocus();
    tools_->Bind(wxEVT_TOOL, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
            case wxID_CUT: text_->Cut(); break;
            case wxID_COPY: text_->Copy(); break;
            case wxID_PASTE: text_->Paste(); break;
            case wxID_UNDO: undo(); break;
            default: break;
        }
    });
    text_->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        // Every change reaches the undo model, including cut and paste. ChangeValue in undo()
        // sends no wxEVT_TEXT, so an undo is not recorded as an edit. Skip lets the control's own
        // handling run.
        undo_.OnEdited(vuFromWxString(text_->GetValue()));
        e.Skip();
    });
    text_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        // Only Ctrl+Z alone is taken; every other key passes on.
        if (e.GetModifiers() == wxMOD_CONTROL && e.GetKeyCode() == 'Z') undo();
        else e.Skip();
    });
    // The tools' enabled state follows the text box and the undo model through update-UI events.
    tools_->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        switch (e.GetId()) {
            case wxID_CUT: e.Enable(text_->CanCut()); break;
            case wxID_COPY: e.Enable(text_->CanCopy()); break;
            case wxID_PASTE: e.Enable(text_->CanPaste()); break;
            case wxID_UNDO: e.Enable(undo_.CanUndo()); break;
            default: break;
        }
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void CSimpleTextEditorDlg::undo() {
    if (!undo_.CanUndo()) return;
    text_->ChangeValue(vuToWxString(undo_.Undo()));
    // ChangeValue clears the modified flag. MarkDirty sets it again, so OK hands back the undone
    // text rather than the given one.
    text_->MarkDirty();
}

void CSimpleTextEditorDlg::OnOK() {
    // An untouched box is not modified, so the exact given text is handed back.
    result_ = simpleTextResult(given_, vuFromWxString(text_->GetValue()), text_->IsModified());
    Finish(wxID_OK);
}

