// The Object List's report grid: a virtual list of the objects that the bound map view shows.
// It holds no item per object: it asks objListModel_C for the text of the rows it draws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "app/desktop/panes/poilist/ObjListModel.h"


class CObjListWnd : public wxListCtrl {
public:
    CObjListWnd(wxWindow* parent, objListModel_C& model, wxWindowID id = wxID_ANY);

    // Shows the model's rows and columns (after a fill); the saved layout applies.
    void ShowModel();
    // Rule 5 of the model: stores the columns' widths into the layout and writes it.
    void SaveColumnState();
    // The record of the focused row; none.
    kwnRec_S* GetSelectedObj() const;
    // The type column shows the type's icon: images (not owned, outliving the list) holds the
    // pictures, index gives a name's.
    void SetTypeIcons(wxImageList* images, std::function<int(const std::u16string& name)> index);

    // The layout under "CObjListWndState" in the program's settings file.
    static void LoadLayout(objListModel_C& model);
    static void SaveLayout(const objListModel_C& model);

private:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    void onColumnClick(wxListEvent& event);

    objListModel_C& model_;
    std::vector<objListCol_E> shown_;  // the control's columns, left to right
    std::function<int(const std::u16string&)> typeIcon_;
};
