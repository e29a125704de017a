/*
 * Implements the virtual report list over objListModel_C. ShowModel rebuilds the control's columns
 * only when the model's shown column ids change, then sets the row count and redraws. The control
 * asks for each cell's text and icon through the OnGet callbacks, which map control columns to
 * column ids through shown_. SaveColumnState puts the current widths into the model's layout and
 * writes it to the registry. LoadLayout reads that layout back into a model, and a header click
 * sorts by that column.
 */
#include "app/desktop/panes/poilist/CObjListWnd.h"

#include <algorithm>


#include "base/projectdb/kwnRecords.h"
#include "base/settings/Registry.h"
#include "base/settings/vuWxText.h"

namespace {

// The registry key and the value under it that hold the formatted layout text.
constexpr char16_t stateKey[] = u"Software\\Brenwick Applications\\Ravlet\\CObjListWndState";
constexpr char16_t stateValue[] = u"Columns";

}  // namespace

// ---------------------------------------------------------------- the list

CObjListWnd::CObjListWnd(wxWindow* parent, objListModel_C& model, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxBORDER_SIMPLE),
      model_(model) {
    Bind(wxEVT_LIST_COL_CLICK, &CObjListWnd::onColumnClick, this);
}

void CObjListWnd::LoadLayout(objListModel_C& model) {
    CRegistry reg;
    // Opened without create: if the key is absent, the model keeps its layout.
    if (!reg.Open(stateKey)) return;
    objListLayout_S layout;
    // A text that does not read whole is ignored: the columns keep the table's widths.
    if (ParseObjListLayout(reg[stateValue].GetString().Str(), layout)) model.SetLayout(layout);
}

void CObjListWnd::SaveLayout(const objListModel_C& model) {
    // Create mode, so the first save makes the key.
    CRegistry reg(CRegistry::modeCreate);
    if (reg.Open(stateKey)) reg[stateValue].SetString(FormatObjListLayout(const_cast<objListModel_C&>(model).Layout()));
}

void CObjListWnd::SaveColumnState() {
    // With no columns built or no rows, the stored layout stays as it was.
    if (shown_.empty() || GetItemCount() == 0) return;
    objListLayout_S& layout = model_.Layout();
    std::vector<objListColState_S> order;
    for (size_t i = 0; i < shown_.size(); ++i) {
        const int w = GetColumnWidth(static_cast<int>(i));
        // Example: a width of 0 or 5000 is replaced by the column definition's default width.
        order.push_back({shown_[i], w > 0 && w <= 4000 ? w : ObjListColumnDef(shown_[i]).width});
    }
    // Columns not shown now (the map column on an uncalibrated map) keep their saved place.
    for (const objListColState_S& c : layout.order)
        if (std::find(shown_.begin(), shown_.end(), c.id) == shown_.end()) order.push_back(c);
    // The shown columns come first, left to right, then the hidden ones in their earlier order.
    layout.order = std::move(order);
    SaveLayout(model_);
}

void CObjListWnd::ShowModel() {
    const std::vector<objListColState_S> cols = model_.DisplayColumns();
    std::vector<objListCol_E> ids;
    for (const objListColState_S& c : cols) ids.push_back(c.id);
    Freeze();
    // Same column ids: the columns and any widths the user dragged are kept; only the rows are
    // refreshed.
    if (ids != shown_) {
        // The row count drops to 0 first, so the control asks for no cells while its columns are
        // rebuilt.
        SetItemCount(0);
        DeleteAllColumns();
        for (size_t i = 0; i < cols.size(); ++i)
            InsertColumn(static_cast<long>(i), vuToWxString(ObjListColumnDef(cols[i].id).header), wxLIST_FORMAT_LEFT,
                         FromDIP(cols[i].width));
        shown_ = ids;
    }
    SetItemCount(static_cast<long>(model_.RowCount()));
    // With no rows, there is no range to refresh.
    if (model_.RowCount() > 0) RefreshItems(0, static_cast<long>(model_.RowCount()) - 1);
    Thaw();
}

kwnRec_S* CObjListWnd::GetSelectedObj() const {
    // Uses the focused row; -1 (no focused row) gives null.
    const long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    return focused < 0 ? nullptr : model_.RowRec(static_cast<size_t>(focused));
}

wxString CObjListWnd::OnGetItemText(long item, long column) const {
    // Out-of-range items or columns give an empty cell.
    if (item < 0 || column < 0 || static_cast<size_t>(column) >= shown_.size()) return {};
    return vuToWxString(model_.CellText(static_cast<size_t>(item), shown_[static_cast<size_t>(column)]));
}

void CObjListWnd::SetTypeIcons(wxImageList* images, std::function<int(const std::u16string& name)> index) {
    SetImageList(images, wxIMAGE_LIST_SMALL);
    typeIcon_ = std::move(index);
}

int CObjListWnd::OnGetItemImage(long item) const { return OnGetItemColumnImage(item, 0); }

// Only a POI row's type cell has a picture (a type without icon shows the default one).
int CObjListWnd::OnGetItemColumnImage(long item, long column) const {
    // -1 tells the control to show no image in this cell.
    if (!typeIcon_ || item < 0 || column < 0 || static_cast<size_t>(column) >= shown_.size() ||
        shown_[static_cast<size_t>(column)] != colType)
        return -1;
    const kwnRec_S* rec = model_.RowRec(static_cast<size_t>(item));
    return rec && rec->objType == kwnObjPOI ? typeIcon_(model_.TypeIcon(static_cast<size_t>(item))) : -1;
}

void CObjListWnd::onColumnClick(wxListEvent& event) {
    const int column = event.GetColumn();
    if (column < 0 || static_cast<size_t>(column) >= shown_.size()) return;
    const objListCol_E id = shown_[static_cast<size_t>(column)];
    // Example: a click on the column already sorted ascending sorts it descending; a click on any
    // other column sorts ascending.
    const bool ascending = model_.SortColumn() == id ? !model_.SortAscending() : true;
    model_.SortBy(id, ascending);
    ShowSortIndicator(column, ascending);
    if (model_.RowCount() > 0) RefreshItems(0, static_cast<long>(model_.RowCount()) - 1);
}
