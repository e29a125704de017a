/*
 * Hides the active POI info tip whenever a resizable desktop dialog is constructed.
 */
#include "app/desktop/wxbase/CResizableDlg.h"

#include "app/desktop/logic/PrjCmdObj.h"

CResizableDlg::CResizableDlg(wxWindow* parent, const wxString& title, std::u16string_view className)
    : wxResizableDialog_C(parent, title, className) {
    HideActivePOIInfoTip();
}
