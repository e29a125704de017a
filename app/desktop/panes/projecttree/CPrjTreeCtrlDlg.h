// The Project Tree pane: a tool bar (Insert Map, Remove Map, Move up, Move down) above the tree
// of the open project and its maps. prjTreeModel_C decides; this window mirrors its items and
// forwards what the user does to the open project (DocProject_V), which shows a map's view.
//
// No item is ever deleted inside an event handler of the tree itself: the rename of the
// project, which rebuilds the tree, runs after the label edit has ended.
#pragma once

#include <memory>
#include <string_view>

#include <wx/panel.h>
#include <wx/treectrl.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/logic/DocProject.h"
#include "app/common/wxgui/wxLabelTree.h"
#include "app/desktop/panes/projecttree/PrjTreeModel.h"
#include "app/desktop/panes/projecttree/ProjectTreePane.h"

class wxToolBar;

class CProjectTreeCtrl : public wxLabelTree_C {
public:
    CProjectTreeCtrl(wxWindow* parent, prjTreeModel_C& model);

    // Deletes every item and inserts the root with the project's name.
    void ResetTree(std::u16string_view projectName);
    void SetRootText(std::u16string_view name);
    // Builds the items again from the model (the selection included).
    void Rebuild();
    wxTreeItemId ItemOf(int index) const;
    int IndexOf(const wxTreeItemId& item) const;

private:
    prjTreeModel_C& model_;
};

class CPrjTreeCtrlDlg : public wxPanel, public ProjectTreePane_V {
public:
    CPrjTreeCtrlDlg(wxWindow* parent, const paneHost_S& host = {});
    ~CPrjTreeCtrlDlg() override;
    // The project the pane shows; the frame's (paneHost_S) unless a test sets its own.
    void SetProject(DocProject_V* project) { project_ = project; }

    // ProjectTreePane_V
    void ResetProjectTree(std::u16string_view rootText) override { ResetTree(rootText); }
    void SetProjectTreeRootText(std::u16string_view rootText) override { SetRootText(rootText); }
    void AddProjectTreeItem(kwnMapRec_S* map, std::u16string_view text, bool calibrated, bool global) override {
        AddItem(map, text, calibrated, global);
    }
    void RemoveProjectTreeItem(const kwnMapRec_S* map) override { RemoveItem(map); }
    void SelectProjectTreeItem(const kwnMapRec_S* map) override { SelectItem(map); }
    void SetMapCalibratedMark(kwnMapRec_S* map, bool calibrated) override { SetCalibrated(map, calibrated); }
    kwnMapRec_S* ProjectTreeNeighbour(const kwnMapRec_S* map) const override { return model_.NeighbourOf(map); }
    bool IsProjectTreeRootSelected() const override {
        return model_.HasRoot() && model_.Selection() == prjTreeModel_C::rootIndex;
    }

    // What the document tells the tree.
    void ResetTree(std::u16string_view rootText);
    void SetRootText(std::u16string_view rootText);
    void AddItem(kwnMapRec_S* map, std::u16string_view text, bool calibrated, bool global);
    void RemoveItem(const kwnMapRec_S* map);
    void SelectItem(const kwnMapRec_S* map);
    void SetCalibrated(const kwnMapRec_S* map, bool calibrated);

    // The user chose the item of map (null: the root, which changes nothing): the project shows
    // the map's view.
    void ActivateTreeItem(const kwnMapRec_S* map) {
        if (map && project_) project_->ShowMap(map);
    }

    // The pane's commands (tool bar and context menu).
    void OnMoveMapUp();
    void OnMoveMapDown();

    prjTreeModel_C& Model() { return model_; }
    CProjectTreeCtrl* Tree() const { return tree_; }
    wxToolBar* ToolBar() const { return bar_; }

private:
    void showMove(int moved);
    void onSelChanged(wxTreeEvent& event);
    void onBeginLabelEdit(wxTreeEvent& event);
    void onEndLabelEdit(wxTreeEvent& event);
    void onContextMenu(wxTreeEvent& event);
    void onCommand(wxCommandEvent& event);
    void onUpdateCommand(wxUpdateUIEvent& event);
    void renameProject(std::u16string oldName, std::u16string newName);
    bool hasProject() const { return project_ && project_->HasProject(); }

    prjTreeModel_C model_;
    DocProject_V* project_ = nullptr;
    wxToolBar* bar_ = nullptr;
    CProjectTreeCtrl* tree_ = nullptr;
    bool syncing_ = false;  // the window changes its own selection: no activation
};
