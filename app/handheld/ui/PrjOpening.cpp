/*
 * Wraps the two steps that the map list and the project manager share. One opens a project through
 * the workspace manager and shows a failure message. The other picks an ordinary map from the open
 * project's database by name.
 */
#include "app/handheld/ui/PrjOpening.h"

#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuText.h"

bool HhOpenPrj(handheld::PrjWorkspaceMgr_C& mgr, std::u16string_view name, PrjPrompts_V* prompts) {
    PrjErr err = prjErrOk;
    // Success needs both a non-null database and no error code. Anything else falls through to the
    // message, which adds the manager's failure text when there is one.
    if (mgr.OpenPrj(name, err) && err == prjErrOk) return true;
    if (prompts) {
        std::u16string text = vuFormat(u"Can not open project %s", name);
        if (!mgr.GetLastErrorText().empty()) text += u"\n" + mgr.GetLastErrorText();
        prompts->ShowInfo(text);
    }
    return false;
}

kwnMapRec_S* HhFindPrjMap(kwnPrjDB_S* prjDB, std::u16string_view mapName) {
    if (!prjDB || !prjDB->db) return nullptr;
    kwnObjList_S maps;
    kwnQueryMaps(prjDB->db.get(), &maps, 1, 0, 0);  // 1: only maps whose fMapGlobal is 0
    for (kwnObjNode_S* n = maps.head; n; n = n->next) {
        auto* map = static_cast<kwnMapRec_S*>(n->rec);
        // An empty mapName takes the first map the query returned. A named one is compared
        // exactly, and maps without a name never match.
        if (mapName.empty()) return map;
        if (map->fName && std::u16string_view(map->fName) == mapName) return map;
    }
    return nullptr;
}
