/*
 * Defines the interface's virtual destructor outside the class; every other member has an empty
 * inline body.
 */
#include "app/desktop/panes/pages/PoiPagesPane.h"

PoiPagesPane_V::~PoiPagesPane_V() = default;
