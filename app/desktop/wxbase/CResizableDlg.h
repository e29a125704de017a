// The desktop's resizable dialog: the shared one that keeps its placement (wxResizableDialog.h),
// hiding the shown map view's POI tip as it is made, so the tip does not stay over it.
#pragma once

#include <string_view>

#include "app/common/wxgui/wxResizableDialog.h"

class CResizableDlg : public wxResizableDialog_C {
public:
    CResizableDlg(wxWindow* parent, const wxString& title, std::u16string_view className);
};
