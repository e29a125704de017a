/*
 * Rebuild resets the index to the pool and list, sets the default index (-1 without a callback),
 * then loads every picture.
 */
#include "app/desktop/icons/IconNameMap.h"

void IconNameMap_C::Rebuild(IconMgr& pool, IconPictureList_V& list, const addDefault_F& addDefault) {
    names_.Reset(pool, &list);
    names_.SetDefaultIndex(addDefault ? addDefault(list) : -1);
    names_.LoadAll();
}
