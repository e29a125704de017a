/*
 * The interface's virtual destructor is defined here with a default body.
 */
#include "app/desktop/panes/poilist/PoiListPane.h"

PoiListPane_V::~PoiListPane_V() = default;
