// The project manager: the workspace's projects with Open, Delete, Import and Cancel
// (ProjMgrModel_C). Import runs the import dialog over it; afterwards the manager closes, and
// asks to be shown again when nothing was imported.
#pragma once

#include <functional>
#include <string_view>

#include "app/handheld/wxbase/CHhDialog.h"
#include "app/handheld/ui/ProjMgrModel.h"

class CIconButton;
class wxListBox;

class ProjMgrDlg : public CHhDialog {
public:
    enum { idList = 1000, idDelete = 1001, idImport = 1002 };
    // Shows the import dialog modally; returns the imported project's name (empty: none).
    using runImport_F = std::function<vuWString_C()>;

    // toSelect: the project to select (empty: the first).
    ProjMgrDlg(wxWindow* parent, std::u16string_view toSelect, HhMapOpener_F open, runImport_F runImport);

    bool IsShowAgain() const { return model_.IsShowAgain(); }
    const vuWString_C& GetHandedBack() const { return model_.GetHandedBack(); }
    const vuWString_C& GetChosen() const { return model_.GetChosen(); }
    wxListBox* List() const { return list_; }

private:
    void onOpen();
    void onDelete();
    void onImport();
    void layout();

    ProjMgrModel_C model_;
    runImport_F runImport_;
    wxListBox* list_;
    CIconButton* cancel_;
    CIconButton* open_;
    CIconButton* delete_;
    CIconButton* import_;
};
