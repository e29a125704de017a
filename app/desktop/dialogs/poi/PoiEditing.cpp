/*
 * Loads and saves the main frame's docking layout in the settings under the frame's profile key,
 * and fits the docks to the frame's size. Load reads three values: the wxAUI perspective, the tab
 * groups and the fixed bars. It applies them only if all three parse and the perspective passes
 * FrameLayoutUsable. It then rebuilds each tab group's pages, puts back the program's captions and
 * shows the menu and status bars as saved. Save writes the same three values back, plus the
 * window's placement. FitToFrame collects the resizable side docks, lets FitDocksToFrame shrink
 * them to the client size, and then refreshes the tool bars' chevrons.
 */
#include "app/desktop/dialogs/poi/PoiEditing.h"

#include "app/desktop/logic/DocMapView.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuText.h"

// filler_ is built on pane_'s store, so pane_ must already be constructed when this initializer
// runs.
poiEditing_C::poiEditing_C(wxWindow* parent, DocProject_V& project, hooks_S hooks)
    : docProjectOf_T<typeTreeEnv_V>(project),
      parent_(parent), hooks_(std::move(hooks)), filler_(pane_.Store(), nullptr) {}

poiEditing_C::~poiEditing_C() = default;

void poiEditing_C::LoadPropertyStore() {
    pane_.Load();
    if (bringIntoView) bringIntoView();
}

// If modal_ is set, it runs the dialog in place of ShowModal, and whatever it returns is taken as
// the dialog's result.
int poiEditing_C::showModal(poiDialog_C& dialog) { return modal_ ? modal_(dialog) : dialog.ShowModal(); }

std::vector<std::u16string> poiEditing_C::GetProjectIconNames() {
    return hooks_.iconNames ? hooks_.iconNames() : std::vector<std::u16string>{};
}

void poiEditing_C::HidePOIInfoTip() {
    if (DocMapView_V* v = ShownMapView()) v->HidePOIInfoTip();
}

void poiEditing_C::ShowSelObjProperties() {
    if (DocMapView_V* v = ShownMapView()) v->ShowSelObjProperties();
}

void poiEditing_C::ShowPropertyPane() {
    if (hooks_.showPropertyPane) hooks_.showPropertyPane();
}

// type is in and out: the dialog opens on the current type, and type is overwritten only when the
// dialog ends with OK.
bool poiEditing_C::RunChangePoiTypeDialog(kwnTypeRec_S*& type) {
    CChangePoiTypeDlg dlg(parent_, *this, type, icons_);
    if (showModal(dlg) != wxID_OK) return false;
    type = dlg.GetType();
    return true;
}

bool poiEditing_C::RunAttachImageDialog(kwnValueRec_S* value) {
    CAttachImageDlg dlg(parent_, *this, value);
    return showModal(dlg) == wxID_OK;
}

bool poiEditing_C::RunSimpleTextEditor(std::u16string& text) {
    CSimpleTextEditorDlg dlg(parent_, *this, text);
    if (showModal(dlg) != wxID_OK) return false;
    text = dlg.GetText();
    return true;
}

// name and code are left untouched unless the dialog ends with OK.
bool poiEditing_C::RunAddTypeFieldDialog(kwnTypeRec_S* type, std::u16string& name, int& code) {
    CAddNewTypeFieldDlg dlg(parent_, *this, type);
    if (showModal(dlg) != wxID_OK) return false;
    name = dlg.GetFieldName();
    code = dlg.GetCode();
    return true;
}

bool poiEditing_C::RunAddPOIDialog(DocMapView_V* view, pxPoint_S client) {
    if (!view) return false;
    // The type selected in the POI Type pane seeds the dialog; with no tree or no selection, the
    // dialog gets an empty type name.
    kwnTypeRec_S* paneType = typeTree_ ? typeTree_->GetSelectedType() : nullptr;
    bool added = false;
    {
        CAddPOIDlg dlg(parent_, *this, paneType ? vuTextOf(paneType->fName) : std::u16string(),
                       [&](kwnTypeRec_S* type, const std::u16string& name) {
                           if (typeTree_) typeTree_->FillTree(vuTextOf(type->fName));
                           added = view->AddPOI(type, name, client);
                       },
                       icons_);
        // When the dialog does not end with OK, this returns false without showing any properties.
        if (showModal(dlg) != wxID_OK) return false;
    }
    // The dialog's tree is gone with its page; the new POI's properties are what shows.
    if (added) view->ShowSelObjProperties();
    // The result is true only if the callback ran and AddPOI reported success.
    return added;
}
