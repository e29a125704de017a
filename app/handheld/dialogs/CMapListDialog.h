// The map list: every project of the workspace with its maps as a tree (MapListModel_C); the
// open project's maps at once, the others one project per 50 ms tick, so the dialog can be
// used while the tree grows. OK opens the chosen map, its project first when needed.
#pragma once

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <string_view>
#include <vector>

#include "app/handheld/wxbase/CHhDialog.h"
#include "app/handheld/ui/MapListModel.h"

class CIconButton;

class CMapListDialog : public CHhDialog {
public:
    enum { idTree = 1026 };

    // mapToSelect: the open map's name; open shows the chosen map in the map view.
    CMapListDialog(wxWindow* parent, std::u16string_view mapToSelect, HhMapOpener_F open);

    wxTreeCtrl* Tree() const { return tree_; }
    const MapListModel_C& Model() const { return model_; }
    bool IsFilling() const { return timer_.IsRunning(); }
    // The tree item of model item i (tests).
    wxTreeItemId ItemOf(int i) const { return ids_.at(static_cast<size_t>(i)); }

private:
    void syncTree();
    void onTimer(wxTimerEvent&);
    void onOk();
    void layout();

    MapListModel_C model_;
    HhMapOpener_F open_;
    wxTreeCtrl* tree_;
    CIconButton* ok_;
    CIconButton* cancel_;
    wxTimer timer_;
    std::vector<wxTreeItemId> ids_;  // tree item of each model item, in model order
    bool selectDone_ = false;        // the open map's item was selected
};
