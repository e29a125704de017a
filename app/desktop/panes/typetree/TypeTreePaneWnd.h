// The POI Type pane's window over typeTreeModel_C: the tree control with the pane's toolbar and
// context menu.
#pragma once

#include <functional>

#include <wx/panel.h>

#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/panes/typetree/CPOITypeTreeCtrl.h"
#include "app/desktop/panes/typetree/TypeTreeModel.h"

class wxImageList;
class wxToolBar;

// The pane's commands, as the command catalogue numbers them (ids that menus can carry).
inline constexpr int typeCmdAddType = cmdTypeAdd;
inline constexpr int typeCmdRemoveType = cmdTypeRemove;
inline constexpr int typeCmdProperties = cmdTypeProperties;
inline constexpr int typeCmdMoveUp = cmdTypeMoveUp;
inline constexpr int typeCmdMoveDown = cmdTypeMoveDown;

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
