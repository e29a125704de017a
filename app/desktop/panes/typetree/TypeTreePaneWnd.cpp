/*
 * Lays out the POI Type pane: a toolbar above a CPOITypeTreeCtrl, both working on a model owned by
 * this panel. Toolbar clicks and context-menu picks go to DoCommand, which checks IsCommandEnabled
 * again and forwards the command to the model. UI-update events and the menu also ask
 * IsCommandEnabled, so enabling follows the model's Can methods.
 */
#include "app/desktop/panes/typetree/TypeTreePaneWnd.h"

#include <memory>

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

typeTreePaneWnd_C::typeTreePaneWnd_C(wxWindow* parent, typeTreeEnv_V& env, wxImageList* images,
                                         CPOITypeTreeCtrl::iconIndex_F icons, toolPictures_F toolPictures)
    : wxPanel(parent, wxID_ANY), model_(env) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    tools_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    struct tool_S { int id; const char* text; const char* picture; };
    // Entries with id 0 become separators.
    const tool_S tools[] = {
        {typeCmdProperties, "Show properties window", "properties-16.png"}, {0, nullptr, nullptr},
        {typeCmdAddType, "Add new POI type", "add_type-16.png"},           {typeCmdRemoveType, "Remove Type", "remove_type-16.png"},
        {0, nullptr, nullptr},
        {typeCmdMoveUp, "Move up", "move_up-16.png"},                      {typeCmdMoveDown, "Move down", "move_down-16.png"},
    };
    for (const tool_S& t : tools) {
        if (!t.id) {
            tools_->AddSeparator();
            continue;
        }
        wxBitmap bmp = toolPictures ? toolPictures(t.picture) : wxBitmap();
        // A missing picture gets a blank 16x16 bitmap, so AddTool always has one.
        if (!bmp.IsOk()) bmp = wxBitmap(16, 16);
        tools_->AddTool(t.id, t.text, bmp, t.text);
    }
    tools_->Realize();
    sizer->Add(tools_, wxSizerFlags().Expand());
    tree_ = new CPOITypeTreeCtrl(this, model_, true, images, std::move(icons));
    sizer->Add(tree_, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    SetMinSize(FromDIP(wxSize(140, 120)));

    Bind(wxEVT_TOOL, [this](wxCommandEvent& e) { DoCommand(e.GetId()); });
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { DoCommand(e.GetId()); });
    // The pane answers for its own commands, for the tools and the context menu alike; the bar's
    // question about its own window is left alone, so the bar stays enabled.
    for (int id : {typeCmdAddType, typeCmdRemoveType, typeCmdMoveUp, typeCmdMoveDown, typeCmdProperties})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(IsCommandEnabled(e.GetId())); }, id);
    tree_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
        wxPoint p = e.GetPosition();
        // A menu opened from the keyboard has wxDefaultPosition and pops up at the tree's corner;
        // a mouse position is turned into tree coordinates.
        p = p == wxDefaultPosition ? wxPoint(0, 0) : tree_->ScreenToClient(p);
        std::unique_ptr<wxMenu> menu(BuildContextMenu(p));
        // The tree point is shifted by the tree's position because the menu pops up on the pane;
        // the unique_ptr deletes the menu after the modal popup returns.
        PopupMenu(menu.get(), tree_->GetPosition() + p);
    });
}

// Children are destroyed here, while model_ still exists, because the tree holds a reference to
// it; wxWindow's own destructor would run only after model_ is gone.
typeTreePaneWnd_C::~typeTreePaneWnd_C() { DestroyChildren(); }

bool typeTreePaneWnd_C::IsCommandEnabled(int id) const {
    switch (id) {
        case typeCmdAddType:
        // Add and Properties need only an open project.
        case typeCmdProperties: return model_.HasProject();
        case typeCmdRemoveType: return model_.CanRemoveType();
        case typeCmdMoveUp: return model_.CanMoveUp();
        case typeCmdMoveDown: return model_.CanMoveDown();
        default: return false;
    }
}

void typeTreePaneWnd_C::DoCommand(int id) {
    if (!IsCommandEnabled(id)) return;
    switch (id) {
        case typeCmdAddType:
            // The new node is already selected, so its label goes straight into editing.
            if (model_.AddType() >= 0) tree_->EditSelectedLabel();
            break;
        case typeCmdRemoveType: model_.RemoveType(); break;
        case typeCmdProperties: model_.Env().ShowPropertyPane(); break;
        case typeCmdMoveUp: model_.MoveUp(); break;
        case typeCmdMoveDown: model_.MoveDown(); break;
        default: break;
    }
}

wxMenu* typeTreePaneWnd_C::BuildContextMenu(const wxPoint& treePoint) {
    int flags = 0;
    const wxTreeItemId hit = tree_->HitTest(treePoint, flags);
    if (hit.IsOk()) {
        // A right-click on an item selects it in both the tree and the model first, so the menu's
        // enabled states and commands apply to that item.
        tree_->SelectItem(hit);
        model_.Select(tree_->NodeOf(hit));
    }
    auto* menu = new wxMenu;
    menu->Append(typeCmdAddType, "&Add New Type", "Add new POI type");
    menu->Append(typeCmdRemoveType, "&Remove Type", "Remove selected type");
    menu->AppendSeparator();
    menu->Append(typeCmdMoveUp, "Move &Up", "Move up");
    menu->Append(typeCmdMoveDown, "Move &Down", "Move down");
    menu->AppendSeparator();
    menu->Append(typeCmdProperties, "&Properties", "Show properties window");
    for (int id : {typeCmdAddType, typeCmdRemoveType, typeCmdMoveUp, typeCmdMoveDown, typeCmdProperties})
        menu->Enable(id, IsCommandEnabled(id));
    return menu;
}
