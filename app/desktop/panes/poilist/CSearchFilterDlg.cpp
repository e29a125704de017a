/*
 * Builds a search edit above a virtual object list and keeps that list in step with the document.
 * Every text change, view activation or object notice refills objListModel_C from the shown view,
 * then highlights the document's selected record again. The filling_ flag is raised during each
 * fill and each selection sync. This stops the selection events caused by the program's own
 * highlighting from choosing an object back on the map. A row the user picks goes to onSelect_
 * when it is set, and otherwise selects the record in the shown view.
 */
#include "app/desktop/panes/poilist/CSearchFilterDlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/desktop/logic/DocMapView.h"
#include "app/desktop/logic/DocProject.h"
#include "base/settings/vuWxText.h"

// ---------------------------------------------------------------- the pane

CSearchFilterDlg::CSearchFilterDlg(wxWindow* parent, const paneHost_S& host) : wxPanel(parent, wxID_ANY), host_(host) {
    SetName(FramePaneDef(panePOIList).name);
    auto* label = new wxStaticText(this, wxID_ANY, "Search/Filter by:");
    search_ = new wxTextCtrl(this, wxID_ANY);
    list_ = new CObjListWnd(this, model_);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(label, wxSizerFlags().CentreVertical().Border(wxRIGHT, FromDIP(4)));
    top->Add(search_, wxSizerFlags(1).CentreVertical());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, wxSizerFlags().Expand().Border(wxALL, FromDIP(3)));
    sizer->Add(list_, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    search_->Bind(wxEVT_TEXT, &CSearchFilterDlg::onSearchText, this);
    // A click both focuses and selects its row: only the selection chooses.
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &CSearchFilterDlg::onRowSelected, this);
    CObjListWnd::LoadLayout(model_);
}

CSearchFilterDlg::~CSearchFilterDlg() {
    // The list reads the model, which goes before the window's children do.
    list_->SaveColumnState();
    DestroyChildren();
}

std::u16string CSearchFilterDlg::GetSearchFilterText() const { return vuFromWxString(search_->GetValue()); }

void CSearchFilterDlg::Refill() {
    wxBusyCursor wait;
    ++fills_;
    // The flag makes the selection changes caused by ShowModel and showSelection inside this fill
    // reach onRowSelected as no-ops.
    filling_ = true;
    // The user's current column order and widths are stored into the model's layout before the
    // fill, so ShowModel rebuilds the columns with them.
    list_->SaveColumnState();
    const std::u16string text = GetSearchFilterText();
    // The view is asked for at each fill: the one shown now, or none.
    DocMapView_V* view = shownView();
    model_.Fill(view ? view->MapModel() : nullptr, text);
    list_->ShowModel();
    showSelection();
    filling_ = false;
}

DocMapView_V* CSearchFilterDlg::shownView() const {
    if (viewSource_) return viewSource_();
    return host_.project ? host_.project->ShownMapView() : nullptr;
}

void CSearchFilterDlg::showSelection() {
    // The old value is restored rather than cleared, so that when Refill calls this, filling_
    // stays raised until Refill itself ends.
    const bool filling = filling_;
    filling_ = true;  // the list's own selection events choose nothing here
    // Without a project, or when the selected record is not listed, row is -1: the old highlight
    // is removed and nothing is selected.
    const long row = host_.project ? model_.FindRow(host_.project->SelectedRec()) : -1;
    const long was = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // Example: was 3 and row 7 clears row 3, then selects, focuses and scrolls to row 7; was 7 and
    // row 7 changes nothing.
    if (was >= 0 && was != row) list_->SetItemState(was, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (row >= 0 && row != was) {
        list_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list_->EnsureVisible(row);
    }
    filling_ = filling;
}

void CSearchFilterDlg::Clear() {
    // ChangeValue, unlike SetValue, sends no wxEVT_TEXT, so emptying the edit does not start a
    // refill of the list being emptied.
    search_->ChangeValue(wxString());
    list_->SaveColumnState();
    model_.Empty();
    list_->ShowModel();
}

void CSearchFilterDlg::onSearchText(wxCommandEvent&) { Refill(); }

void CSearchFilterDlg::onRowSelected(wxListEvent& event) {
    // Selections made while filling come from the program itself, so they are not treated as the
    // user's choice.
    if (filling_ || event.GetIndex() < 0) return;
    kwnRec_S* rec = model_.RowRec(static_cast<size_t>(event.GetIndex()));
    if (!rec) return;
    if (onSelect_) onSelect_(rec);
    else if (DocMapView_V* view = shownView()) view->SelectObj(rec);
}

void CSearchFilterDlg::OnMapViewActivated(DocMapView_V*) { Refill(); }

void CSearchFilterDlg::OnUpdate(int what) {
    // A refill already ends with showSelection, so a notice that only changes the selection just
    // moves the highlight.
    if (what & (docChangeObjects | docChangeOpened | docChangeClosed)) Refill();
    else if (what & docChangeSelection) showSelection();
}
