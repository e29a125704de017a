/*
 * Gives the pane interface its defaulted, out-of-line virtual destructor.
 */
#include "app/desktop/panes/projecttree/ProjectTreePane.h"

ProjectTreePane_V::~ProjectTreePane_V() = default;
