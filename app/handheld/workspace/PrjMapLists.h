// The map lists of the workspace's projects, kept between openings of the map list so that a
// later opening reads no database: project name (compared exactly) -> that project's maps as
// PrjWorkspaceMgr_C::ListPrjMaps gives them.
//
// Rules:
//   1. A list is read once per project and reused; storing a project's list again replaces
//      (and frees) the old one.
//   2. A project deleted or imported marks the project list changed (MarkPrjListChanged): the
//      next fill of the map list ignores the cache and clears the mark.
//   3. A new workspace empties the cache (Clear): no list of the old workspace is ever shown
//      for a project of the new one that has the same name.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/files/FileNameList.h"

namespace handheld {

class PrjWorkspaceMgr_C;

class PrjMapLists_C {
public:
    PrjMapLists_C() = default;
    PrjMapLists_C(const PrjMapLists_C&) = delete;
    PrjMapLists_C& operator=(const PrjMapLists_C&) = delete;

    // The cached list of a project; null when none is cached.
    const FileNameList* Find(std::u16string_view prj) const;
    // Rule 1: stores list under prj and returns the stored list.
    const FileNameList& Store(std::u16string_view prj, FileNameList list);
    // Reads the project's maps now (the manager opens its database for the time of the read)
    // and stores them.
    const FileNameList& Read(std::u16string_view prj, const PrjWorkspaceMgr_C& mgr);
    // Rule 3: forgets every list.
    void Clear();
    size_t Count() const { return lists_.size(); }

    // Rule 2.
    void MarkPrjListChanged() { prjListChanged_ = true; }
    bool IsPrjListChanged() const { return prjListChanged_; }
    void ClearPrjListChanged() { prjListChanged_ = false; }

private:
    // Each list on the heap, so a reference handed out stays valid while others are stored.
    std::unordered_map<std::u16string, std::unique_ptr<FileNameList>> lists_;
    bool prjListChanged_ = false;
};

// The program's one cache, built on first use and destroyed at exit.
PrjMapLists_C& g_PrjMapLists();
// Rule 2, for the project manager and the import.
inline void MarkPrjListChanged() { g_PrjMapLists().MarkPrjListChanged(); }

}  // namespace handheld
