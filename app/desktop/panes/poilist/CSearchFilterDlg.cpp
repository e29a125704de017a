#include "app/desktop/panes/poilist/CSearchFilterDlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/desktop/mapview/mainMapView.h"
#include "app/desktop/mapview/mapViewFactory.h"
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
    list_->Bind(wxEVT_LIST_ITEM_FOCUSED, &CSearchFilterDlg::onRowFocused, this);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &CSearchFilterDlg::onRowFocused, this);
    CObjListWnd::LoadLayout(model_);
}

CSearchFilterDlg::~CSearchFilterDlg() {
    // The list reads the model, which goes before the window's children do.
    list_->SaveColumnState();
    DestroyChildren();
}

std::u16string CSearchFilterDlg::GetSearchFilterText() const { return vuFromWxString(search_->GetValue()); }

void CSearchFilterDlg::Fill(mainMapView_C* view, std::u16string_view text) {
    wxBusyCursor wait;
    filling_ = true;
    list_->SaveColumnState();
    model_.Fill(view, text);
    list_->ShowModel();
    filling_ = false;
}

void CSearchFilterDlg::Refill() {
    if (model_.BoundView()) Fill(model_.BoundView(), GetSearchFilterText());
}

void CSearchFilterDlg::Clear() {
    search_->ChangeValue(wxString());
    list_->SaveColumnState();
    model_.Empty();
    list_->ShowModel();
}

void CSearchFilterDlg::onSearchText(wxCommandEvent&) { Refill(); }

void CSearchFilterDlg::onRowFocused(wxListEvent& event) {
    if (filling_) return;
    kwnRec_S* rec = model_.RowRec(static_cast<size_t>(event.GetIndex() < 0 ? 0 : event.GetIndex()));
    if (event.GetIndex() < 0 || !rec) return;
    if (onSelect_) onSelect_(rec);
    else if (mainMapView_C* view = model_.BoundView()) view->SelectObj(rec);
}

void CSearchFilterDlg::RefillPOIList(AreaMapWnd_V* view) {
    if (auto* editor = dynamic_cast<mainMapView_C*>(view)) Fill(editor, GetSearchFilterText());
}

void CSearchFilterDlg::OnMapViewActivated(DocMapView_V* view) {
    auto* shown = dynamic_cast<docMapView_C*>(view);
    Fill(shown ? &shown->View() : nullptr, GetSearchFilterText());
}

void CSearchFilterDlg::OnUpdate(int) { Refill(); }
