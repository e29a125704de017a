// The POI type tree's windows over typeTreeModel_C: the tree control (also the type chooser of
// Add POI and Change POI Type) and the POI Type pane around it with its toolbar and context
// menu. The control mirrors the model's nodes and hands selection, focus and label edits back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include <wx/panel.h>
#include <wx/treectrl.h>

#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/panes/typetree/TypeTreeModel.h"

class wxImageList;
class wxToolBar;

// The pane's commands, as the command catalogue numbers them (ids that menus can carry).
inline constexpr int typeCmdAddType = cmdTypeAdd;
inline constexpr int typeCmdRemoveType = cmdTypeRemove;
inline constexpr int typeCmdProperties = cmdTypeProperties;
inline constexpr int typeCmdMoveUp = cmdTypeMoveUp;
inline constexpr int typeCmdMoveDown = cmdTypeMoveDown;

class CPOITypeTreeCtrl : public wxTreeCtrl {
public:
    // icons: a type's picture index by its icon name; none: text only.
    using iconIndex_F = std::function<int(const std::u16string& iconName)>;

    CPOITypeTreeCtrl(wxWindow* parent, typeTreeModel_C& model, bool labelEditing, wxImageList* images = nullptr,
                     iconIndex_F icons = {});
    ~CPOITypeTreeCtrl() override;

    typeTreeModel_C& Model() { return model_; }
    wxTreeItemId ItemOf(int node) const;
    int NodeOf(const wxTreeItemId& item) const;
    // Builds the items from the model's nodes and selects the model's selection.
    void Rebuild();
    // Every item's picture looked up again (the project's icons changed); the items, their
    // expansion and the selection stay.
    void RefreshIcons();
    // Starts editing the selected item's label.
    void EditSelectedLabel();
    // The focus shows the selected type's page (the Add POI dialog adds its own step).
    std::function<void()> onFocus;
    // After the user selected another type (its page is shown).
    std::function<void()> onSelected;

private:
    void onSelChanged(wxTreeEvent& e);
    void onBeginLabel(wxTreeEvent& e);
    void onEndLabel(wxTreeEvent& e);
    void onSetFocus(wxFocusEvent& e);
    void addItems(const wxTreeItemId& parent, int node);
    int imageOf(int node) const;

    typeTreeModel_C& model_;
    iconIndex_F icons_;
    std::unordered_set<int32_t> openTypes() const;
    std::vector<wxTreeItemId> items_;
    bool rebuilding_ = false;
};

class typeTreePaneWnd_C : public wxPanel {
public:
    using toolPictures_F = std::function<wxBitmap(const char* fileName)>;
    typeTreePaneWnd_C(wxWindow* parent, typeTreeEnv_V& env, wxImageList* images = nullptr,
                        CPOITypeTreeCtrl::iconIndex_F icons = {}, toolPictures_F toolPictures = {});
    // The tree control goes before the model it mirrors.
    ~typeTreePaneWnd_C() override;

    typeTreeModel_C& Model() { return model_; }
    CPOITypeTreeCtrl* Tree() const { return tree_; }
    wxToolBar* ToolBar() const { return tools_; }
    // Runs one of the pane's commands (toolbar, context menu).
    void DoCommand(int id);
    bool IsCommandEnabled(int id) const;
    // The context menu at a point of the tree: selects the item there first.
    wxMenu* BuildContextMenu(const wxPoint& treePoint);

private:
    typeTreeModel_C model_;
    CPOITypeTreeCtrl* tree_ = nullptr;
    wxToolBar* tools_ = nullptr;
};
