/*
 * Helpers shared by the row commits: marking the document modified and notifying its views,
 * storing text in a record column, showing a store failure through the prompts, and cutting a text
 * down to a cell summary.
 */
#include "app/desktop/panes/properties/PropValue.h"

#include <algorithm>

#include "app/common/logic/StoreText.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObject.h"

void propMarkModified(propEnv_V& env) {
    if (PrjDocument_V* doc = env.GetDocument()) doc->SetModifiedFlag(true);
}

// The document's one notice of the write: the map views, the POI List, the tip and the pages
// refresh from it.
void propRefreshAfterFieldEdit(propEnv_V& env) {
    if (PrjDocument_V* doc = env.GetDocument()) {
        doc->SetModifiedFlag(true);
        doc->UpdateAllViews(0);
    }
}

void propRefreshAfterPOIEdit(propEnv_V& env) { propRefreshAfterFieldEdit(env); }

void propShowStoreError(propEnv_V& env, const kwnRec_S* rec, std::u16string_view fallback) {
    PrjPrompts_V* prompts = env.GetPrompts();
    if (!prompts) return;
    const kwnDB_S* db = rec ? kwnRecDB(rec) : nullptr;
    // The database's last error is preferred over the fallback when the record has a database
    // whose error text is not empty.
    const std::u16string text = db && !db->lastError.empty() ? std::u16string(db->lastError) : std::u16string(fallback);
    prompts->ShowError(text);
}

bool propStoreText(propEnv_V& env, kwnRec_S* rec, const char16_t*& field, std::u16string_view text) {
    // A record whose database is not open is reported with the not-open text, without reading an
    // error from the record.
    if (!kwnLiveRecDB(rec)) {
        propShowStoreError(env, nullptr, kwnNotOpenText);
        return false;
    }
    if (StoreRecordText(rec, field, text)) return true;
    propShowStoreError(env, rec, u"The change could not be stored.");
    return false;
}

std::u16string propCellSummary(std::u16string_view text) {
    size_t end = std::min(text.size(), text.find_first_of(u"\r\n"));
    end = std::min(end, propCellChars);
    // Never half of a surrogate pair.
    if (end > 0 && end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] < 0xDC00) --end;
    std::u16string out(text.substr(0, end));
    if (end < text.size()) out += u"\u2026";
    return out;
}
