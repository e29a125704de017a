// What the map list and the project manager share when the user opens a project: the open
// (which closes the open project first, through the document's notification, so the map view
// holds no record of it afterwards), its failure message, and the map to show.
#pragma once

#include <functional>
#include <string_view>

class PrjPrompts_V;
struct kwnMapRec_S;
struct kwnPrjDB_S;
namespace handheld {
class PrjWorkspaceMgr_C;
}

// Shows a map of the open project in the map view.
using HhMapOpener_F = std::function<void(kwnMapRec_S*)>;

// Opens the project name (the open one is closed first, also when it is the same). On failure
// shows "Can not open project %s" with the reason (prompts may be null) and returns false; no
// project is open then.
bool HhOpenPrj(handheld::PrjWorkspaceMgr_C& mgr, std::u16string_view name, PrjPrompts_V* prompts);

// Among the project's ordinary maps (the global map left out) in map order: the first named
// mapName, or the first of them when mapName is empty. Null when none fits or prjDB is null.
kwnMapRec_S* HhFindPrjMap(kwnPrjDB_S* prjDB, std::u16string_view mapName);
