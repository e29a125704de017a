// CIconMgrDlg: the Icon Manager. The open project's icons on the left, the program's icon pool
// on the right, each list with its pictures and editable names; "X" deletes the selected icons
// of its side, "<" adds pool icons to the project, ">" copies project icons into the pool,
// "Import..." brings picture files into the pool. The rules live in IconMgrModel_C; this window
// shows the lists, keeps the buttons current and hands each click and label edit to the model.
//
// Opened in import mode (the Import Icons command) it runs the import first and is not shown
// when that was cancelled. Its size and place are kept under "CIconMgrDlg-Saved-Position".
#pragma once

#include "app/common/wxgui/wxResizableDialog.h"
#include "app/desktop/icons/IconMgrModel.h"

class wxButton;
class wxListCtrl;
class wxListEvent;
class CLomzoDoc;
class IconImageList_C;

class CIconMgrDlg : public wxResizableDialog_C {
public:
    // The controls' ids.
    enum : int {
        idProjectLabel = 1044,
        idProjectList = 1045,
        idPoolList = 1046,
        idPoolLabel = 1047,
        idAddToProject = 1048,  // "<"
        idCopyToPool = 1049,    // ">"
        idDeleteProject = 1052,
        idImport = 1053,
        idDeletePool = 1054,
    };

    // The image lists belong to the program (system pool, project pool) and outlive the dialog.
    CIconMgrDlg(wxWindow* parent, CLomzoDoc& doc, IconImageList_C& systemIcons, IconImageList_C& projectIcons,
                bool importFirst = false);

    // Import mode first (wxID_CANCEL without showing when it was cancelled), then the dialog,
    // placed where it was last time.
    int ShowModal() override;
    // The import of import mode; false when the file choice was cancelled.
    bool RunImportFirst();

    IconMgrModel_C& Model() { return model_; }
    wxListCtrl* ProjectList() const { return lists_[IconMgrModel_C::projectSide]; }
    wxListCtrl* PoolList() const { return lists_[IconMgrModel_C::poolSide]; }
    // Both lists from the pools, with fresh pictures; the buttons follow.
    void FillLists();
    // Reads both lists' selections into the model and enables the buttons by its rules.
    void UpdateButtons();

private:
    void fillSide(IconMgrModel_C::side_E side);
    void onButton(IconMgrModel_C::side_E refill, bool (IconMgrModel_C::*command)(), IconMgrModel_C::side_E focus);
    void onEndLabelEdit(wxListEvent& event);
    void editLabelAgain(wxListCtrl* list, long row);
    IconMgrModel_C::side_E sideOf(const wxObject* list) const;

    IconMgrModel_C model_;
    IconImageList_C* images_[2];  // by side
    wxListCtrl* lists_[2] = {};   // by side
    bool importFirst_;
};
