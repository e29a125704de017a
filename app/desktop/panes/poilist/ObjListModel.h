// The Object List pane's content without its window: the objects that a map view shows,
// found by the store's name search, as rows whose cell texts are made only when a row is drawn.
// The window is a virtual list: it asks for the rows it shows and never holds one item per
// object.
//
// Rules:
//   1. A fill searches POIs and calibration points by the search text (names containing it):
//      on a calibrated map the objects of all maps inside the image's latitude/longitude box,
//      otherwise the objects of the view's map. Of those, the rows are the ones the view shows
//      (mapObjQuery_C::IsObjShown), POIs first, each kind in the search's order.
//   2. Without an open project, or when nothing is found, the list has neither rows nor columns.
//   3. Columns: Map Name only on a calibrated map or a view without a map; the others always.
//      Latitude and longitude cells are filled only on a calibrated map.
//   4. A sort orders the rows by one column's text (numbers by value for X and Y), stable, so
//      equal cells keep the search's order; it is kept across fills, as the column layout is.
//   5. The rows of the last search are kept with its text. A fill for another text that holds
//      that one (neither holding the search's wildcards "%" or "_") takes those rows in memory
//      with the search's own rule for names instead of searching again, when nothing the fill
//      depends on changed (view, project, map, calibration, the two view options). So after the
//      first fill every keystroke, typed or deleted, is answered from memory. A fill for the
//      same text again (the refill after an edit) and every other fill search. The rows are the
//      same as a search's; a test compares the two.
//   6. The column layout (order, widths, sort) is one text, saved when the list is emptied and
//      loaded after each fill; a hostile text is ignored as a whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class mainMapView_C;
struct kwnRec_S;
struct kwnTypeRec_S;

enum objListCol_E : int { colMap, colType, colName, colX, colY, colLatitude, colLongitude, objListColCount };

struct objListColumnDef_S {
    objListCol_E id;
    const char16_t* header;
    int width;  // pixels, before any saved layout
};
// The seven columns in order of creation.
const objListColumnDef_S& ObjListColumnDef(objListCol_E col);

// One column as the user arranged it.
struct objListColState_S {
    objListCol_E id = colName;
    int width = 0;  // pixels, 1..4000
    friend bool operator==(const objListColState_S&, const objListColState_S&) = default;
};
struct objListLayout_S {
    std::vector<objListColState_S> order;  // display order; columns not named keep their place at the end
    int sortColumn = -1;                   // objListCol_E, -1 unsorted
    bool ascending = true;
    friend bool operator==(const objListLayout_S&, const objListLayout_S&) = default;
};
// "sort=2,1;0:200;1:250;..." The parser refuses the whole text (nullopt-like: false) when any
// part is malformed, a column appears twice or a width is out of range.
std::u16string FormatObjListLayout(const objListLayout_S& layout);
bool ParseObjListLayout(std::u16string_view text, objListLayout_S& out);

class objListModel_C {
public:
    static constexpr const char16_t* stateName = u"CObjListWndState";

    // Rule 1: fills for the view (none: the list is emptied). The view is read during the fill
    // only; the model keeps no pointer to it.
    void Fill(mainMapView_C* view, std::u16string_view text);
    // Rule 2's empty state.
    void Empty();

    size_t RowCount() const { return rows_.size(); }
    // The row's record; none outside the rows.
    kwnRec_S* RowRec(size_t row) const { return row < rows_.size() ? rows_[row] : nullptr; }
    // The row of a record; -1 when it is not listed.
    long FindRow(const kwnRec_S* rec) const;
    // Rule 3: the present columns in order of creation; empty without rows.
    const std::vector<objListCol_E>& Columns() const { return columns_; }
    bool HasColumn(objListCol_E col) const;
    // The cell's text, made now (rule 3).
    std::u16string CellText(size_t row, objListCol_E col) const;
    // The icon name of a POI row's type, for the type column's picture; empty for other rows
    // and a POI without type.
    std::u16string TypeIcon(size_t row) const;
    // The POI type of a row (its icon); none for a calibration point.
    kwnTypeRec_S* RowType(size_t row) const;

    // Rule 4. A column that is not present leaves the order as it is.
    void SortBy(objListCol_E col, bool ascending);
    int SortColumn() const { return layout_.sortColumn; }
    bool SortAscending() const { return layout_.ascending; }

    // Rule 6: the layout to save (the window stores its columns' order and widths into it
    // before emptying), and the one to apply after a fill: the present columns in the saved
    // order, then those not named with the widths of the table. Setting it sorts the rows.
    objListLayout_S& Layout() { return layout_; }
    void SetLayout(const objListLayout_S& layout);
    std::vector<objListColState_S> DisplayColumns() const;

private:
    // What a fill depends on besides the text.
    struct fillKey_S {
        const void* prj = nullptr;
        const void* map = nullptr;
        bool calibrated = false, showCalibPoint = false, showExternalPOI = false;
        friend bool operator==(const fillKey_S&, const fillKey_S&) = default;
    };
    static fillKey_S keyOf(mainMapView_C* view);
    static bool narrows(std::u16string_view before, std::u16string_view after);
    void narrowRows();
    void setColumns();
    void sortRows();

    std::u16string text_;
    bool calibrated_ = false;
    bool hasMap_ = false;               // the last fill's view showed a map
    fillKey_S key_;
    bool hasBase_ = false;              // base_ is the result of a search for baseText_
    std::u16string baseText_;
    std::vector<kwnRec_S*> base_;       // the shown objects found, in the search's order
    std::vector<kwnRec_S*> rows_;
    std::vector<objListCol_E> columns_;
    objListLayout_S layout_;
};
