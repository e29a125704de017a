// A checked write of one text column of a record (a name, an icon, a field value): the text is
// pooled in the record's database and the row written; when the write fails the record keeps
// its old text and the database keeps why (its last-error text). Both programs' editors store
// texts this way.
#pragma once

#include <string_view>

struct kwnRec_S;

// field: the column of rec to set (rec->fName, value->fValue, ...). True when the text is
// stored (also when it was stored already); false when rec is not live or the row could not
// be written, with the column as it was.
[[nodiscard]] bool StoreRecordText(kwnRec_S* rec, const char16_t*& field, std::u16string_view text);
