/*
 * Builds the Calibration Point dialog and the Reference Points dialog that its Browse button
 * opens. The first dialog proposes the next name of the run, shows the clicked pixel and takes a
 * longitude and a latitude. Its OK checks the two texts through CheckCalibInput and keeps the name
 * and the degrees for the getters. The second dialog shows a virtual report over the rows
 * CalibRefRows reads from the project. Its OK, or activating a row, stores that row's coordinates,
 * and TakeReference then writes them as degree texts into the first dialog's edits.
 */
#include "app/desktop/dialogs/calibration/CCalibrationDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/common/wxgui/wxButtonRow.h"
#include "base/geo/LatLongValue.h"
#include "base/project/PrjDocument.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuWString.h"

namespace {

enum : int { idBrowse = 1091 };

// The reference rows as a virtual report: a project of many POIs gets no item per POI.
class refList_C : public wxListCtrl {
public:
    // rows is held by reference, not copied, so the owner's vector must outlive this control; the
    // item count is fixed here from its size, so rows added later would not be shown.
    refList_C(wxWindow* parent, const std::vector<calibRefRow_S>& rows)
        : wxListCtrl(parent, 1100, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
          rows_(rows) {
        InsertColumn(0, "Map Name", wxLIST_FORMAT_LEFT, FromDIP(250));
        InsertColumn(1, "Name", wxLIST_FORMAT_LEFT, FromDIP(250));
        InsertColumn(2, "Latitude", wxLIST_FORMAT_LEFT, FromDIP(100));
        InsertColumn(3, "Longitude", wxLIST_FORMAT_LEFT, FromDIP(100));
        SetItemCount(static_cast<long>(rows_.size()));
    }
    // The virtual list calls this for each cell it draws; an index outside the rows gives an empty
    // cell, and columns 0 to 3 follow the order of the headers inserted above.
    wxString OnGetItemText(long item, long column) const override {
        if (item < 0 || static_cast<size_t>(item) >= rows_.size()) return {};
        const calibRefRow_S& r = rows_[static_cast<size_t>(item)];
        switch (column) {
            case 0: return vuToWxString(r.mapName);
            case 1: return vuToWxString(r.name);
            case 2: return vuToWxString(r.latitude);
            case 3: return vuToWxString(r.longitude);
            default: return {};
        }
    }

private:
    const std::vector<calibRefRow_S>& rows_;
};

}  // namespace

// ---------------------------------------------------------------- Calibration Point

CCalibrationDlg::CCalibrationDlg(wxWindow* parent, mvPoint_S image, PrjPrompts_V& prompts, kwnPrjDB_S* prj)
    : wxResizableDialog_C(parent, "Calibration Point", u"CCalibrationDlg"), image_(image), prompts_(prompts), prj_(prj) {
    // The controls inside a framed group are children of its box: GTK places a sibling of the
    // box at the box's coordinates, over the rows above it.
    const wxSizerFlags label = wxSizerFlags().CentreVertical();
    const wxSizerFlags edit = wxSizerFlags(1).Expand();
    // Each dialog built calls NextCalibPntName once, so the counter advances even when this dialog
    // is then cancelled.
    nameEdit_ = new wxTextCtrl(this, 1090, vuToWxString(NextCalibPntName()));
    auto* name = new wxFlexGridSizer(2, FromDIP(6), FromDIP(6));
    name->AddGrowableCol(1);
    name->Add(new wxStaticText(this, 1092, "Name:"), label);
    name->Add(nameEdit_, edit);

    auto* imageBox = new wxStaticBoxSizer(wxVERTICAL, this, "Image Location:");
    wxStaticBox* imageFrame = imageBox->GetStaticBox();
    auto* imageGrid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(6));
    imageGrid->AddGrowableCol(1);
    imageGrid->Add(new wxStaticText(imageFrame, 1094, "X-coord:"), label);
    imageGrid->Add(new wxTextCtrl(imageFrame, 1086, wxString::Format("%d", image.x)), edit);
    imageGrid->Add(new wxStaticText(imageFrame, 1095, "Y-coord:"), label);
    imageGrid->Add(new wxTextCtrl(imageFrame, 1087, wxString::Format("%d", image.y)), edit);
    imageBox->Add(imageGrid, wxSizerFlags().Expand().Border(wxALL, FromDIP(4)));

    auto* geoBox = new wxStaticBoxSizer(wxVERTICAL, this, "Physical Location");
    wxStaticBox* geoFrame = geoBox->GetStaticBox();
    lonEdit_ = new wxTextCtrl(geoFrame, 1088);
    latEdit_ = new wxTextCtrl(geoFrame, 1089);
    auto* geoGrid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(6));
    geoGrid->AddGrowableCol(1);
    geoGrid->Add(new wxStaticText(geoFrame, 1097, "Longitude:"), label);
    geoGrid->Add(lonEdit_, edit);
    geoGrid->Add(new wxStaticText(geoFrame, 1098, "Latitude:"), label);
    geoGrid->Add(latEdit_, edit);
    geoBox->Add(geoGrid, wxSizerFlags().Expand().Border(wxALL, FromDIP(4)));
    geoBox->Add(new wxButton(geoFrame, idBrowse, "Browse..."), wxSizerFlags().Right().Border(wxALL, FromDIP(4)));

    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(name, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(8)));
    content->Add(imageBox, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(8)));
    content->Add(geoBox, wxSizerFlags().Expand());
    LayOut(content, wxOkCancelRow(this));  // Enter accepts, as in the program's other dialogs
    // Sets the width to 360 DIP and keeps the height the layout computed.
    SetSize(FromDIP(wxSize(360, -1)).x, GetSize().y);

    // What is typed into X and Y later is not read: the clicked pixel is the point.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, idBrowse);
    // The focus and a full selection on the proposed name let typing replace it at once.
    nameEdit_->SetFocus();
    nameEdit_->SelectAll();
}

// The name is taken as typed with no check; only the two coordinate texts can keep the dialog
// open.
bool CCalibrationDlg::OnOK() {
    calibPntInput_S input;
    const std::u16string message =
        CheckCalibInput(vuFromWxString(lonEdit_->GetValue()), vuFromWxString(latEdit_->GetValue()), input);
    if (!message.empty()) {
        prompts_.ShowError(message);
        return false;
    }
    // input_ is assigned only after a passing check, so the getters do not hold half-read degrees.
    input_ = input;
    name_ = vuFromWxString(nameEdit_->GetValue());
    Finish(wxID_OK);
    return true;
}

void CCalibrationDlg::OnBrowse() {
    CCalibRefPointListDlg dlg(this, prompts_, prj_);
    // A cancelled Reference Points dialog leaves both edits as they were.
    if (dlg.ShowModal() == wxID_OK) TakeReference(dlg.GetChosen());
}

// The degrees are written in the same text form that CheckCalibInput parses, so OK reads them
// back. ChangeValue sends no text-changed event.
void CCalibrationDlg::TakeReference(const calibPntInput_S& chosen) {
    latEdit_->ChangeValue(vuToWxString(LatLongDegreeText(chosen.latitude, LatLongValue_C::KindLatitude)));
    lonEdit_->ChangeValue(vuToWxString(LatLongDegreeText(chosen.longitude, LatLongValue_C::KindLongitude)));
}

// ---------------------------------------------------------------- Reference Points

CCalibRefPointListDlg::CCalibRefPointListDlg(wxWindow* parent, PrjPrompts_V& prompts, kwnPrjDB_S* prj)
    : wxResizableDialog_C(parent, "Reference Points", u"CCalibRefPointListDlg"), prompts_(prompts), rows_(CalibRefRows(prj)) {
    // rows_ is filled in the initializer list before this line runs, and the list keeps a
    // reference to it, so the vector must stay unchanged while the list shows it.
    list_ = new refList_C(this, rows_);
    list_->SetMinSize(FromDIP(wxSize(560, 260)));
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(list_, wxSizerFlags(1).Expand());
    LayOut(content, wxOkCancelRow(this));  // Enter accepts, as in the program's other dialogs
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // Activating a row, by double-click or Enter, runs the same OK as the button.
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnOK(); });
}

bool CCalibRefPointListDlg::OnOK() {
    // The focused row is preferred, and the first selected row is used only when none is focused.
    // For example, with nothing focused or selected both calls give -1, and the message asks for a
    // row instead of ending the dialog.
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    const long selected = row >= 0 ? row : list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected < 0 || static_cast<size_t>(selected) >= rows_.size()) {
        prompts_.ShowMessage(kCalibNoRefText);
        return false;
    }
    // The coordinates are read again from the row's record, not parsed from the row's degree
    // texts.
    chosen_ = CalibRefCoordinates(rows_[static_cast<size_t>(selected)].rec);
    Finish(wxID_OK);
    return true;
}
