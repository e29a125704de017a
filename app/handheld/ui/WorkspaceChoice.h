// Where the handheld's workspace is: the candidate folders offered in Options and the choice
// made once per run.
//
// Candidates, at most five slots:
//   1. "{card}Ravlet_Workspace/" for every storage card (HandheldStorageCards), in the order
//      found; a card that cannot be listed (a broken mount) is skipped, never offered empty.
//   2. When a slot is left: the folder without a card, $XDG_DATA_HOME/ravlet-handheld/
//      Ravlet_Workspace/. Six cards or more leave no slot for it.
// Choice:
//   3. The stored "Workspace" when it names an existing folder; it joins the candidates (in the
//      first free slot) when it is not one of them.
//   4. Otherwise the first candidate, made when missing (with the folders on its way).
//   5. The workspace is written back to "Workspace" (without a final "/").
// Folders compare exactly, ignoring one final "/" (Linux names are case-sensitive).
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "base/vusys/vuWString.h"

inline constexpr int hhWorkspaceSlots = 5;
inline constexpr char16_t hhWorkspaceFolderName[] = u"Ravlet_Workspace";

using HhWorkspaceSlots_T = std::array<vuWString_C, hhWorkspaceSlots>;  // empty ends the list

struct HhWorkspaceEnv_S {
    std::vector<vuWString_C> cards;              // storage cards, each ending with "/"
    vuWString_C fallback;                        // the workspace without a card; may be empty
    std::function<bool(std::u16string_view)> canList;  // false: the folder cannot be listed
};

// The environment of this machine (HandheldStorageCards, HandheldFallbackWorkspace, opendir).
HhWorkspaceEnv_S HhCurrentWorkspaceEnv();

// Rules 1 and 2.
HhWorkspaceSlots_T HhFindWorkspaceCandidates(const HhWorkspaceEnv_S& env);

// Rules 3 and 4 for the stored text (may be empty): the workspace (ending with "/"; empty when
// there is no candidate at all) and the slots with the stored folder added. The chosen folder
// is made when missing. Writes nothing.
vuWString_C HhChooseWorkspace(HhWorkspaceSlots_T& slots, std::u16string_view stored);

// Makes an absolute folder with the folders on its way; true when it exists afterwards.
bool HhMakeFolderPath(std::u16string_view folder);

// Exactly equal, one final "/" aside.
bool HhSameFolder(std::u16string_view a, std::u16string_view b);
