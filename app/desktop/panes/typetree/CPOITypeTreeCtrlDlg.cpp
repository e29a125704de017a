/*
 * Holds the POI Type pane's tree window once the frame supplies it, and passes the document's fill
 * and clear calls on to that window's model; before SetContent both calls do nothing.
 */
#include "app/desktop/panes/typetree/CPOITypeTreeCtrlDlg.h"

#include <wx/sizer.h>

CPOITypeTreeCtrlDlg::CPOITypeTreeCtrlDlg(wxWindow* parent, const paneHost_S&) : wxPanel(parent, wxID_ANY) {
    SetName(FramePaneDef(panePOIType).name);
}

void CPOITypeTreeCtrlDlg::SetContent(typeTreeEnv_V& env, wxImageList* images, CPOITypeTreeCtrl::iconIndex_F icons,
                                     typeTreePaneWnd_C::toolPictures_F toolPictures,
                                     std::function<void()> rebuildImages) {
    // A second SetContent is ignored and keeps the first window.
    if (content_) return;
    rebuildImages_ = std::move(rebuildImages);
    content_ = new typeTreePaneWnd_C(this, env, images, std::move(icons), std::move(toolPictures));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(content_, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    Layout();
}

void CPOITypeTreeCtrlDlg::InitTypeTree() {
    if (!content_) return;
    // The icons are read again before the fill, so the node pictures match the project being
    // loaded.
    if (rebuildImages_) rebuildImages_();
    content_->Model().Init(u"");
}

void CPOITypeTreeCtrlDlg::Clear() {
    if (content_) content_->Model().Empty();
}

void CPOITypeTreeCtrlDlg::RemoveContent() {
    delete content_;
    content_ = nullptr;
}
