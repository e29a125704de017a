// Telling the user that a write of the project database failed: the database's own text of the
// failure (what could not be written and why) through the prompts, the one way both programs'
// views report it.
#pragma once

#include <string>

#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnDB.h"

// The text of the database's last failure, taken before anything else asks the database (a
// query clears it).
inline std::u16string StoreFailureText(const kwnDB_S* db) {
    std::u16string text = db ? db->lastError : std::u16string();
    // Every failure of the store carries a text; this one covers a database already closed.
    if (text.empty()) text = u"The change could not be written to the project database.";
    return text;
}

inline void ShowStoreFailure(PrjPrompts_V* prompts, const std::u16string& text) {
    if (prompts) prompts->ShowError(text);
}
