/*
 * Defines the out-of-line virtual destructor of TypeTreePane_V.
 */
#include "app/desktop/panes/typetree/TypeTreePane.h"

TypeTreePane_V::~TypeTreePane_V() = default;
