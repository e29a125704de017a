// The Project Tree pane: a tool bar (Insert Map, Remove Map, Move up, Move down) above the tree
// of the open project and its map views. prjTreeModel_C decides; this window mirrors its items
// and forwards what the user does to the program through prjTreeHost_V.
//
// No item is ever deleted inside an event handler of the tree itself: the rename of the
// project, which rebuilds the tree, runs after the label edit has ended.
#pragma once

#include <memory>
#include <string_view>

#include <wx/panel.h>
#include <wx/treectrl.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/projecttree/PrjTreeModel.h"
#include "app/desktop/panes/projecttree/ProjectTreePane.h"

class wxToolBar;

// What the pane needs of the program around it; the document's unless a test sets its own.
class prjTreeHost_V {
public:
    virtual ~prjTreeHost_V() = default;
    virtual bool HasProject() = 0;
    // Shows the view of the selected item (none: the root).
    virtual void ActivateView(DocMapView_V* view) = 0;
    virtual void MarkModified() = 0;
    // Tells the user why an edit was refused (the store's text), through the prompts.
    virtual void ShowError(std::u16string_view text) = 0;
    // The recorded rename of the open project; false when it failed (its error box was shown).
    virtual bool RenameProject(std::u16string_view oldName, std::u16string_view newName) = 0;
    virtual void InsertMap() = 0;
    virtual bool CanRemoveMap(DocMapView_V* view) = 0;
    virtual void RemoveMap(DocMapView_V* view) = 0;
};

class CProjectTreeCtrl : public wxTreeCtrl {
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
    void SetHost(prjTreeHost_V* host) { host_ = host; }

    // ProjectTreePane_V
    void ResetProjectTree(std::u16string_view rootText) override { ResetTree(rootText); }
    void SetProjectTreeRootText(std::u16string_view rootText) override { SetRootText(rootText); }
    void AddProjectTreeItem(DocMapView_V* view, std::u16string_view text, bool calibrated, bool global) override {
        AddItem(view, text, calibrated, global);
    }
    void RemoveProjectTreeItem(DocMapView_V* view) override { RemoveItem(view); }
    void SelectProjectTreeItem(DocMapView_V* view) override { SelectItem(view); }
    void SetMapCalibratedMark(kwnMapRec_S* map, bool calibrated) override { SetCalibrated(map, calibrated); }
    DocMapView_V* ProjectTreeNeighbour(const DocMapView_V* view) const override { return model_.NeighbourOf(view); }
    bool IsProjectTreeRootSelected() const override {
        return model_.HasRoot() && model_.Selection() == prjTreeModel_C::rootIndex;
    }

    // What the document tells the tree.
    void ResetTree(std::u16string_view rootText);
    void ClearTree();
    void SetRootText(std::u16string_view rootText);
    void AddItem(DocMapView_V* view, std::u16string_view text, bool calibrated, bool global);
    void RemoveItem(DocMapView_V* view);
    void SelectItem(DocMapView_V* view);
    void SetCalibrated(const kwnMapRec_S* map, bool calibrated);

    // The user chose the item of view (null: the root or an item without a view, which changes
    // nothing): the document shows the view.
    void ActivateTreeItem(DocMapView_V* view) {
        if (view && host_) host_->ActivateView(view);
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
    bool hasProject() const { return host_ && host_->HasProject(); }

    prjTreeModel_C model_;
    std::unique_ptr<prjTreeHost_V> docHost_;  // over the document the frame gives
    prjTreeHost_V* host_ = nullptr;
    wxToolBar* bar_ = nullptr;
    CProjectTreeCtrl* tree_ = nullptr;
    bool syncing_ = false;  // the window changes its own selection: no activation
};
