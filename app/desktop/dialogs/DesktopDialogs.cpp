/*
 * Gives the dialog interface's virtual destructor its single out-of-line definition.
 */
#include "app/desktop/dialogs/DesktopDialogs.h"

DesktopDialogs_V::~DesktopDialogs_V() = default;
