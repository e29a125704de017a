// The POI search behind CNameListDialog: the open project's POIs whose names contain the typed
// text, sorted by name (NameOrder.h), refilled on every keystroke.
//
// Rules:
//   1. The list holds live POIs only. It is refilled for the last text after every dialog the
//      search opens over a POI (its page may delete or rename it, a note may be added): a
//      deleted POI is never shown or handed back.
//   2. List index and result index agree; nothing is selected after a fill.
//   3. The chosen POI is the one a button took; Cancel clears it. After a refill it stays
//      chosen only while it is still listed.
//   4. The search text is a bound parameter of the store's name search ("'" is an ordinary
//      character; "%" and "_" keep the LIKE meaning the store gives them). No open project:
//      nothing is found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct kwnPoiRec_S;
struct kwnPrjDB_S;

class NameListModel_C {
public:
    // prjDB: the open project's database (not owned); null when no project is open.
    explicit NameListModel_C(kwnPrjDB_S* prjDB) : prjDB_(prjDB) {}

    // Searches for text and sorts; returns the count. Rules 2 and 4.
    int FillList(std::u16string_view text);
    // Rules 1 and 3: the list again for the last text. Returns the index of the chosen POI in
    // the new list, -1 when none is chosen (any more).
    int Refill();

    int GetCount() const { return static_cast<int>(result_.size()); }
    // i must be 0..GetCount() - 1.
    kwnPoiRec_S* GetAt(int i) const { return result_[static_cast<size_t>(i)]; }
    std::u16string_view GetName(int i) const;
    const std::u16string& GetText() const { return text_; }

    // Takes entry i as the chosen POI; false, and the choice unchanged, when i is no entry.
    bool Choose(int i);
    void ClearChosen() { chosen_ = nullptr; }
    kwnPoiRec_S* GetChosen() const { return chosen_; }

    // True when a sorts before b: by name (HhCompareNames), then by id, so the order never
    // depends on the order the store found them in.
    static bool CompareNames(const kwnPoiRec_S* a, const kwnPoiRec_S* b);

private:
    kwnPrjDB_S* prjDB_;
    std::u16string text_;               // the last text searched
    std::vector<kwnPoiRec_S*> result_;  // list order; records belong to the database
    kwnPoiRec_S* chosen_ = nullptr;     // one of result_, or null
};
