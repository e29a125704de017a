/*
 * Default bodies of the project interface: each does nothing, or answers none, when the document,
 * prompts or database is absent.
 */
#include "app/desktop/logic/DocProject.h"

#include <string>

#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjMaps.h"

DocProject_V::~DocProject_V() = default;

void DocProject_V::MarkModified() {
    if (PrjDocument_V* doc = GetDocument()) doc->SetModifiedFlag(true);
}

void DocProject_V::ShowError(std::u16string_view text) {
    if (PrjPrompts_V* prompts = GetPrompts()) prompts->ShowError(text);
}

kwnRec_S* DocProject_V::SelectedRec() {
    kwnPrjDB_S* prj = GetPrjDB();
    // Needs both the project and its database.
    return prj && prj->db ? DocSelectedRec(prj->db.get(), Selection()) : nullptr;
}
