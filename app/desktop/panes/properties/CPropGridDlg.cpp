/*
 * Builds the Properties panel, which holds at most one grid and forwards the property-store calls
 * to the filler given with it.
 */
#include "app/desktop/panes/properties/CPropGridDlg.h"

#include <wx/sizer.h>

CPropGridDlg::CPropGridDlg(wxWindow* parent, const paneHost_S& host) : wxPanel(parent, wxID_ANY), host_(host) {
    SetName(FramePaneDef(paneProperties).name);
}

void CPropGridDlg::SetContent(propPane_C& pane, propEnv_V& env, PropertiesPane_V& filler,
                              propGridWnd_C::pictures_F pictures, propGridWnd_C::toolPictures_F toolPictures) {
    // A second SetContent while a grid exists is ignored, and the first grid and filler stay.
    if (content_) return;
    filler_ = &filler;
    content_ = new propGridWnd_C(this, pane, env, std::move(pictures), std::move(toolPictures));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(content_, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    Layout();
}

void CPropGridDlg::RemoveContent() {
    delete content_;
    content_ = nullptr;
    // With filler_ cleared, store calls do nothing and LoadPropertyStore only brings the pane into
    // view.
    filler_ = nullptr;
}

void CPropGridDlg::LoadPropertyStore() {
    if (filler_) filler_->LoadPropertyStore();
    if (host_.bringIntoView) host_.bringIntoView(paneProperties);
}
