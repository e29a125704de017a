/*
 * Shows the project as a root item with one child per map, mirrored from prjTreeModel_C, which
 * owns the order, texts, images and selection. The document changes model and tree together
 * through ResetTree, AddItem, RemoveItem, SelectItem and SetCalibrated. These raise syncing_ so
 * that the tree's own selection events do not show maps back. The user's selecting, renaming,
 * moving, inserting and removing go through the model and then to the project. Renames that
 * rebuild the tree or report errors are deferred with CallAfter until the label edit has ended.
 */
#include "app/desktop/panes/projecttree/CPrjTreeCtrlDlg.h"

#include <memory>

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/desktop/wxbase/CommandUi.h"
#include "app/desktop/wxbase/DesktopArt.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "base/settings/vuWxText.h"

namespace {

// The item data: the index is looked up again in the model, which owns the order.
class mapData_C : public wxTreeItemData {
public:
    explicit mapData_C(const kwnMapRec_S* rec) : map(rec) {}
    const kwnMapRec_S* map;
};

// The separators are skipped when handlers are bound; the toolbar shares its ids with the context
// menu.
constexpr int paneTools[] = {cmdSeparator, cmdInsertMap, cmdRemoveMap, cmdSeparator, cmdTreeMoveMapUp,
                             cmdTreeMoveMapDown};
constexpr int paneMenu[] = {cmdInsertMap, cmdRemoveMap, cmdSeparator, cmdTreeMoveMapUp, cmdTreeMoveMapDown};

// The six pictures in the order of prjTreeImage_E; 1 and 2 are kept for the order's sake.
wxImageList* buildImages() {
    auto* images = new wxImageList(16, 16, true, treeImageCount);
    const char* files[treeImageCount] = {"new_project-16.png", "insert_map-16.png", "insert_map-16.png",
                                         "insert_map-16.png",  "add_calib_point-16.png", "show_external_poi-16.png"};
    for (const char* f : files) {
        wxBitmap b = DesktopPicture(f);
        // A missing picture is replaced by a blank 16x16 bitmap, so the list still holds one image
        // per prjTreeImage_E value and the indices stay aligned.
        if (!b.IsOk()) b = wxBitmap(16, 16);
        images->Add(b);
    }
    return images;
}

}  // namespace

// ---------------------------------------------------------------- the tree

CProjectTreeCtrl::CProjectTreeCtrl(wxWindow* parent, prjTreeModel_C& model)
    : wxLabelTree_C(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_SINGLE | wxBORDER_NONE),
      model_(model) {
    // AssignImageList hands ownership of the list to the tree.
    AssignImageList(buildImages());
}

void CProjectTreeCtrl::ResetTree(std::u16string_view projectName) {
    model_.Reset(projectName);
    Rebuild();
}

void CProjectTreeCtrl::SetRootText(std::u16string_view name) {
    model_.SetRootText(name);
    // Without a root (no project), only the model's text changes.
    if (GetRootItem().IsOk()) SetItemText(GetRootItem(), vuToWxString(name));
}

void CProjectTreeCtrl::Rebuild() {
    // Freeze and Thaw keep the tree from repainting once for every inserted item.
    Freeze();
    DeleteAllItems();
    if (model_.HasRoot()) {
        const wxTreeItemId root = AddRoot(vuToWxString(model_.RootText()), treeImageProject, treeImageProject);
        for (const prjTreeItem_S& item : model_.Items())
            AppendItem(root, vuToWxString(item.text), item.image, item.image, new mapData_C(item.map));
        Expand(root);
        // Selecting here raises a selection event, which is why callers raise syncing_ around
        // Rebuild.
        SelectItem(model_.Selection() == prjTreeModel_C::rootIndex ? root : ItemOf(model_.Selection()));
    }
    Thaw();
}

wxTreeItemId CProjectTreeCtrl::ItemOf(int index) const {
    const wxTreeItemId root = GetRootItem();
    // No root, a negative index or an index past the last child all give the root; with three
    // children, index 5 returns the root.
    if (!root.IsOk() || index < 0) return root;
    wxTreeItemIdValue cookie;
    wxTreeItemId child = GetFirstChild(root, cookie);
    for (int i = 0; child.IsOk() && i < index; ++i) child = GetNextChild(root, cookie);
    return child.IsOk() ? child : root;
}

int CProjectTreeCtrl::IndexOf(const wxTreeItemId& item) const {
    if (!item.IsOk() || item == GetRootItem()) return prjTreeModel_C::rootIndex;
    auto* data = static_cast<mapData_C*>(GetItemData(item));
    // The index is found through the stored map pointer, so it stays correct after items move.
    return data ? model_.IndexOf(data->map) : prjTreeModel_C::rootIndex;
}

// ---------------------------------------------------------------- the pane

CPrjTreeCtrlDlg::CPrjTreeCtrlDlg(wxWindow* parent, const paneHost_S& host) : wxPanel(parent, wxID_ANY) {
    SetName(FramePaneDef(paneProjectTree).name);
    // project_ may be null; the handlers check it, or hasProject, before each call.
    project_ = host.project;
    bar_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    bar_->SetToolBitmapSize(FromDIP(wxSize(16, 16)));
    AddDesktopTools(bar_, paneTools);
    bar_->Realize();
    tree_ = new CProjectTreeCtrl(this, model_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar_, wxSizerFlags().Expand());
    sizer->Add(tree_, wxSizerFlags(1).Expand());
    SetSizer(sizer);

    tree_->Bind(wxEVT_TREE_SEL_CHANGED, &CPrjTreeCtrlDlg::onSelChanged, this);
    tree_->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CPrjTreeCtrlDlg::onBeginLabelEdit, this);
    tree_->Bind(wxEVT_TREE_END_LABEL_EDIT, &CPrjTreeCtrlDlg::onEndLabelEdit, this);
    tree_->Bind(wxEVT_TREE_ITEM_MENU, &CPrjTreeCtrlDlg::onContextMenu, this);
    for (int id : paneMenu) {
        if (id == cmdSeparator) continue;
        // The handlers are bound on the panel, so clicks on the child toolbar and commands from
        // the menu popped up on the panel both reach them.
        Bind(wxEVT_MENU, &CPrjTreeCtrlDlg::onCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &CPrjTreeCtrlDlg::onUpdateCommand, this, id);
    }
    // Focus given to the pane is passed on to the tree.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { tree_->SetFocus(); });
}

CPrjTreeCtrlDlg::~CPrjTreeCtrlDlg() {
    // A rename waiting for its turn must not reach a pane that is gone.
    project_ = nullptr;
}

void CPrjTreeCtrlDlg::ResetTree(std::u16string_view rootText) {
    syncing_ = true;
    // An empty root text means no project: the model is cleared and the tree left empty instead of
    // getting an unnamed root.
    if (rootText.empty()) {
        model_.Clear();
        tree_->Rebuild();
    } else {
        tree_->ResetTree(rootText);
    }
    syncing_ = false;
}


void CPrjTreeCtrlDlg::SetRootText(std::u16string_view rootText) { tree_->SetRootText(rootText); }

void CPrjTreeCtrlDlg::AddItem(kwnMapRec_S* map, std::u16string_view text, bool calibrated, bool global) {
    // Without a root there is nowhere to put the map, and the model is left untouched too.
    if (!model_.HasRoot()) return;
    syncing_ = true;
    const int index = model_.AddItem(map, text, calibrated, global);
    const wxTreeItemId root = tree_->GetRootItem();
    const prjTreeItem_S& item = model_.Items()[static_cast<size_t>(index)];
    // Global maps go first and the others last; this must match where model_.AddItem put the item,
    // because ItemOf counts children by model index.
    if (global) tree_->PrependItem(root, vuToWxString(item.text), item.image, item.image, new mapData_C(map));
    else tree_->AppendItem(root, vuToWxString(item.text), item.image, item.image, new mapData_C(map));
    tree_->Expand(root);
    syncing_ = false;
}

void CPrjTreeCtrlDlg::RemoveItem(const kwnMapRec_S* map) {
    const int index = model_.IndexOf(map);
    if (index < 0) return;
    syncing_ = true;
    // The item is found before the model forgets the map, since ItemOf needs the model's index
    // order as it was.
    const wxTreeItemId item = tree_->ItemOf(index);
    model_.RemoveItem(map);
    if (item.IsOk() && item != tree_->GetRootItem()) tree_->Delete(item);
    syncing_ = false;
}

void CPrjTreeCtrlDlg::SelectItem(const kwnMapRec_S* map) {
    syncing_ = true;
    model_.Select(model_.IndexOf(map));
    const wxTreeItemId item = tree_->ItemOf(model_.Selection());
    if (item.IsOk()) tree_->SelectItem(item);
    syncing_ = false;
}

void CPrjTreeCtrlDlg::SetCalibrated(const kwnMapRec_S* map, bool calibrated) {
    // Nothing changes in the tree when the model reports no change or does not know the map.
    if (!model_.SetCalibrated(map, calibrated)) return;
    const int index = model_.IndexOf(map);
    const wxTreeItemId item = tree_->ItemOf(index);
    const int image = model_.Items()[static_cast<size_t>(index)].image;
    // Both the normal and the selected image are set, as they are when items are added, so the
    // picture does not change when the item is selected.
    tree_->SetItemImage(item, image, wxTreeItemIcon_Normal);
    tree_->SetItemImage(item, image, wxTreeItemIcon_Selected);
}

void CPrjTreeCtrlDlg::OnMoveMapUp() { showMove(model_.MoveMapUp(hasProject())); }

void CPrjTreeCtrlDlg::OnMoveMapDown() { showMove(model_.MoveMapDown(hasProject())); }

// After a move (its result below 0: nothing moved) the tree is built again without activating
// what it selects on the way, then the moved map's view is activated once.
void CPrjTreeCtrlDlg::showMove(int moved) {
    if (moved < 0) return;
    syncing_ = true;
    tree_->Rebuild();
    syncing_ = false;
    if (project_) {
        // The moved map is shown, and the project is marked modified because the map order has
        // changed.
        project_->ShowMap(model_.SelectedMap());
        project_->MarkModified();
    }
}

void CPrjTreeCtrlDlg::onSelChanged(wxTreeEvent& event) {
    // Selections made by the program itself raise syncing_ and show nothing.
    if (syncing_) return;
    model_.Select(tree_->IndexOf(event.GetItem()));
    // A map is shown only when the model reports one for the new selection.
    if (project_ && model_.SelectedMap()) project_->ShowMap(model_.SelectedMap());
}

void CPrjTreeCtrlDlg::onBeginLabelEdit(wxTreeEvent& event) {
    // Every item may be edited, the root included.
    model_.Select(tree_->IndexOf(event.GetItem()));
}

void CPrjTreeCtrlDlg::onEndLabelEdit(wxTreeEvent& event) {
    if (event.IsEditCancelled()) return;
    const wxTreeItemId item = event.GetItem();
    // The edited item is selected in the model first, since EndLabelEdit works on the model's
    // selection.
    model_.Select(tree_->IndexOf(item));
    const std::u16string oldText = vuFromWxString(tree_->GetItemText(item));
    const std::u16string newText = vuFromWxString(event.GetLabel());
    switch (model_.EndLabelEdit(oldText, newText)) {
        case labelEditAgain:
            // The veto keeps the old label; the editor is opened again only after this handler
            // returns, and only if the item is still valid.
            event.Veto();
            CallAfter([this, item] {
                if (item.IsOk()) tree_->EditLabel(item);
            });
            return;
        case labelUnchanged: return;
        case labelRenameProject:
            // The rename rebuilds the tree: the item being edited must outlive this handler.
            event.Veto();
            // The names are captured by value because the event and its label are gone when the
            // call runs.
            CallAfter([this, oldText, newText] { renameProject(oldText, newText); });
            return;
        case labelRenamedMap:
            if (project_) project_->MarkModified();
            return;
        case labelRenameFailed:
            // The label keeps the stored name; the message comes once the edit has ended.
            event.Veto();
            // The error text is copied now, before the model can change, and the box opens only
            // after the edit control has closed.
            CallAfter([this, text = model_.RenameError()] {
                if (project_) project_->ShowError(text);
            });
            return;
    }
}

void CPrjTreeCtrlDlg::renameProject(std::u16string oldName, std::u16string newName) {
    // On success the rebuilt tree shows the new name; on failure the root keeps its old name and
    // is edited again.
    if (project_ && project_->RenameProject(oldName, newName)) return;
    // The error box has explained the failure: the root keeps its name and is edited again.
    const wxTreeItemId root = tree_->GetRootItem();
    if (root.IsOk()) tree_->EditLabel(root);
}

void CPrjTreeCtrlDlg::onContextMenu(wxTreeEvent& event) {
    // Right-clicking an unselected item selects it first, so the menu's commands act on the item
    // that was clicked.
    if (event.GetItem().IsOk() && event.GetItem() != tree_->GetSelection()) tree_->SelectItem(event.GetItem());
    // PopupMenu returns only after the menu closes, so the menu can be freed right after.
    std::unique_ptr<wxMenu> menu(BuildDesktopMenu(paneMenu));
    PopupMenu(menu.get());
}

void CPrjTreeCtrlDlg::onCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
        case cmdInsertMap:
            if (hasProject()) project_->InsertMap();
            break;
        case cmdRemoveMap:
            if (hasProject() && project_->CanRemoveMap(model_.SelectedMap())) project_->RemoveMap(model_.SelectedMap());
            break;
        case cmdTreeMoveMapUp: OnMoveMapUp(); break;
        case cmdTreeMoveMapDown: OnMoveMapDown(); break;
        // Ids not handled here are skipped on to other handlers.
        default: event.Skip();
    }
}

void CPrjTreeCtrlDlg::onUpdateCommand(wxUpdateUIEvent& event) {
    switch (event.GetId()) {
        case cmdInsertMap: event.Enable(hasProject()); break;
        case cmdRemoveMap:
            event.Enable(hasProject() && project_->CanRemoveMap(model_.SelectedMap()));
            break;
        case cmdTreeMoveMapUp: event.Enable(model_.CanMoveMapUp(hasProject())); break;
        case cmdTreeMoveMapDown: event.Enable(model_.CanMoveMapDown(hasProject())); break;
        default: event.Skip();
    }
}
