#include "app/desktop/gui/ProgressWnd.h"

#include <algorithm>

#include <wx/dialog.h>
#include <wx/progdlg.h>

#include "base/settings/vuWxText.h"

namespace {

// The window the progress goes over: the last dialog shown over the frame (the Project Manager
// when its Import... runs), so that the progress never hides behind it; else the frame.
wxWindow* progressParent(wxWindow* frame) {
    wxWindow* parent = frame;
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<wxDialog*>(w) && w->IsShown() && wxGetTopLevelParent(w->GetParent()) == frame) parent = w;
    return parent;
}

}  // namespace

CProgressWnd::CProgressWnd(wxWindow* parent) : parent_(parent) {}

CProgressWnd::~CProgressWnd() = default;

void CProgressWnd::BeginProgress(std::u16string_view title, std::u16string_view text) {
    EndProgress();
    // No wxPD_CAN_ABORT: export and import offer no Cancel. wxPD_AUTO_HIDE: reaching 100 % must not
    // wait for the user to close the window.
    dialog_ = std::make_unique<wxProgressDialog>(vuToWxString(title), vuToWxString(text) + "\n", 100,
                                                 progressParent(parent_),
                                                 wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
}

void CProgressWnd::UpdateProgress(int percent, std::u16string_view text) {
    if (dialog_) dialog_->Update(std::clamp(percent, 0, 100), vuToWxString(text));
}

// Deleting the dialog gives the other windows their input back at once, before any error box.
void CProgressWnd::EndProgress() { dialog_.reset(); }
