/*
 * Runs the archive scan once, after the dialog is first shown, and fills the list with the paths
 * found in the order the model keeps them; the selected row is then imported through the model.
 * Both the scan and the import report through a vuProgress_C whose callback is a throttled
 * shownProgress_C. That callback repaints the status line, and for the import the bar too.
 * showStatus toggles those two controls and lays out again, so every change of visibility also
 * resizes the list.
 */
#include "app/handheld/dialogs/CImportDialog.h"

#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/utils.h>

#include <chrono>

#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuProgress.h"

namespace {

// The status line and the bar follow the work, at most every 50 ms (and always at the end).
class shownProgress_C {
public:
    shownProgress_C(wxGauge* bar, CIconButton* status) : bar_(bar), status_(status) {}
    // Repaints at once with Refresh and Update, because the reports arrive inside the synchronous
    // scan or import call and no paint event would be handled until it returns.
    void operator()(const vuProgress_C& p) {
        const auto now = std::chrono::steady_clock::now();
        if (!p.IsEnded() && now - last_ < std::chrono::milliseconds(50)) return;
        last_ = now;
        if (bar_ && p.Total() > 0) bar_->SetValue(p.Percent());
        status_->SetLabel(vuToWxString(vuWString_C(p.Step())));
        status_->Refresh();
        status_->Update();
        if (bar_) bar_->Update();
    }

private:
    wxGauge* bar_;
    CIconButton* status_;
    // Starts at the clock's epoch, so the first report is normally shown at once.
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace

CImportDialog::CImportDialog(wxWindow* parent, std::vector<vuWString_C> roots)
    : CHhDialog(parent, "Import"),
      model_(handheld::g_GetPrjWorkspaceMgr(), handheld::g_PrjMapLists(), handheld::g_GetPrjWorkspaceMgr().GetPrompts()),
      roots_(std::move(roots)) {
    list_ = new wxListBox(this, idList, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL);
    const wxSize buttonSize = IsLargeLayout() ? wxSize(65, 90) : wxSize(35, 52);
    cancel_ = AddIconButton(wxID_CANCEL, "cancel", "", buttonSize);
    import_ = AddIconButton(wxID_OK, "ok", "", buttonSize);
    progress_ = new wxGauge(this, idProgress, 100);
    // A flat line of text in the dialog colour in every state.
    status_ = new CIconButton(this, idStatus, "");
    status_->SetFlat(true, false);
    for (int i : {0, 2, 4}) status_->SetColor(i, hhDialogRgb, false);
    showStatus(false);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onImport(); }, wxID_OK);
    list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { onImport(); });
    list_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) onImport();
        else e.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { layout(); e.Skip(); });
    // The scan starts once the dialog is on screen, so its progress can be seen.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        // CallAfter lets the show finish first; a later show event calls Scan again, which returns
        // at once.
        if (e.IsShown()) CallAfter([this] { Scan(); });
        e.Skip();
    });
}

void CImportDialog::Scan() {
    if (scanned_) return;
    scanned_ = true;
    std::vector<vuWString_C> found;
    {
        wxBusyCursor wait;
        showStatus(true);
        progress_->Hide();  // a walk has no known length: the line alone shows where it is
        shownProgress_C shown(nullptr, status_);
        vuProgress_C progress([&shown](const vuProgress_C& p) { shown(p); });
        found = HhScanForArchives(roots_, &progress);
        showStatus(false);
    }
    for (const vuWString_C& path : found) list_->Append(vuToWxString(path));
    // The list rows and the model's paths share one order, so a list selection is a model index.
    model_.SetPaths(std::move(found));
    if (!list_->IsEmpty()) list_->SetSelection(0);
    list_->SetFocus();
}

void CImportDialog::onImport() {
    showStatus(true);
    bool done = false;
    {
        wxBusyCursor wait;
        shownProgress_C shown(progress_, status_);
        vuProgress_C progress([&shown](const vuProgress_C& p) { shown(p); });
        // GetSelection is wxNOT_FOUND when no row is chosen; the dialog closes only when the model
        // reports an import.
        done = model_.Import(list_->GetSelection(), &progress);
    }
    if (done) EndDialog(wxID_OK);
}

void CImportDialog::showStatus(bool on) {
    progress_->Show(on);
    status_->Show(on);
    if (!on) status_->SetLabel("");
    layout();
}

void CImportDialog::layout() {
    const wxSize client = GetClientSize();
    const bool large = client.x > 400;
    const int buttonHeight = large ? 90 : 52, cancelWidth = large ? 65 : 35, step = large ? 75 : 45;
    // For a 240 by 320 client: the list is 320 - 52 - 74 - 5 = 189 high, the bar runs from y 199
    // to 229 and the status from 234 to 258.
    list_->SetSize(5, 5, client.x - 10, client.y - buttonHeight - 74 - 5);
    progress_->SetSize(5, client.y - buttonHeight - 69, client.x - 10, 30);
    status_->SetSize(5, client.y - buttonHeight - 34, client.x - 10, 24);
    PlaceButtonRow({cancel_, import_}, 5, step, wxSize(cancelWidth, buttonHeight), 5);
}
