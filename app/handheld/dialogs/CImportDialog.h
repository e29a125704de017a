// The import: the project archives found on the device (ImportModel.h: the storage cards, the
// download folder and the home folder, never the whole file system), and the import of the
// chosen one with a progress bar and a status line. The scan runs once the dialog is on
// screen, showing each folder in the status line.
#pragma once

#include <vector>

#include "app/handheld/wxbase/CHhDialog.h"
#include "app/handheld/ui/ImportModel.h"

class CIconButton;
class wxGauge;
class wxListBox;

class CImportDialog : public CHhDialog {
public:
    enum { idList = 1006, idProgress = 1007, idStatus = 1011 };

    // roots: the folders the scan walks.
    explicit CImportDialog(wxWindow* parent, std::vector<vuWString_C> roots = HhArchiveScanRoots());

    // Walks the roots and fills the list (once; later calls do nothing).
    void Scan();
    // The imported project's name; empty when nothing was imported.
    const vuWString_C& GetImported() const { return model_.GetImported(); }
    wxListBox* List() const { return list_; }
    wxGauge* Progress() const { return progress_; }
    CIconButton* Status() const { return status_; }

private:
    void onImport();
    void showStatus(bool on);
    void layout();

    ImportModel_C model_;
    std::vector<vuWString_C> roots_;
    bool scanned_ = false;
    wxListBox* list_;
    CIconButton* import_;
    CIconButton* cancel_;
    wxGauge* progress_;
    CIconButton* status_;
};
