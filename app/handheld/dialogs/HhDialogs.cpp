/*
 * Runs the Options dialog modally; the dialog applies the choice itself.
 */
#include "app/handheld/dialogs/HhDialogs.h"

#include "app/handheld/dialogs/COptionDialog.h"

void HhDialogs_C::ShowOptions(wxWindow* parent, HhOptions_C& options) {
    COptionDialog dialog(parent, options);
    dialog.ShowModal();
}
