#include "app/desktop/panes/typetree/CPOITypeTreeCtrl.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "base/projectdb/kwnRecords.h"
#include "base/settings/vuWxText.h"

namespace {

struct nodeData_C : wxTreeItemData {
    nodeData_C(int n, int32_t id) : node(n), typeId(id) {}
    int node;
    int32_t typeId;  // the type's record id, 0 for an item without a type: it outlives a refill
};

}  // namespace

CPOITypeTreeCtrl::CPOITypeTreeCtrl(wxWindow* parent, typeTreeModel_C& model, bool labelEditing, wxImageList* images,
                                   iconIndex_F icons)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE |
                     (labelEditing ? wxTR_EDIT_LABELS : 0)),
      model_(model), icons_(std::move(icons)) {
    if (images) SetImageList(images);
    SetMinSize(FromDIP(wxSize(120, 100)));
    Bind(wxEVT_TREE_SEL_CHANGED, &CPOITypeTreeCtrl::onSelChanged, this);
    Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CPOITypeTreeCtrl::onBeginLabel, this);
    Bind(wxEVT_TREE_END_LABEL_EDIT, &CPOITypeTreeCtrl::onEndLabel, this);
    Bind(wxEVT_SET_FOCUS, &CPOITypeTreeCtrl::onSetFocus, this);
    model_.onChanged = [this](int node) {
        if (node < 0 || node >= static_cast<int>(items_.size()) || !items_[static_cast<size_t>(node)].IsOk()) {
            Rebuild();
            return;
        }
        const typeNode_S& n = model_.Node(node);
        const wxTreeItemId& item = items_[static_cast<size_t>(node)];
        SetItemText(item, vuToWxString(n.text));
        if (icons_) {
            SetItemImage(item, icons_(n.icon));
            SetItemImage(item, icons_(n.icon), wxTreeItemIcon_Selected);
        }
    };
}

CPOITypeTreeCtrl::~CPOITypeTreeCtrl() { model_.onChanged = nullptr; }

wxTreeItemId CPOITypeTreeCtrl::ItemOf(int node) const {
    return node >= 0 && node < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(node)] : wxTreeItemId();
}

int CPOITypeTreeCtrl::NodeOf(const wxTreeItemId& item) const {
    auto* d = item.IsOk() ? static_cast<nodeData_C*>(GetItemData(item)) : nullptr;
    return d ? d->node : -1;
}

int CPOITypeTreeCtrl::imageOf(int node) const {
    const typeNode_S& n = model_.Node(node);
    return icons_ && (n.type || !n.icon.empty()) ? icons_(n.icon) : -1;
}

void CPOITypeTreeCtrl::addItems(const wxTreeItemId& parent, int node) {
    const typeNode_S& n = model_.Node(node);
    const int image = imageOf(node);
    const wxTreeItemId item =
        AppendItem(parent, vuToWxString(n.text), image, image, new nodeData_C(node, n.type ? n.type->id : 0));
    items_[static_cast<size_t>(node)] = item;
    for (int child : n.children) addItems(item, child);
}

// The types whose branches are open, by record id: the model's node numbers change at a refill.
std::unordered_set<int32_t> CPOITypeTreeCtrl::openTypes() const {
    std::unordered_set<int32_t> open;
    for (const wxTreeItemId& item : items_) {
        if (!item.IsOk() || !IsExpanded(item)) continue;
        if (auto* d = static_cast<nodeData_C*>(GetItemData(item)); d && d->typeId) open.insert(d->typeId);
    }
    return open;
}

void CPOITypeTreeCtrl::Rebuild() {
    rebuilding_ = true;
    Freeze();
    // An add, a remove or a move refills the tree: the branches the user opened stay open.
    const std::unordered_set<int32_t> open = openTypes();
    DeleteAllItems();
    items_.assign(static_cast<size_t>(model_.NodeCount()), wxTreeItemId());
    const wxTreeItemId root = AddRoot(wxEmptyString);
    for (int node : model_.Roots()) addItems(root, node);
    if (!model_.Roots().empty()) Expand(ItemOf(model_.Roots().front()));
    for (int node = 0; node < model_.NodeCount(); ++node) {
        const kwnTypeRec_S* type = model_.Node(node).type;
        const wxTreeItemId item = ItemOf(node);
        if (type && item.IsOk() && open.count(type->id) && ItemHasChildren(item)) Expand(item);
    }
    const wxTreeItemId sel = ItemOf(model_.GetSelected());
    if (sel.IsOk()) {
        EnsureVisible(sel);
        SelectItem(sel);
    }
    Thaw();
    rebuilding_ = false;
}

void CPOITypeTreeCtrl::RefreshIcons() {
    for (size_t node = 0; node < items_.size(); ++node) {
        if (!items_[node].IsOk()) continue;
        const int image = imageOf(static_cast<int>(node));
        SetItemImage(items_[node], image);
        SetItemImage(items_[node], image, wxTreeItemIcon_Selected);
    }
}

void CPOITypeTreeCtrl::EditSelectedLabel() {
    const wxTreeItemId sel = ItemOf(model_.GetSelected());
    if (sel.IsOk()) EditLabel(sel);
}

void CPOITypeTreeCtrl::onSelChanged(wxTreeEvent& e) {
    if (rebuilding_) return;
    const int node = NodeOf(e.GetItem());
    if (node >= 0 && node != model_.GetSelected()) model_.Select(node);
    if (onSelected) onSelected();
}

void CPOITypeTreeCtrl::onSetFocus(wxFocusEvent& e) {
    e.Skip();
    if (onFocus) {
        onFocus();
    } else {
        model_.ShowProperties();
    }
}

void CPOITypeTreeCtrl::onBeginLabel(wxTreeEvent& e) {
    if (!model_.CanBeginLabelEdit(NodeOf(e.GetItem()))) e.Veto();
}

void CPOITypeTreeCtrl::onEndLabel(wxTreeEvent& e) {
    const int node = NodeOf(e.GetItem());
    // A label left as it was (Enter, Escape, a click elsewhere) comes as a cancelled edit: no
    // change, except that a new type's placeholder name is refused as if typed.
    std::u16string text;
    if (!e.IsEditCancelled()) text = vuFromWxString(e.GetLabel());
    else if (node >= 0 && model_.Node(node).text == typeNewName) text = typeNewName;
    else return;
    if (model_.EndLabelEdit(node, text) == typeTreeModel_C::labelRefused) {
        e.Veto();
        // A refused name is asked for again, on the item of that type should the tree have been
        // filled again meanwhile.
        kwnTypeRec_S* type = node >= 0 ? model_.Node(node).type : nullptr;
        CallAfter([this, type] {
            const wxTreeItemId item = ItemOf(model_.FindNode(type));
            if (item.IsOk()) EditLabel(item);
        });
    }
}

// ---------------------------------------------------------------- the pane

typeTreePaneWnd_C::typeTreePaneWnd_C(wxWindow* parent, typeTreeEnv_V& env, wxImageList* images,
                                         CPOITypeTreeCtrl::iconIndex_F icons, toolPictures_F toolPictures)
    : wxPanel(parent, wxID_ANY), model_(env) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    tools_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    struct tool_S { int id; const char* text; const char* picture; };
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
        p = p == wxDefaultPosition ? wxPoint(0, 0) : tree_->ScreenToClient(p);
        std::unique_ptr<wxMenu> menu(BuildContextMenu(p));
        PopupMenu(menu.get(), tree_->GetPosition() + p);
    });
}

typeTreePaneWnd_C::~typeTreePaneWnd_C() { DestroyChildren(); }

bool typeTreePaneWnd_C::IsCommandEnabled(int id) const {
    switch (id) {
        case typeCmdAddType:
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
