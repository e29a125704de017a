// The Object List pane: the search edit above a virtual report list of the objects that the
// bound map view shows. The list holds no item per object: it asks objListModel_C for the text
// of the rows it draws. Typing refills it; moving the selection selects the object on the map.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/panel.h>

#include "app/desktop/panes/poilist/ObjListModel.h"

class wxTextCtrl;
class mainMapView_C;

class CObjListWnd : public wxListCtrl {
public:
    CObjListWnd(wxWindow* parent, objListModel_C& model, wxWindowID id = wxID_ANY);

    // Shows the model's rows and columns (after a fill); the saved layout applies.
    void ShowModel();
    // Rule 5 of the model: stores the columns' widths into the layout and writes it.
    void SaveColumnState();
    // The record of the focused row; none.
    kwnRec_S* GetSelectedObj() const;

    // The layout under "CObjListWndState" in the program's settings file.
    static void LoadLayout(objListModel_C& model);
    static void SaveLayout(const objListModel_C& model);

private:
    wxString OnGetItemText(long item, long column) const override;
    void onColumnClick(wxListEvent& event);

    objListModel_C& model_;
    std::vector<objListCol_E> shown_;  // the control's columns, left to right
};

class CSearchFilterDlg : public wxPanel {
public:
    explicit CSearchFilterDlg(wxWindow* parent);
    // Saves the column layout, as the list goes.
    ~CSearchFilterDlg() override;

    // Binds the pane to the view and fills the list for the search text.
    void Fill(mainMapView_C* view, std::u16string_view text);
    // Fills again for the bound view with the edit's text.
    void Refill();
    // Empties the list (the project's contents are gone); the view stays bound.
    void Clear();
    std::u16string GetSearchFilterText() const;

    objListModel_C& Model() { return model_; }
    CObjListWnd* List() const { return list_; }
    wxTextCtrl* SearchEdit() const { return search_; }
    // Where a chosen row goes; the bound view's SelectObj when none is set.
    void SetSelectHandler(std::function<void(kwnRec_S*)> handler) { onSelect_ = std::move(handler); }

private:
    void onSearchText(wxCommandEvent& event);
    void onRowFocused(wxListEvent& event);

    objListModel_C model_;
    wxTextCtrl* search_ = nullptr;
    CObjListWnd* list_ = nullptr;
    std::function<void(kwnRec_S*)> onSelect_;
    bool filling_ = false;
};
