// The POI Type pane: a panel placed by the main frame, which the program's logic reaches through
// TypeTreePane_V. The frame gives it the tree's surroundings (SetContent); until then it is
// empty and does nothing.
#pragma once

#include <functional>

#include <wx/panel.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/typetree/TypeTreePaneWnd.h"
#include "app/desktop/panes/typetree/TypeTreePane.h"

class CPOITypeTreeCtrlDlg : public wxPanel, public TypeTreePane_V {
public:
    CPOITypeTreeCtrlDlg(wxWindow* parent, const paneHost_S& host);

    // The pane's tree with its toolbar over env. images: the project's icons, read again by
    // rebuildImages before each fill of a project; both may be empty.
    void SetContent(typeTreeEnv_V& env, wxImageList* images, CPOITypeTreeCtrl::iconIndex_F icons,
                    typeTreePaneWnd_C::toolPictures_F toolPictures, std::function<void()> rebuildImages);
    // The tree window goes (before its surroundings do).
    void RemoveContent();
    // The tree window; none before SetContent.
    typeTreePaneWnd_C* Content() const { return content_; }

    // TypeTreePane_V
    void InitTypeTree() override;
    void Clear() override;

private:
    typeTreePaneWnd_C* content_ = nullptr;
    std::function<void()> rebuildImages_;
};
