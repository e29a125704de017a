/*
 * The three POI editor dialogs lay out their controls by hand from the client size on every
 * resize. Shared helpers place OK and Cancel icon buttons at the bottom left, sized by
 * IsLargeLayout. OK hands the entered text, and for Add POI the chosen type, to the model's Apply
 * with the workspace manager's prompts. A dialog ends only when Apply succeeds, so a refused value
 * leaves it open. Add POI's type tree arrives in steps: HhTypeTreeModel_C fills on a timer, and
 * addNewItems copies each new model item into the tree control, tagged with its index.
 */
#include "app/handheld/dialogs/PoiEditDlgs.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/handheld/wxbase/CColorButton.h"
#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/workspace/IconPictures.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"
#include "base/settings/vuWxText.h"

namespace {

// The interval in milliseconds between FillStep calls while the type tree is still filling.
constexpr int treeFillMs = 50;
constexpr unsigned titleRgb = 0x660000;  // the titles' dark red

PrjPrompts_V* prompts() { return handheld::g_GetPrjWorkspaceMgr().GetPrompts(); }

// The bottom-left OK and Cancel buttons, and their sizes: small up to 400 pixels of width.
struct buttonRow_S {
    wxSize size;  // Cancel's
    int okLeft;   // OK's left edge from Cancel's
    int okWidth;
    int height;
};
// Large layout: Cancel is 67 by 90, and OK is 73 wide, starting 73 pixels right of Cancel. Small
// layout: 37 by 52, and 43 wide, starting 43 pixels right of Cancel.
buttonRow_S buttonRow(bool large) {
    return large ? buttonRow_S{{67, 90}, 73, 73, 90} : buttonRow_S{{37, 52}, 43, 43, 52};
}

void placeOkCancel(CHhDialog& dialog, CIconButton* ok, CIconButton* cancel) {
    const buttonRow_S b = buttonRow(dialog.IsLargeLayout());
    const wxSize client = dialog.GetClientSize();
    // Example: a small dialog with client height 320 puts both buttons at y = 320 − 3 − 52 = 265,
    // Cancel at x = 3 and OK at x = 46.
    const int top = client.y - 3 - b.height;
    cancel->SetSize(3, top, b.size.x, b.height);
    ok->SetSize(3 + b.okLeft, top, b.okWidth, b.height);
}

// OK is added first and the pair is returned in that order, which the callers tie to ok_ and
// cancel_. Positions are set later by placeOkCancel.
std::pair<CIconButton*, CIconButton*> addOkCancel(CHhDialog& dialog) {
    const buttonRow_S b = buttonRow(dialog.IsLargeLayout());
    CIconButton* ok = dialog.AddIconButton(wxID_OK, "ok", "", wxSize(b.okWidth, b.height));
    CIconButton* cancel = dialog.AddIconButton(wxID_CANCEL, "cancel", "", b.size);
    return {ok, cancel};
}

wxStaticText* addTitle(wxWindow* parent, const std::u16string& text) {
    // The title keeps its given size and cuts long text with an ellipsis instead of growing.
    auto* title = new wxStaticText(parent, wxID_ANY, vuToWxString(text), wxDefaultPosition, wxDefaultSize,
                                   wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    title->SetForegroundColour(HhColour(titleRgb));
    return title;
}

// Tree item data holding the model item's index, read back in onOk to choose the type.
struct treeIndex_C : wxTreeItemData {
    explicit treeIndex_C(int i) : index(i) {}
    int index;
};

}  // namespace

// --- Add POI ------------------------------------------------------------------------------------

CAddPOIDlg::CAddPOIDlg(wxWindow* parent, kwnDB_S* db, kwnMapRec_S* map, kwnPixel_S pixel, kwnLonLat_S lonLat)
    : CHhDialog(parent, "Add POI"), tree_(db), timer_(this) {
    // model_ is optional so each constructor can emplace its own kind of model; init reads model_,
    // so it must come after.
    model_.emplace(db, map, pixel, lonLat);
    init();
}

CAddPOIDlg::CAddPOIDlg(wxWindow* parent, kwnPoiRec_S* poi)
    : CHhDialog(parent, "Add POI"), tree_(kwnLiveRecDB(poi)), timer_(this) {
    model_.emplace(poi);
    init();
}

CAddPOIDlg::~CAddPOIDlg() { timer_.Stop(); }

void CAddPOIDlg::init() {
    name_ = new wxTextCtrl(this, idName, vuToWxString(model_->InitialName()));
    treeCtrl_ = new wxTreeCtrl(this, idTree, wxDefaultPosition, wxDefaultSize,
                               wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    treeCtrl_->SetFont(GetFont());
    // The root is hidden, so items without a parent show at the top level.
    treeCtrl_->AddRoot("");
    if (wxImageList* pictures = HhIconImageList()) treeCtrl_->SetImageList(pictures);
    std::tie(ok_, cancel_) = addOkCancel(*this);
    layout();

    // The first part of the tree is added at once, and the timer runs only while more remains.
    tree_.Fill(model_->Preselect());
    addNewItems();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { onTimer(); });
    if (tree_.IsFilling()) timer_.Start(treeFillMs);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); }, wxID_OK);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { layout(); e.Skip(); });
    name_->SetFocus();
    name_->SelectAll();
}

void CAddPOIDlg::addNewItems() {
    const auto& items = tree_.Items();
    // Starts at ids_.size(), so each call adds only the items that are new since the last call. A
    // parent index must name an earlier item, or ids_.at throws.
    for (size_t i = ids_.size(); i < items.size(); ++i) {
        const HhTypeTreeModel_C::item_S& item = items[i];
        const wxTreeItemId parent = item.parent < 0 ? treeCtrl_->GetRootItem() : ids_.at(static_cast<size_t>(item.parent));
        const char16_t* icon = item.type->fIcon;
        // An item without an icon gets image −1, which means no picture.
        const int image = icon ? handheld::ProjectIconPictures().GetIconBitmap(icon) : -1;
        ids_.push_back(treeCtrl_->AppendItem(parent, vuToWxString(item.type->fName ? item.type->fName : u""), image,
                                             image, new treeIndex_C(static_cast<int>(i))));
        // The tree draws its items in GTK's own font unless each item is given one.
        treeCtrl_->SetItemFont(ids_.back(), treeCtrl_->GetFont());
        // Root types open at once.
        if (item.parent >= 0 && items[static_cast<size_t>(item.parent)].parent < 0)
            treeCtrl_->Expand(ids_.at(static_cast<size_t>(item.parent)));
    }
    // The model's preselected item is selected only after filling ends, so the selection is not
    // made on a partial tree.
    if (!tree_.IsFilling() && tree_.ItemToSelect() >= 0) {
        const wxTreeItemId select = ids_.at(static_cast<size_t>(tree_.ItemToSelect()));
        treeCtrl_->SelectItem(select);
        treeCtrl_->EnsureVisible(select);
    }
}

void CAddPOIDlg::onTimer() {
    // The last tick still adds its items, and the selection happens in that call.
    if (!tree_.FillStep()) timer_.Stop();
    addNewItems();
}

void CAddPOIDlg::onOk() {
    // Before the tree is whole, whatever is selected at this moment counts.
    const wxTreeItemId selected = treeCtrl_->GetSelection();
    // With nothing selected, or before any item exists, the type passed to Apply is null.
    const auto* data = selected.IsOk() ? dynamic_cast<treeIndex_C*>(treeCtrl_->GetItemData(selected)) : nullptr;
    kwnTypeRec_S* type = data ? tree_.ChooseType(data->index) : nullptr;
    // The timer stops only on success, so a refused Apply keeps the tree filling.
    if (model_->Apply(vuFromWxString(name_->GetValue()), type, prompts())) {
        timer_.Stop();
        EndDialog(wxID_OK);
    }
}

void CAddPOIDlg::layout() {
    const wxSize client = GetClientSize();
    const bool large = IsLargeLayout();
    const int nameHeight = large ? 48 : 24, treeTop = large ? 54 : 30;
    const int bottom = buttonRow(large).height + 6;
    name_->SetSize(3, 3, client.x - 6, nameHeight);
    // Example (small layout, client 240 by 320): bottom is 58, so the tree runs from y = 30 with
    // height 320 − 58 − 30 = 232. std::max keeps the height at 0 or more in a tiny window.
    treeCtrl_->SetSize(3, treeTop, client.x - 6, std::max(0, client.y - bottom - treeTop));
    placeOkCancel(*this, ok_, cancel_);
}

// --- Field editor -----------------------------------------------------------------------------------

CInputFieldDlg::CInputFieldDlg(wxWindow* parent, kwnPoiRec_S* poi, kwnFieldDefRec_S* field)
    : CHhDialog(parent, "Edit Field"), model_(poi, field) {
    title_ = addTitle(this, model_.Title());
    single_ = new wxTextCtrl(this, idSingle, "");
    multi_ = new wxTextCtrl(this, idMulti, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    // Radio i shows level 5 − i, with ids idRating5 + i, that is 1021 up to 1025.
    const std::array<std::u16string, 5> labels = model_.RatingLabels();
    for (int i = 0; i < 5; ++i) {
        radios_[static_cast<size_t>(i)] = new CColorRadio(this, idRating5 + i, vuToWxString(labels[static_cast<size_t>(i)]),
                                                         static_cast<long>(hhDialogRgb), i == 0 ? wxRB_GROUP : 0);
        const int level = 5 - i;
        radios_[static_cast<size_t>(i)]->Bind(wxEVT_RADIOBUTTON, [this, level](wxCommandEvent&) { onRating(level); });
    }
    // Created after the five radios without wxRB_GROUP, so it joins their group and can take the
    // selection when no level is chosen.
    noRating_ = new CColorRadio(this, wxID_ANY, "", static_cast<long>(hhDialogRgb));
    noRating_->Hide();
    std::tie(ok_, cancel_) = addOkCancel(*this);
    const std::u16string text = model_.InitialText();
    // Only a text editor gets the initial text; a rating field shows neither edit box.
    if (model_.Editor() == hhEditMultiLine) {
        multi_->ChangeValue(vuToWxString(text));
        multi_->SetInsertionPointEnd();
    } else if (model_.Editor() == hhEditSingleLine) {
        single_->ChangeValue(vuToWxString(text));
        single_->SelectAll();
    }
    showRating();
    single_->Show(model_.Editor() == hhEditSingleLine);
    multi_->Show(model_.Editor() == hhEditMultiLine);
    for (CColorRadio* radio : radios_) radio->Show(model_.Editor() == hhEditRating);
    layout();
    if (model_.Editor() == hhEditSingleLine) single_->SetFocus();
    if (model_.Editor() == hhEditMultiLine) multi_->SetFocus();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); }, wxID_OK);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { layout(); e.Skip(); });
}

void CInputFieldDlg::onRating(int level) {
    model_.ChooseRating(level);
    showRating();
}

void CInputFieldDlg::showRating() {
    const int rating = model_.Rating();
    // A rating outside 1 to 5 selects the hidden radio, which clears all five visible ones.
    if (rating >= 1 && rating <= 5) RatingButton(rating)->SetValue(true);
    else noRating_->SetValue(true);
}

void CInputFieldDlg::onOk() {
    // Every editor but the multi-line one passes single_'s text. A rating reaches the model
    // earlier, through ChooseRating.
    const wxString text = model_.Editor() == hhEditMultiLine ? multi_->GetValue() : single_->GetValue();
    if (model_.Apply(vuFromWxString(text), prompts())) EndDialog(wxID_OK);
}

void CInputFieldDlg::layout() {
    const wxSize client = GetClientSize();
    const int bottom = buttonRow(IsLargeLayout()).height + 6;
    title_->SetSize(6, 12, client.x - 12, 18);
    single_->SetSize(3, 33, client.x - 6, 36);
    // The single-line and multi-line boxes share one place; only the field's kind is shown.
    multi_->SetSize(3, 33, client.x - 6, std::max(0, client.y - bottom - 33));
    const int step = IsLargeLayout() ? 36 : 18;
    for (size_t i = 0; i < radios_.size(); ++i)
        radios_[i]->SetSize(20, 33 + static_cast<int>(i) * (step + (IsLargeLayout() ? 6 : 3)), client.x - 23, step);
    placeOkCancel(*this, ok_, cancel_);
}

// --- Note ---------------------------------------------------------------------------------------------

CAddNoteDialog::CAddNoteDialog(wxWindow* parent, kwnPoiRec_S* poi) : CHhDialog(parent, "Add Note"), model_(poi) {
    title_ = addTitle(this, model_.Title());
    edit_ = new wxTextCtrl(this, idEdit, vuToWxString(model_.InitialText()), wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE);
    std::tie(ok_, cancel_) = addOkCancel(*this);
    layout();
    // The caret at the end of the note.
    edit_->SetInsertionPointEnd();
    // Scrolls so the end of a long note is in view.
    edit_->ShowPosition(edit_->GetLastPosition());
    edit_->SetFocus();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); }, wxID_OK);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { layout(); e.Skip(); });
}

void CAddNoteDialog::onOk() {
    if (model_.Apply(vuFromWxString(edit_->GetValue()), prompts())) EndDialog(wxID_OK);
}

void CAddNoteDialog::layout() {
    const wxSize client = GetClientSize();
    const int top = IsLargeLayout() ? 53 : 33;
    const int bottom = buttonRow(IsLargeLayout()).height + 6;
    // The title is 30 pixels high in the large layout, and the edit box starts 53 pixels down
    // instead of 33.
    title_->SetSize(6, 12, client.x - 12, IsLargeLayout() ? 30 : 18);
    edit_->SetSize(3, top, client.x - 6, std::max(0, client.y - bottom - top));
    placeOkCancel(*this, ok_, cancel_);
}
