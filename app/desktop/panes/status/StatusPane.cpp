/*
 * Defines the status pane interface's virtual destructor out of line.
 */
#include "app/desktop/panes/status/StatusPane.h"

StatusPane_V::~StatusPane_V() = default;
