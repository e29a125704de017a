#include "app/handheld/program/HhDialogs.h"

#include "app/handheld/program/COptionDialog.h"

void HhDialogs_C::ShowOptions(wxWindow* parent, HhOptions_C& options) {
    COptionDialog dialog(parent, options);
    dialog.ShowModal();
}
