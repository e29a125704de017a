/*
 * Runs the POI search. Each change of the edit refills NameListModel_C and resets the virtual
 * list's row count, and the list draws rows by asking the model for names. Map, Note and Details
 * all first make the model choose the selected row. Map then closes with OK, while Note and
 * Details open the given dialog and afterwards refill the list, reselecting the row the model
 * returns.
 */
#include "app/handheld/dialogs/CNameListDialog.h"

#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "app/handheld/wxbase/CIconButton.h"
#include "base/settings/vuWxText.h"

namespace {

// Rows straight from the model, asked for only while visible.
class nameRows_C : public wxListCtrl {
public:
    nameRows_C(wxWindow* parent, const NameListModel_C& model)
        : wxListCtrl(parent, CNameListDialog::idList, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL),
          model_(model) {
        AppendColumn("");
    }
    // Rows outside the model's count give an empty string, so a request made while the count is
    // changing cannot read past the model.
    wxString OnGetItemText(long item, long) const override {
        return item >= 0 && item < model_.GetCount() ? vuToWxString(model_.GetName(static_cast<int>(item))) : wxString();
    }

private:
    const NameListModel_C& model_;
};

}  // namespace

CNameListDialog::CNameListDialog(wxWindow* parent, kwnPrjDB_S* prjDB, poiDialog_F showNote, poiDialog_F showDetails)
    : CHhDialog(parent, "Search"), model_(prjDB), showNote_(std::move(showNote)), showDetails_(std::move(showDetails)) {
    edit_ = new wxTextCtrl(this, idName, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    // The control keeps a reference to model_, which is constructed before the constructor body
    // runs.
    list_ = new nameRows_C(this, model_);
    list_->SetFont(GetFont());
    const wxSize buttonSize = IsLargeLayout() ? wxSize(67, 90) : wxSize(37, 52);
    cancel_ = AddIconButton(wxID_CANCEL, "cancel", "", buttonSize);
    map_ = AddIconButton(wxID_OK, "ok", "", buttonSize);
    note_ = AddIconButton(idNote, "note", "", buttonSize);
    details_ = AddIconButton(idDetails, "details", "", buttonSize);
    layout();

    edit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { fillList(); });
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { onMap(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onMap(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onPoiDialog(showNote_); }, idNote);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onPoiDialog(showDetails_); }, idDetails);
    // Cancel clears the choice before the shared handler ends the dialog.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { model_.ClearChosen(); e.Skip(); }, wxID_CANCEL);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { layout(); e.Skip(); });
    fillList();
    edit_->SetFocus();
}

void CNameListDialog::fillList() {
    model_.FillList(vuFromWxString(edit_->GetValue()));
    showRows(-1);
}

void CNameListDialog::showRows(int select) {
    list_->SetItemCount(model_.GetCount());
    // A row at or above zero is selected and scrolled into view; a negative one clears every
    // selected row, as after a new search.
    if (select >= 0) {
        list_->SetItemState(select, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list_->EnsureVisible(select);
    } else {
        for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
             row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            list_->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    }
    list_->Refresh();
}

int CNameListDialog::selectedRow() const {
    // -1 when no row is selected.
    return static_cast<int>(list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CNameListDialog::onMap() {
    if (model_.Choose(selectedRow())) EndDialog(wxID_OK);
}

void CNameListDialog::onPoiDialog(const poiDialog_F& dialog) {
    // Nothing happens when no row is selected or the model refuses the row.
    if (!model_.Choose(selectedRow())) return;
    if (dialog) dialog(model_.GetChosen());
    // The dialog may have deleted or renamed POIs: the list is read again.
    showRows(model_.Refill());
}

void CNameListDialog::layout() {
    const wxSize client = GetClientSize();
    const bool large = client.x > 400;
    const int editHeight = large ? 40 : 22, listTop = large ? 46 : 28;
    const int buttonHeight = large ? 90 : 52, cancelWidth = large ? 67 : 37, step = large ? 73 : 43;
    edit_->SetSize(3, 3, client.x - 6, editHeight);
    // For a 240 by 320 client: the edit is 234 by 22, and the list starts at y 28 and is 320 - 52
    // - 6 - 28 = 234 high, with its one column 228 wide.
    list_->SetSize(3, listTop, client.x - 6, client.y - buttonHeight - 6 - listTop);
    list_->SetColumnWidth(0, client.x - 12);
    PlaceButtonRow({cancel_, map_, note_, details_}, 3, step, wxSize(cancelWidth, buttonHeight), 0);
}
