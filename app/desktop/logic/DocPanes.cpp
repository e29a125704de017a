/*
 * Calls go through the slots, which never hold null, so no checks are needed; Clear skips the
 * Project Tree, and OnUpdate skips Properties and Status.
 */
#include "app/desktop/logic/DocPanes.h"

void DocPanes_C::Reset() {
    SetProjectTree(nullptr);
    SetTypeTree(nullptr);
    SetProperties(nullptr);
    SetPoiList(nullptr);
    SetPages(nullptr);
    SetOverview(nullptr);
    SetStatus(nullptr);
    SetDialogs(nullptr);
}

void DocPanes_C::Clear() {
    props_->Clear();
    list_->Clear();
    pages_->Clear();
    types_->Clear();
    overview_->Clear();
    status_->Clear();
}

void DocPanes_C::OnUpdate(int hint) {
    tree_->OnUpdate(hint);
    types_->OnUpdate(hint);
    list_->OnUpdate(hint);
    pages_->OnUpdate(hint);
    overview_->OnUpdate(hint);
}
