/*
 * Works out the workspace candidates from an environment value, then picks the workspace from
 * those slots and the stored setting. HhCurrentWorkspaceEnv supplies the real cards, the fallback
 * folder and an opendir-based listing check.
 */
#include "app/handheld/ui/WorkspaceChoice.h"

#include <dirent.h>

#include "base/files/FolderUtil.h"
#include "base/settings/WorkspaceFolders.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"

namespace {

bool canListFolder(std::u16string_view folder) {
    DIR* dir = ::opendir(vuUtf16ToUtf8(folder).c_str());
    if (!dir) return false;
    ::closedir(dir);
    return true;
}

}  // namespace

bool HhMakeFolderPath(std::u16string_view folder) {
    const vuWString_C bare = SetFinalSlash(folder, false);
    // Only an absolute path is made. An empty or relative one returns false without touching the
    // disk.
    if (bare.IsEmpty() || bare.Str()[0] != u'/') return false;
    std::u16string why;  // the caller offers another folder; the reason is not shown
    return CreateFolderPath(bare, why);
}

HhWorkspaceEnv_S HhCurrentWorkspaceEnv() {
    return {HandheldStorageCards(), HandheldFallbackWorkspace(), canListFolder};
}

bool HhSameFolder(std::u16string_view a, std::u16string_view b) {
    return SetFinalSlash(a, false) == SetFinalSlash(b, false);
}

HhWorkspaceSlots_T HhFindWorkspaceCandidates(const HhWorkspaceEnv_S& env) {
    HhWorkspaceSlots_T slots;
    int used = 0;
    for (const vuWString_C& card : env.cards) {
        if (used == hhWorkspaceSlots) break;
        // A null canList accepts every card.
        if (env.canList && !env.canList(card)) continue;
        slots[used++] = JoinPath(card, hhWorkspaceFolderName, true);
    }
    // The fallback takes the slot after the last usable card. For example, with two usable cards
    // it lands in slots[2], while five usable cards leave it no slot.
    if (used < hhWorkspaceSlots && !env.fallback.IsEmpty()) slots[used] = SetFinalSlash(env.fallback, true);
    return slots;
}

vuWString_C HhChooseWorkspace(HhWorkspaceSlots_T& slots, std::u16string_view stored) {
    const vuWString_C bare = SetFinalSlash(stored, false);
    if (!bare.IsEmpty() && bare.Str()[0] == u'/' && vuFolderExistsFollowingLinks(bare)) {
        const vuWString_C workspace = SetFinalSlash(bare, true);
        // The stored folder fills the first empty slot unless an earlier slot already names it.
        // When all five slots are taken by other folders, it is returned without being added.
        for (vuWString_C& slot : slots) {
            if (slot.IsEmpty()) {
                slot = workspace;
                break;
            }
            if (HhSameFolder(slot, workspace)) break;
        }
        return workspace;
    }
    // Neither a usable stored folder nor any candidate exists, so the empty result means no
    // workspace.
    if (slots[0].IsEmpty()) return vuWString_C();
    // The first candidate is returned whether or not making it succeeded.
    HhMakeFolderPath(slots[0]);
    return slots[0];
}
