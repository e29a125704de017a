/*
 * Passes a null-terminated copy of the text, since a string_view need not end in a null.
 */
#include "app/common/logic/StoreText.h"

#include <string>

#include "base/projectdb/kwnObject.h"

bool StoreRecordText(kwnRec_S* rec, const char16_t*& field, std::u16string_view text) {
    const std::u16string copy(text);
    return kwnSetRecText(rec, field, copy.c_str());
}
