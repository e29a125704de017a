/*
 * Each Run method builds its dialog on the stack over parent_ and runs it modally. It copies
 * results into the out parameters only when the dialog closes with OK; on cancel they stay
 * untouched and the method returns false. Add POI and Attach Image do their work inside the
 * dialog's own OK, so for them only the outcome is reported.
 */
#include "app/desktop/dialogs/poi/PoiDialogRunner.h"

bool poiDialogRunner_C::RunAddPOINameDialog(typeTreeEnv_V& env, std::u16string_view paneTypeName,
                                            const addPoi_F& add) {
    CAddPOIDlg dlg(parent_, env, paneTypeName, add, icons_);
    return dlg.ShowModal() == wxID_OK;
}

bool poiDialogRunner_C::RunChangePoiTypeDialog(typeTreeEnv_V& env, kwnTypeRec_S*& type) {
    CChangePoiTypeDlg dlg(parent_, env, type, icons_);
    if (dlg.ShowModal() != wxID_OK) return false;
    type = dlg.GetType();
    return true;
}

bool poiDialogRunner_C::RunAttachImageDialog(propEnv_V& env, kwnValueRec_S* value) {
    CAttachImageDlg dlg(parent_, env, value);
    return dlg.ShowModal() == wxID_OK;
}

bool poiDialogRunner_C::RunSimpleTextEditor(propEnv_V& env, std::u16string& text) {
    CSimpleTextEditorDlg dlg(parent_, env, text);
    if (dlg.ShowModal() != wxID_OK) return false;
    text = dlg.GetText();
    return true;
}

bool poiDialogRunner_C::RunAddTypeFieldDialog(propEnv_V& env, kwnTypeRec_S* type, std::u16string& name, int& code) {
    CAddNewTypeFieldDlg dlg(parent_, env, type);
    if (dlg.ShowModal() != wxID_OK) return false;
    name = dlg.GetFieldName();
    code = dlg.GetCode();
    return true;
}
