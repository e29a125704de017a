#include "app/desktop/gui/ProgressWnd.h"

#include <algorithm>

#include <wx/progdlg.h>

#include "base/settings/vuWxText.h"

CProgressWnd::CProgressWnd(wxWindow* parent) : parent_(parent) {}

CProgressWnd::~CProgressWnd() = default;

void CProgressWnd::BeginProgress(std::u16string_view title, std::u16string_view text) {
    EndProgress();
    // No wxPD_CAN_ABORT: the work cannot be stopped. wxPD_AUTO_HIDE: reaching 100 % must not
    // wait for the user to close the window.
    dialog_ = std::make_unique<wxProgressDialog>(vuToWxString(title), vuToWxString(text) + "\n", 100, parent_,
                                                 wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
}

void CProgressWnd::UpdateProgress(int percent, std::u16string_view text) {
    if (dialog_) dialog_->Update(std::clamp(percent, 0, 100), vuToWxString(text));
}

// Deleting the dialog gives the other windows their input back at once, before any error box.
void CProgressWnd::EndProgress() { dialog_.reset(); }
