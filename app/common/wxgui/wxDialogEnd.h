#pragma once

#include <wx/dialog.h>

// Ends a dialog with code whether it runs modal or was shown without a loop of its own (as the
// GUI tests show it): a modal one leaves its loop, a shown one records the code and hides.
inline void wxEndDialogWith(wxDialog& dlg, int code) {
    if (dlg.IsModal()) {
        dlg.EndModal(code);
    } else {
        dlg.SetReturnCode(code);
        dlg.Hide();
    }
}
