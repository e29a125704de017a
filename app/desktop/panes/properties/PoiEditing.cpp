/*
 * Carries the panes' and rows' requests to the shown map view, the hooks and the program's
 * dialogs. Add POI opens the name dialog, whose callback refreshes the type tree with the chosen
 * type and then adds the POI at the clicked point.
 */
#include "app/desktop/panes/properties/PoiEditing.h"

#include "app/desktop/logic/DocMapView.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuText.h"

// filler_ writes into pane_'s store, and the header declares pane_ first; the filler gets its
// project manager at each GetPropertyStore.
poiEditing_C::poiEditing_C(DocProject_V& project, hooks_S hooks)
    : docProjectOf_T<typeTreeEnv_V>(project), hooks_(std::move(hooks)), filler_(pane_.Store(), nullptr) {}

poiEditing_C::~poiEditing_C() = default;

void poiEditing_C::LoadPropertyStore() {
    pane_.Load();
    if (bringIntoView) bringIntoView();
}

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

bool poiEditing_C::RunAddPOIDialog(DocMapView_V* view, pxPoint_S client) {
    if (!view) return false;
    kwnTypeRec_S* paneType = typeTree_ ? typeTree_->GetSelectedType() : nullptr;
    bool added = false;
    // added changes only when the dialog calls back, so an OK without a call still returns false.
    const bool ok = dialogs_->RunAddPOINameDialog(
        *this, paneType ? vuTextOf(paneType->fName) : std::u16string(),
        [&](kwnTypeRec_S* type, const std::u16string& name) {
            if (typeTree_) typeTree_->FillTree(vuTextOf(type->fName));
            added = view->AddPOI(type, name, client);
        });
    if (!ok) return false;
    // The dialog's tree is gone with its page; the new POI's properties are what shows.
    if (added) view->ShowSelObjProperties();
    return added;
}
