/*
 * Defines out of line the pane interface's virtual destructor, its only member that is not inline.
 */
#include "app/desktop/panes/overview/OverviewPane.h"

OverviewPane_V::~OverviewPane_V() = default;
