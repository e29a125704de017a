/*
 * Empties the pane's store when there is one, then shows the pane either way.
 */
#include "app/desktop/panes/properties/PropertiesPane.h"

#include "app/desktop/panes/properties/objPropertyStore.h"

PropertiesPane_V::~PropertiesPane_V() = default;

void PropertiesPane_V::Clear() {
    if (objPropertyStore_V* store = GetPropertyStore()) store->RemoveAll();
    LoadPropertyStore();
}
