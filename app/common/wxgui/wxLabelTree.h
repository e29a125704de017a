#pragma once

#include <wx/treectrl.h>

// A tree whose labels the user edits. A click on the selected item starts its label editor
// after a short wait; when the items are rebuilt or cleared meanwhile (the project closed, the
// tree filled anew), the editor would start on an item that is gone, which wx refuses with an
// assertion. Such a late start is dropped.
class wxLabelTree_C : public wxTreeCtrl {
public:
    using wxTreeCtrl::wxTreeCtrl;

    wxTextCtrl* EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass = wxCLASSINFO(wxTextCtrl)) override {
        if (!item.IsOk()) return nullptr;
        return wxTreeCtrl::EditLabel(item, textCtrlClass);
    }
};
