/*
 * Shows a typeTreeModel_C as a tree with a hidden root and keeps the two in step. items_ maps each
 * model node number to its tree item, and each item's nodeData_C maps back to the node and to its
 * type's record id. The model's onChanged hook updates one item in place or refills the whole
 * tree. Selection and label edits go back to the model, and rebuilding_ keeps the refill's own
 * selection events from reaching it.
 */
#include "app/desktop/panes/typetree/CPOITypeTreeCtrl.h"

#include "base/projectdb/kwnRecords.h"
#include "base/settings/vuWxText.h"

namespace {

// node is valid only until the next refill; typeId is what openTypes uses to find the same
// branches afterwards.
struct nodeData_C : wxTreeItemData {
    nodeData_C(int n, int32_t id) : node(n), typeId(id) {}
    int node;
    int32_t typeId;  // the type's record id, 0 for an item without a type: it outlives a refill
};

}  // namespace

CPOITypeTreeCtrl::CPOITypeTreeCtrl(wxWindow* parent, typeTreeModel_C& model, bool labelEditing, wxImageList* images,
                                   iconIndex_F icons)
    : wxLabelTree_C(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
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
        // A node without a tree item (outside items_ or never placed) cannot be updated in place,
        // so the whole tree is built again.
        if (node < 0 || node >= static_cast<int>(items_.size()) || !items_[static_cast<size_t>(node)].IsOk()) {
            Rebuild();
            return;
        }
        const typeNode_S& n = model_.Node(node);
        const wxTreeItemId& item = items_[static_cast<size_t>(node)];
        SetItemText(item, vuToWxString(n.text));
        if (icons_) {
            // AppendItem set the selected image as well, so it is replaced too; otherwise a
            // selected item would keep its old icon.
            SetItemImage(item, icons_(n.icon));
            SetItemImage(item, icons_(n.icon), wxTreeItemIcon_Selected);
        }
    };
}

// The hook captures this, so it is dropped before the control goes.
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
    // No image (-1) for a node with neither a type nor an icon name; a typed node with an empty
    // name still asks icons_.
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
    // Deleting and reselecting items fire selection events, which onSelChanged ignores while
    // rebuilding_ is set; Freeze holds back painting until Thaw.
    rebuilding_ = true;
    Freeze();
    // An add, a remove or a move refills the tree: the branches the user opened stay open.
    const std::unordered_set<int32_t> open = openTypes();
    DeleteAllItems();
    // Slots start invalid, so a node that no root reaches has no item, and a later change to it
    // refills the tree.
    items_.assign(static_cast<size_t>(model_.NodeCount()), wxTreeItemId());
    const wxTreeItemId root = AddRoot(wxEmptyString);
    for (int node : model_.Roots()) addItems(root, node);
    // The first root is always opened; other branches only when their type was open before and the
    // item has children.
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
    // The model is told only of a different node; onSelected runs on every event outside a refill.
    if (node >= 0 && node != model_.GetSelected()) model_.Select(node);
    if (onSelected) onSelected();
}

void CPOITypeTreeCtrl::onSetFocus(wxFocusEvent& e) {
    // Skip lets the default focus handling run; onFocus, when set, takes the place of the model's
    // ShowProperties.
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
    // For example, Escape on an item still named typeNewName sends that name to EndLabelEdit,
    // which can refuse it.
    if (!e.IsEditCancelled()) text = vuFromWxString(e.GetLabel());
    else if (node >= 0 && model_.Node(node).text == typeNewName) text = typeNewName;
    else return;
    if (model_.EndLabelEdit(node, text) == typeTreeModel_C::labelRefused) {
        e.Veto();
        // A refused name is asked for again, on the item of that type should the tree have been
        // filled again meanwhile.
        kwnTypeRec_S* type = node >= 0 ? model_.Node(node).type : nullptr;
        // The type pointer is captured instead of the node because a refill before the call can
        // renumber the nodes; a type with no item gets no editor.
        CallAfter([this, type] {
            const wxTreeItemId item = ItemOf(model_.FindNode(type));
            if (item.IsOk()) EditLabel(item);
        });
    }
}
