/*
 * Backs the handheld's POI dialogs with models that have no window and work on the project
 * database through the kwn record calls. The type tree adds types level by level in steps, skips
 * ids already added, and remembers one item to select; the last chosen type is kept for the whole
 * program. Add POI creates a POI, or renames and retypes one inside a single change. The field and
 * note models turn edited text into stored text and write it through storeValue, which skips
 * unchanged values. Each failed write sends the store's text to the prompts and returns false,
 * keeping the dialog open.
 */
#include "app/handheld/ui/HhPoiEditModels.h"

#include <algorithm>

#include "app/common/logic/FieldValueText.h"
#include "app/common/logic/StoreFailure.h"
#include "app/common/logic/StoreText.h"
#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/common/logic/poipage/POINoteField.h"
#include "app/common/logic/poipage/Rating.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"

namespace {

// A null record text reads as an empty view, so comparisons and copies need no null check.
std::u16string_view textOf(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// The program-wide last chosen type, by database and id (its record may have gone since).
struct lastChosen_S {
    kwnDB_S* db = nullptr;
    int32_t id = 0;
};
// One record shared by every tree model; the database pointer is compared too, so an id chosen in
// another project does not match.
lastChosen_S& lastChosen() {
    static lastChosen_S last;
    return last;
}

// Always returns false, so callers can return failed(...) directly.
bool failed(kwnDB_S* db, PrjPrompts_V* prompts) {
    ShowStoreFailure(prompts, StoreFailureText(db));
    return false;
}

// Writes text as the POI's value of field: an existing value only when the text differs, a new
// one only for a text that is not empty. changed: something was written.
bool storeValue(kwnPoiRec_S* poi, kwnFieldDefRec_S* field, const std::u16string& text, bool& changed,
                PrjPrompts_V* prompts) {
    kwnDB_S* db = kwnLiveRecDB(poi);
    if (kwnValueRec_S* value = kwnGetPoiFieldValue(poi, field)) {
        // An unchanged value writes nothing and leaves changed as it was.
        if (textOf(value->fValue) == text) return true;
        if (!StoreRecordText(value, value->fValue, text)) return failed(db, prompts);
        changed = true;
        return true;
    }
    // No value and an empty text: no record is created.
    if (text.empty()) return true;
    if (!kwnNewValue(db, poi, field, text.c_str())) return failed(db, prompts);
    changed = true;
    return true;
}

}  // namespace

// --- Type tree --------------------------------------------------------------------------------

void HhTypeTreeModel_C::ForgetLastChosen() { lastChosen() = {}; }

void HhTypeTreeModel_C::Fill(kwnTypeRec_S* preselect) {
    items_.clear();
    queue_.clear();
    added_.clear();
    remembered_ = -1;
    preselect_ = preselect;
    filling_ = true;
    // Roots are added without being queued; the loop then adds and queues each root's children, so
    // Fill leaves two levels and the queue holds the second.
    const int roots = addChildren(nullptr, -1, false);
    for (int root = 0; root < roots; ++root) addChildren(items_[static_cast<size_t>(root)].type, root, true);
}

bool HhTypeTreeModel_C::FillStep() {
    // Items without children are used up in the same step; a step ends at the first item that
    // added children, e.g. queued A (none), B (two) gives one step adding B's two children.
    while (!queue_.empty()) {
        const int item = queue_.front();
        queue_.pop_front();
        if (addChildren(items_[static_cast<size_t>(item)].type, item, true) > 0) return true;
    }
    // Only an empty queue ends filling; then remembered_ is final.
    filling_ = false;
    return false;
}

int HhTypeTreeModel_C::addChildren(kwnTypeRec_S* parent, int parentItem, bool queue) {
    kwnObjList_S children;
    if (parent) {
        kwnGetChildTypes(parent, &children);
    } else if (db_) {
        // With a null db_ there are no root types and the tree stays empty.
        kwnGetChildObjs(db_, kwnObjTypeD, &children, kwnObjTypeD, 0);
    }
    const lastChosen_S& last = lastChosen();
    int count = 0;
    for (const kwnObjNode_S* n = children.head; n; n = n->next) {
        auto* type = static_cast<kwnTypeRec_S*>(n->rec);
        // A type reached a second time is skipped, so a looping parent chain cannot fill the tree
        // forever.
        if (std::find(added_.begin(), added_.end(), type->id) != added_.end()) continue;
        added_.push_back(type->id);
        const int item = static_cast<int>(items_.size());
        items_.push_back({type, parentItem});
        ++count;
        if (queue) queue_.push_back(item);
        // A preselect matches by pointer, and if it is never found remembered_ stays -1. Without
        // one, the first item is taken and a later last-chosen match overrides it: roots A, B with
        // B chosen last gives 0, then 1.
        if (preselect_) {
            if (type == preselect_) remembered_ = item;
        } else if (remembered_ < 0 || (last.db == db_ && last.id == type->id)) {
            remembered_ = item;
        }
    }
    return count;
}

kwnTypeRec_S* HhTypeTreeModel_C::ChooseType(int item) {
    // Out of range returns null and leaves the last chosen type unchanged.
    if (item < 0 || item >= static_cast<int>(items_.size())) return nullptr;
    kwnTypeRec_S* type = items_[static_cast<size_t>(item)].type;
    lastChosen() = {db_, type->id};
    return type;
}

// --- Add POI ------------------------------------------------------------------------------------

int& HhAddPoiModel_C::NameCounter() {
    static int counter = 1;
    return counter;
}

HhAddPoiModel_C::HhAddPoiModel_C(kwnDB_S* db, kwnMapRec_S* map, kwnPixel_S pixel, kwnLonLat_S lonLat)
    : db_(db), map_(map), pixel_(pixel), lonLat_(lonLat) {
    // The post-increment gives "Point1" first and moves the counter at construction, so a
    // cancelled dialog still uses a number.
    name_ = u"Point" + std::u16string(vuUtf8ToUtf16(std::to_string(NameCounter()++)));
}

HhAddPoiModel_C::HhAddPoiModel_C(kwnPoiRec_S* poi) : db_(kwnLiveRecDB(poi)), edit_(poi) {
    name_ = textOf(poi->fName);
}

kwnTypeRec_S* HhAddPoiModel_C::Preselect() const { return edit_ ? kwnGetPoiType(edit_) : nullptr; }

bool HhAddPoiModel_C::Apply(std::u16string_view name, kwnTypeRec_S* type, PrjPrompts_V* prompts) {
    // An empty name is stored as one blank; the name is prepared before the type check.
    const std::u16string text = name.empty() ? std::u16string(u" ") : std::u16string(name);
    if (!type) {
        if (prompts) prompts->ShowInfo(u"Please select type.");
        return false;
    }
    if (!edit_) {
        // On a failed create done_ stays null and the store's text is shown.
        done_ = kwnNewPoi(db_, text.c_str(), type, map_, pixel_, lonLat_);
        return done_ ? true : failed(db_, prompts);
    }
    // An edited POI that is no longer live is reported as a failed write.
    if (!kwnLiveRecDB(edit_)) return failed(db_, prompts);
    // The name and the type land together or not at all: a failed change gives both back.
    std::u16string why;
    {
        // why is read inside the block while the change is in scope; the prompt shows only after
        // the block has ended it.
        kwnChange_C change(db_);
        // Rule 1: the type changes only when another one was chosen.
        const bool ok = change.Begin() && StoreRecordText(edit_, edit_->fName, text) &&
                        (kwnGetPoiType(edit_) == type || kwnChangePoiType(type, edit_)) && change.Commit();
        if (!ok) why = StoreFailureText(db_);
    }
    if (!why.empty()) {
        ShowStoreFailure(prompts, why);
        return false;
    }
    done_ = edit_;
    return true;
}

// --- Field editor --------------------------------------------------------------------------------

HhFieldEditModel_C::HhFieldEditModel_C(kwnPoiRec_S* poi, kwnFieldDefRec_S* field) : poi_(poi), field_(field) {
    // A null field uses code 0.
    const int code = field ? field->fObjType : 0;
    editor_ = code == poiFieldRating || code == poiFieldPriceRating ? hhEditRating
              : code == poiFieldText                                ? hhEditMultiLine
                                                                    : hhEditSingleLine;
    if (editor_ != hhEditRating) return;
    const kwnValueRec_S* value = poi && field ? kwnGetPoiFieldValue(poi, field) : nullptr;
    const std::u16string_view text = value ? textOf(value->fValue) : std::u16string_view();
    // A leading number as the device read it; else the word of a level (rule 2).
    int level = 0;
    size_t digits = 0;
    // At most four leading digits are read: "4 stars" gives 4, "12345" gives 1234 and so no
    // rating; "0" has a digit, so no word lookup, and gives -1.
    while (digits < text.size() && digits < 4 && text[digits] >= u'0' && text[digits] <= u'9') {
        level = level * 10 + (text[digits] - u'0');
        ++digits;
    }
    // Only text without a leading digit is looked up as a level word.
    if (digits == 0) level = code == poiFieldPriceRating ? PriceRatingLevel(text) : RatingLevel(text);
    rating_ = level >= 1 && level <= 5 ? level : -1;
}

std::u16string HhFieldEditModel_C::Title() const {
    return std::u16string(field_ ? textOf(field_->fName) : std::u16string_view()) + u":";
}

std::u16string HhFieldEditModel_C::InitialText() const {
    const kwnValueRec_S* value = poi_ && field_ ? kwnGetPoiFieldValue(poi_, field_) : nullptr;
    const std::u16string_view text = value ? textOf(value->fValue) : std::u16string_view();
    return editor_ == hhEditMultiLine ? poiTextToEdited(text) : std::u16string(text);
}

std::array<std::u16string, 5> HhFieldEditModel_C::RatingLabels() const {
    const bool price = field_ && field_->fObjType == poiFieldPriceRating;
    std::array<std::u16string, 5> labels;
    // Level 5 goes to index 0 and level 1 to index 4; trailing blanks of each word are trimmed.
    for (int level = 5; level >= 1; --level) {
        std::u16string word(price ? PriceRatingText(level) : RatingText(level));
        while (!word.empty() && word.back() == u' ') word.pop_back();
        labels[static_cast<size_t>(5 - level)] = word;
    }
    return labels;
}

void HhFieldEditModel_C::ChooseRating(int level) {
    // Out-of-range levels are ignored and leave ratingChosen_ unchanged.
    if (level < 1 || level > 5) return;
    rating_ = level;
    ratingChosen_ = true;
}

bool HhFieldEditModel_C::Apply(std::u16string_view text, PrjPrompts_V* prompts) {
    // No open project (or the records went): close without writing.
    if (!kwnLiveRecDB(poi_) || !kwnLiveRecDB(field_)) return true;
    std::u16string stored;
    if (editor_ == hhEditRating) {
        // A rating shown from a stored word is kept as it is until the user picks a level; a pick
        // of 4 writes "4".
        if (!ratingChosen_) return true;  // rule 2
        stored = vuUtf8ToUtf16(std::to_string(rating_));
    } else {
        // Multi-line text is converted back to its stored form; single-line text is stored as
        // typed.
        stored = editor_ == hhEditMultiLine ? poiTextToStored(text) : std::u16string(text);
    }
    return storeValue(poi_, field_, stored, changed_, prompts);
}

// --- Note ---------------------------------------------------------------------------------------------

kwnFieldDefRec_S* HhNoteModel_C::FindNoteField(kwnDB_S* db, bool create) {
    // An existing note field wins; otherwise create adds a Text field named poiNoteFieldName on
    // the first root type, and with no root type the result is null.
    if (kwnFieldDefRec_S* field = POIFindNoteField(db)) return field;
    kwnTypeRec_S* root = create ? POIFirstRootType(db) : nullptr;
    return root ? kwnAddTypeField(db, std::u16string(poiNoteFieldName).c_str(), root, poiFieldText) : nullptr;
}

std::u16string HhNoteModel_C::Title() const {
    if (!poi_) return u"Note:";
    return u"Note for \"" + std::u16string(textOf(poi_->fName)) + u"\"";
}

std::u16string HhNoteModel_C::InitialText() const {
    // Reading never creates the field: without one the note is empty.
    kwnFieldDefRec_S* field = FindNoteField(kwnLiveRecDB(poi_), false);
    const kwnValueRec_S* value = field ? kwnGetPoiFieldValue(poi_, field) : nullptr;
    return value ? poiTextToEdited(textOf(value->fValue)) : std::u16string();
}

std::u16string HhNoteModel_C::WhyNoNote() const {
    kwnDB_S* db = kwnLiveRecDB(poi_);
    // Only a live project without a root type gives a reason; with no database the answer is
    // empty.
    if (db && !POIFirstRootType(db)) return hhNoNoteTypeText;
    return {};
}

bool HhNoteModel_C::Apply(std::u16string_view text, PrjPrompts_V* prompts) {
    kwnDB_S* db = kwnLiveRecDB(poi_);
    if (!db) return true;  // no open project: nothing is written
    // The root-type check comes before the field lookup, so a project without one always gets the
    // message.
    const std::u16string why = WhyNoNote();
    if (!why.empty()) {
        if (prompts) prompts->ShowInfo(why);
        return false;
    }
    kwnFieldDefRec_S* field = FindNoteField(db, false);
    const std::u16string stored = poiTextToStored(text);
    if (!field) {
        // A missing field and an empty note: nothing is created, so clearing a note never adds the
        // field.
        if (stored.empty()) return true;
        field = FindNoteField(db, true);
        if (!field) return failed(db, prompts);
    }
    // changed is local and discarded; only the write's success is returned.
    bool changed = false;
    return storeValue(poi_, field, stored, changed, prompts);
}
