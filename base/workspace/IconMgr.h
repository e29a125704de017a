// Icon pools: the folders of the small pictures that POI types show. An icon is named by its
// file title; the extension does not matter. Names compare exactly (case-sensitive).
//
// System pool: {program}/icon/, shared by every project; changes go to disk at once.
// Project pool: the open project's "icon" folder, kept under the working-copy rules:
//   change-list state 0  the icon is a file of the project's icon folder
//                   1  the icon was added; its file is in the working copy's icon folder
//                   2  the icon was removed; its file (if any) stays until the next save
// Commit, run by the project's save, brings the project folder up to date:
//   1. every added icon is copied into the project's icon folder first (each copy whole);
//   2. then the removed icons' files are deleted, exactly the file of the entry, and the
//      picture an added icon replaces (same title, other extension) goes with them;
//   3. a failure stops the commit with its code and keeps the dirty flag, so a later save
//      tries again; what was already copied is harmless (no entry names it yet).
//
// Failures: each pool keeps the text of its last failure (GetLastErrorText), cleared at the
// start of every operation that can fail, the static ones included (vuError.h).
#pragma once

#include <string>
#include <string_view>

#include "base/vusys/vuWString.h"
#include "base/files/FileNameList.h"
#include "base/workspace/PrjErr.h"

class vuProgress_C;

class IconMgr {
public:
    enum poolKind_E { systemPool = 0, projectPool = 1 };

    // 0, or the pool's failure code (system pool: 5 when the file cannot be deleted).
    virtual PrjErr DeleteIcon(std::u16string_view name) = 0;
    // Resets list to the pool's icons (name = title, ext with its dot); returns the count.
    virtual int ListIcons(FileNameList& list) = 0;
    // The file of the icon; empty when there is none.
    virtual vuWString_C GetIconPath(std::u16string_view name) = 0;

    // True when the pool folder holds a file with the title of filePath (any extension).
    static bool HasIcon(IconMgr& pool, std::u16string_view filePath);
    // Copies the file into the pool folder under its own name, replacing a file of that name;
    // returns the file's title (the new icon's name), or empty when the copy failed.
    static vuWString_C ImportIconFile(IconMgr& pool, std::u16string_view filePath);
    // Renames the icon's file in the pool folder, keeping its extension. 9 when the new name is
    // refused (the name check of project names) or already names an icon of the pool, 3 when
    // the old icon has no file or the move fails.
    static PrjErr RenameIconFile(IconMgr& pool, std::u16string_view oldName, std::u16string_view newName);

    const vuWString_C& GetFolder() const { return folder_; }
    poolKind_E GetKind() const { return kind_; }
    // Why the pool's last operation failed; empty after a success.
    const std::u16string& GetLastErrorText() const { return lastError_; }

protected:
    explicit IconMgr(poolKind_E kind) : kind_(kind) {}
    virtual ~IconMgr() = default;
    // Keeps why as the last failure's text and returns code.
    PrjErr fail(PrjErr code, std::u16string_view why);

    vuWString_C folder_;       // the pool folder with its final "/"; empty until set
    poolKind_E kind_;          // fixed at construction
    std::u16string lastError_; // the last failure's text; empty after a success
};

class SystemPoolIconMgr : public IconMgr {
public:
    // Built on first use, destroyed at exit or by ResetInstance.
    static SystemPoolIconMgr& GetInstance();
    // Destroys the pool; the next GetInstance builds a new one (no folder). References taken
    // before are left dangling: for a test process that must start clean.
    static void ResetInstance();
    // Pool folder = {programFolder}icon/. Called by the workspace's start-up.
    void SetFolder(std::u16string_view programFolder);

    PrjErr DeleteIcon(std::u16string_view name) override;
    int ListIcons(FileNameList& list) override;
    vuWString_C GetIconPath(std::u16string_view name) override;

private:
    SystemPoolIconMgr() : IconMgr(systemPool) {}
};

class ProjectIconMgr : public IconMgr {
public:
    // Built on first use, destroyed at exit or by ResetInstance.
    static ProjectIconMgr& GetInstance();
    // Destroys the pool with its change list, as SystemPoolIconMgr::ResetInstance.
    static void ResetInstance();

    // A project was opened: lists {sourcePrjFolder}/icon/ (all state 0); the pool folder is the
    // working copy's icon folder. Clears the dirty flag.
    void OpenPrj(std::u16string_view workingFolder, std::u16string_view sourcePrjFolder);
    // The project folder moved; the working copy and the change list stay.
    void RenamePrj(std::u16string_view newSourcePrjFolder);

    // Marks every entry of the name removed (state 2); always 0.
    PrjErr DeleteIcon(std::u16string_view name) override;
    // Entries not removed, in list order.
    int ListIcons(FileNameList& list) override;
    // The file of the first entry of the name that is not removed (its title and extension):
    // state 0 in the project's icon folder, state 1 in the working one; empty when missing.
    vuWString_C GetIconPath(std::u16string_view name) override;

    // Copies the system pool's icon into the project under a free name (the name, else "%s%d"
    // with 1, 2, ...), reusing a removed entry of that name. Returns the project icon's name,
    // empty when the system pool has no such icon or the copy failed (nothing is recorded).
    vuWString_C AddIconFromPool(std::u16string_view systemName);
    // Imports the project icon's file into pool; true when it worked.
    bool CopyIconToPool(IconMgr& pool, std::u16string_view name);
    // Gives the project icon's own picture the new name: 9 for a refused name, 10 when an icon
    // of the project already has it, 3 when the old icon has no file, 1 when the copy fails;
    // the pool is unchanged on every failure.
    PrjErr RenameIcon(std::u16string_view oldName, std::u16string_view newName);
    // Writes the changes into the project's icon folder (see the top of this file): 0, 1 when a
    // copy failed, 5 when a deletion failed. Nothing when the pool is not dirty.
    PrjErr Commit();
    // The two halves of Commit, for a save that puts the database between them: additions
    // (0 or 1; the pool stays dirty), then removals (0 or 5; clears the dirty flag on success).
    PrjErr CommitAdditions();
    PrjErr CommitRemovals();
    // Both halves into iconFolder, the icon folder of a project folder being built (a
    // FolderSwap_C's new folder holding the saved icons); the pool stays dirty until
    // MarkCommitted, called once that folder stands in the project's place. 0, 1 or 5.
    PrjErr CommitInto(std::u16string_view iconFolder);
    void MarkCommitted() { dirty_ = false; }
    // Copies every icon that is not removed into iconFolder (another project's): 0, or 1 at the
    // first copy that fails. Advances progress by one per icon when given.
    PrjErr CopyTo(std::u16string_view iconFolder, vuProgress_C* progress = nullptr);

    bool IsDirty() const { return dirty_; }
    const vuWString_C& GetSourceIconFolder() const { return sourceIconFolder_; }
    // The change list, for tests and the save's progress count.
    const FileNameList& GetChangeList() const { return changes_; }

private:
    ProjectIconMgr() : IconMgr(projectPool) {}
    // Index of the first entry named name in a state other than 2; -1 when none.
    int findLive(std::u16string_view name) const;
    // Records name/ext in state 1: reuses an entry of exactly that name, else appends.
    void recordAdded(std::u16string_view name, std::u16string_view ext);
    PrjErr commitAdditionsInto(const vuWString_C& into);
    PrjErr commitRemovalsInto(const vuWString_C& into);

    vuWString_C sourcePrjFolder_;   // {workspace}{name}, no final "/"
    vuWString_C sourceIconFolder_;  // {source project folder}/icon/
    bool dirty_ = false;            // set by additions and removals; cleared by open and commit
    FileNameList changes_;          // name = title, ext with its dot, state 0..2 as above
};
