/*
 * Searches the project's POIs by name and keeps the live ones, sorted by name and then by id.
 * Refill repeats the last search and keeps the chosen POI only if it shows up again.
 */
#include "app/handheld/ui/NameListModel.h"

#include <algorithm>

#include "app/handheld/ui/NameOrder.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnRecords.h"
#include "base/projectdb/kwnSearch.h"

namespace {

std::u16string_view nameOf(const kwnPoiRec_S* poi) {
    return poi->fName ? std::u16string_view(poi->fName) : std::u16string_view();
}

}  // namespace

int NameListModel_C::FillList(std::u16string_view text) {
    text_.assign(text);
    result_.clear();
    chosen_ = nullptr;
    if (!prjDB_) return 0;
    kwnObjFilter_S filter;
    filter.Set(kwnObjPOI, true);
    kwnObjList_S found;
    // An empty text is passed to the search as null rather than as an empty string.
    kwnSearchMapObjs(nullptr, prjDB_, text_.empty() ? nullptr : text_.c_str(), kwnPixelRect_S(), filter, &found);
    result_.reserve(static_cast<size_t>(found.count));
    for (kwnObjNode_S* n = found.head; n; n = n->next)
        if (n->rec && n->rec->objType == kwnObjPOI && !n->rec->deleted) result_.push_back(static_cast<kwnPoiRec_S*>(n->rec));
    std::sort(result_.begin(), result_.end(), CompareNames);
    return GetCount();
}

int NameListModel_C::Refill() {
    // Saved because FillList clears chosen_; it is restored only when the same pointer is listed
    // again.
    kwnPoiRec_S* const chosen = chosen_;
    FillList(std::u16string(text_));
    const auto at = std::find(result_.begin(), result_.end(), chosen);
    if (!chosen || at == result_.end()) return -1;
    chosen_ = chosen;
    return static_cast<int>(at - result_.begin());
}

std::u16string_view NameListModel_C::GetName(int i) const { return nameOf(GetAt(i)); }

bool NameListModel_C::Choose(int i) {
    if (i < 0 || i >= GetCount()) return false;
    chosen_ = GetAt(i);
    return true;
}

bool NameListModel_C::CompareNames(const kwnPoiRec_S* a, const kwnPoiRec_S* b) {
    const int byName = HhCompareNames(nameOf(a), nameOf(b));
    return byName != 0 ? byName < 0 : a->id < b->id;
}
