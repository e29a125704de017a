#include "app/common/logic/StoreText.h"

#include <string>

#include "base/projectdb/kwnObject.h"

bool StoreRecordText(kwnRec_S* rec, const char16_t*& field, std::u16string_view text) {
    kwnDB_S* db = kwnLiveRecDB(rec);
    if (!db) return false;
    const std::u16string copy(text);
    const char16_t* pooled = kwnDBInternText(db, copy.c_str());
    if (field == pooled) return true;
    const char16_t* old = field;
    field = pooled;
    if (kwnSaveObj(rec)) return true;
    field = old;
    return false;
}
