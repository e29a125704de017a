// The Calibration Point dialog (a pixel of the map tied to a longitude and latitude) and the
// Reference Points dialog that copies the coordinates of any POI or calibration point into it.
// CalibPntModel.h holds their rules; messages go through the prompts interface.
#pragma once

#include <string>
#include <vector>

#include "app/common/wxgui/wxResizableDialog.h"
#include "app/desktop/dialogs/calibration/CalibPntModel.h"
#include "app/desktop/mapview/mapGeometry.h"

class PrjPrompts_V;
class wxButton;
class wxListCtrl;
class wxTextCtrl;

class CCalibrationDlg : public wxResizableDialog_C {
public:
    // image: the clicked pixel of the map; prj: the open project (the reference list's source).
    CCalibrationDlg(wxWindow* parent, mvPoint_S image, PrjPrompts_V& prompts, kwnPrjDB_S* prj);

    // After OK.
    mvPoint_S GetImagePoint() const { return image_; }
    const std::u16string& GetPointName() const { return name_; }
    double GetLongitude() const { return input_.longitude; }
    double GetLatitude() const { return input_.latitude; }

    wxTextCtrl* NameEdit() const { return nameEdit_; }
    wxTextCtrl* LongitudeEdit() const { return lonEdit_; }
    wxTextCtrl* LatitudeEdit() const { return latEdit_; }
    // OK: the checks, then the dialog ends; false when it stays open.
    bool OnOK();
    // Browse: the Reference Points dialog; on its OK the two edits get the chosen coordinates.
    void OnBrowse();
    // The coordinates chosen in a Reference Points dialog, as Browse copies them.
    void TakeReference(const calibPntInput_S& chosen);

private:
    mvPoint_S image_;
    PrjPrompts_V& prompts_;
    kwnPrjDB_S* prj_;
    std::u16string name_;
    calibPntInput_S input_;
    wxTextCtrl* nameEdit_ = nullptr;
    wxTextCtrl* lonEdit_ = nullptr;
    wxTextCtrl* latEdit_ = nullptr;
};

class CCalibRefPointListDlg : public wxResizableDialog_C {
public:
    CCalibRefPointListDlg(wxWindow* parent, PrjPrompts_V& prompts, kwnPrjDB_S* prj);

    // After OK.
    const calibPntInput_S& GetChosen() const { return chosen_; }
    wxListCtrl* List() const { return list_; }
    bool OnOK();

private:
    PrjPrompts_V& prompts_;
    std::vector<calibRefRow_S> rows_;
    calibPntInput_S chosen_;
    wxListCtrl* list_ = nullptr;
};
