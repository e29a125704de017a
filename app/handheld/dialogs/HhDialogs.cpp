#include "app/handheld/dialogs/HhDialogs.h"

#include "app/handheld/dialogs/COptionDialog.h"

void HhDialogs_C::ShowOptions(wxWindow* parent, HhOptions_C& options, handheld::PrjWorkspaceMgr_C& mgr) {
    COptionDialog dialog(parent, options, mgr);
    dialog.ShowModal();
}
