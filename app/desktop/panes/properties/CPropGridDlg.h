// The Properties pane: a panel placed by the main frame around the property grid, which the
// program's logic reaches through PropertiesPane_V. The frame gives it the grid and the joint
// whose store the object handles fill (SetContent); until then the pane is only brought into
// view.
#pragma once

#include <wx/panel.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/properties/PropGridWnd.h"
#include "app/desktop/panes/properties/PropertiesPane.h"

class CPropGridDlg : public wxPanel, public PropertiesPane_V {
public:
    CPropGridDlg(wxWindow* parent, const paneHost_S& host);

    // The grid over the pane's stores; env serves its rows, filler is the store and the load
    // the program's logic asks for. All three outlive the grid (RemoveContent).
    void SetContent(propPane_C& pane, propEnv_V& env, PropertiesPane_V& filler, propGridWnd_C::pictures_F pictures,
                    propGridWnd_C::toolPictures_F toolPictures);
    // The grid goes (before what it shows does).
    void RemoveContent();
    // The grid; none before SetContent.
    propGridWnd_C* Content() const { return content_; }

    // PropertiesPane_V: the filler's, and the pane is brought into view.
    objPropertyStore_V* GetPropertyStore() override { return filler_ ? filler_->GetPropertyStore() : nullptr; }
    void LoadPropertyStore() override;
    void Release(const void* view) override {
        if (filler_) filler_->Release(view);
    }

private:
    paneHost_S host_;
    PropertiesPane_V* filler_ = nullptr;
    propGridWnd_C* content_ = nullptr;
};
