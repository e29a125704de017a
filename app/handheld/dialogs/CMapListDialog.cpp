/*
 * Mirrors MapListModel_C's flat item list into a wxTreeCtrl. FillTree adds the first items at once
 * and says whether more remain. Each timer tick then calls FillStep, and syncTree appends only the
 * items added since the last sync. Each tree item carries its model index, so OK passes that index
 * to the model, which decides whether the dialog closes.
 */
#include "app/handheld/dialogs/CMapListDialog.h"

#include <wx/utils.h>

#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/settings/vuWxText.h"

namespace {

// The model item a tree item stands for.
class itemIndex_C : public wxTreeItemData {
public:
    explicit itemIndex_C(int index) : index(index) {}
    const int index;
};

}  // namespace

CMapListDialog::CMapListDialog(wxWindow* parent, std::u16string_view mapToSelect, HhMapOpener_F open)
    : CHhDialog(parent, "Map List"),
      model_(handheld::g_GetPrjWorkspaceMgr(), handheld::g_PrjMapLists(), mapToSelect),
      open_(std::move(open)),
      timer_(this, MapListModel_C::fillTimerId) {
    tree_ = new wxTreeCtrl(this, idTree, wxDefaultPosition, wxDefaultSize,
                           wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    tree_->SetFont(HhFont(8));
    tree_->AddRoot("");
    const wxSize buttonSize = IsLargeLayout() ? wxSize(65, 90) : wxSize(35, 52);
    cancel_ = AddIconButton(wxID_CANCEL, "cancel", "", buttonSize);
    ok_ = AddIconButton(wxID_OK, "ok", "", buttonSize);
    layout();

    Bind(wxEVT_TIMER, &CMapListDialog::onTimer, this, MapListModel_C::fillTimerId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); }, wxID_OK);
    tree_->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent&) { onOk(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { layout(); e.Skip(); });

    {
        wxBusyCursor wait;
        // The timer runs only while the model has more to fill; it stops in onTimer or when OK
        // closes the dialog.
        if (model_.FillTree()) timer_.Start(MapListModel_C::fillStepMs);
        syncTree();
    }
    tree_->SetFocus();
}

void CMapListDialog::syncTree() {
    // Starting from ids_.size() makes each call add only new items; a child's parent must already
    // be in ids_, or at() throws.
    for (int i = static_cast<int>(ids_.size()); i < model_.GetItemCount(); ++i) {
        const MapListModel_C::item_S& item = model_.GetItem(i);
        const wxTreeItemId parent = item.parent < 0 ? tree_->GetRootItem() : ids_.at(static_cast<size_t>(item.parent));
        const vuWString_C& text = item.parent < 0 ? item.prj : item.map;
        ids_.push_back(tree_->AppendItem(parent, vuToWxString(text), -1, -1, new itemIndex_C(i)));
        // The tree draws its items in GTK's own font unless each item is given one.
        tree_->SetItemFont(ids_.back(), tree_->GetFont());
        // Expanding each parent as a child arrives keeps the maps visible as they load.
        if (item.parent >= 0) tree_->Expand(parent);
    }
    // Once, as the open project's maps arrive. On GTK the hidden root counts as selected
    // before anything else is, so the tree's selection cannot tell whether this was done.
    const int select = model_.GetSelectItem();
    if (!selectDone_ && select >= 0 && select < static_cast<int>(ids_.size())) {
        selectDone_ = true;
        tree_->SelectItem(ids_[static_cast<size_t>(select)]);
        tree_->EnsureVisible(ids_[static_cast<size_t>(select)]);
    }
}

void CMapListDialog::onTimer(wxTimerEvent&) {
    // The sync still runs after the last step, so the final items are shown.
    if (!model_.FillStep()) timer_.Stop();
    syncTree();
}

void CMapListDialog::onOk() {
    const wxTreeItemId selected = tree_->GetSelection();
    // The hidden root and any item without data give -1, which the model receives as no choice.
    const auto* data = selected.IsOk() ? dynamic_cast<itemIndex_C*>(tree_->GetItemData(selected)) : nullptr;
    MapListModel_C::ok_E result;
    {
        wxBusyCursor wait;
        result = model_.OnOK(data ? data->index : -1, handheld::g_GetPrjWorkspaceMgr().GetPrompts(), open_);
    }
    if (result == MapListModel_C::okClose) {
        // The timer is stopped before the dialog ends, so no tick reaches the closing dialog.
        timer_.Stop();
        EndDialog(wxID_OK);
    }
}

void CMapListDialog::layout() {
    const wxSize client = GetClientSize();
    const bool large = client.x > 400;
    const int buttonHeight = large ? 90 : 52, cancelWidth = large ? 65 : 35, step = large ? 75 : 45;
    // For a 240 by 320 client the tree is 230 wide and 320 - 52 - 15 = 253 high.
    tree_->SetSize(5, 5, client.x - 10, client.y - buttonHeight - 10 - 5);
    PlaceButtonRow({cancel_, ok_}, 5, step, wxSize(cancelWidth, buttonHeight), 5);
}
