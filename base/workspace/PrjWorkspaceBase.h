// PrjWorkspaceBase_C: what both programs' workspace managers share. The desktop's manager
// (PrjWorkspaceMgr.h) edits a working copy of the open project; the handheld's edits the project
// in place; both build on this: the program and workspace folders, project lookup by name, the
// one open project's database and claim, deleting a project, and the failure text.
//
// Rules (tests of both managers name the point they check):
//   1. Project names compare without case (A to Z); the folder used is the one on disk
//      (PrjWorkspaceFolder.h), and the open project's name is that folder's name.
//   2. The open project stays in the folder it was opened from: a new workspace serves the
//      next project operation, and its projects of the same name are other projects.
//   3. One program per project: a project is opened, replaced, renamed or deleted only under its
//      claim (ProjectLock.h); a project another program holds gives prjErrPrjInUse and its text.
//   4. A project is opened only when its header and database both exist: a missing database is
//      never replaced by a new empty one.
//   5. Failures have one shape: the code (or null, or an empty name) outside, the text of the
//      last failure in GetLastErrorText(). Each public operation starts by clearing it and every
//      failure path sets it (vuError.h). The manager never shows a message itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/files/ProjectLock.h"
#include "base/project/PrjDBSession.h"
#include "base/project/PrjDocument.h"
#include "base/vusys/vuWString.h"
#include "base/workspace/PrjErr.h"
#include "base/workspace/PrjFolderNames.h"

class PrjWorkspaceBase_C {
public:
    PrjWorkspaceBase_C(const PrjWorkspaceBase_C&) = delete;
    PrjWorkspaceBase_C& operator=(const PrjWorkspaceBase_C&) = delete;

    // --- set-up ------------------------------------------------------------------------------
    // prjErrNotFolder when the path names something that is not a folder, prjErrCreateFolder when
    // it is relative or cannot be made (PrjWorkspaceFolder.h); the old workspace stays then. Interrupted folder swaps in it
    // are finished or undone and lock files nobody holds are removed.
    PrjErr SetWorkspace(std::u16string_view folder);
    // Told first whenever the open project closes (its records are about to go).
    void SetDocument(PrjDocument_V* document) { document_ = document; }
    PrjDocument_V* GetDocument() const { return document_; }
    void SetPrompts(PrjPrompts_V* prompts) { prompts_ = prompts; }
    PrjPrompts_V* GetPrompts() const { return prompts_; }
    // Makes the project database objects (PrjDBSession_C unless replaced, as tests do).
    void SetPrjDBSessionFactory(PrjDBSessionFactory_F factory) { factory_ = std::move(factory); }

    vuWString_C GetWorkspace() const { return workspace_; }
    vuWString_C GetProgramFolder() const { return programFolder_; }
    const vuWString_C& GetTemplateFolder() const { return templateFolder_; }
    vuWString_C GetPrjName() const { return prjName_; }

    // --- projects ----------------------------------------------------------------------------
    // The workspace's sub-folder named name (rule 1); empty when there is none or no workspace.
    vuWString_C FindPrjFolderName(std::u16string_view name) const;
    bool PrjExists(std::u16string_view name) const { return !FindPrjFolderName(name).IsEmpty(); }
    // Closes the open project; what else goes with it is the manager's own.
    virtual PrjErr ClosePrj() = 0;
    // Closes the project first when it is the open one (rule 2), then deletes its folder under
    // its claim: prjErrNoSuchPrj when there is no such project, prjErrPrjInUse when another
    // program has it open, prjErrDeletePrj when the folder cannot be deleted.
    PrjErr DeletePrj(std::u16string_view name);

    // --- the open project ----------------------------------------------------------------------
    bool IsPrjOpen() const { return session_ != nullptr; }
    PrjDB_C* GetPrjDB() const { return session_ ? session_->GetPrjDB() : nullptr; }
    kwnPrjDB_S* GetPrjDBHandle() const { return session_ ? session_->GetPrjDBHandle() : nullptr; }

    const std::u16string& GetLastErrorText() const { return lastError_; }

protected:
    PrjWorkspaceBase_C();
    ~PrjWorkspaceBase_C() = default;  // the manager closes its project in its own destructor

    // Stores the program folder and its template folder and hands the program folder to the
    // system icon pool.
    void setProgramFolder(std::u16string_view programFolder);
    // Sets the failure text and returns code (rule 5).
    PrjErr fail(PrjErr code, std::u16string_view why) const;
    // The text of a project name that names no project of the workspace.
    vuWString_C noSuchPrjText(std::u16string_view name) const;
    // Takes the claim of name in parent: prjErrOk, prjErrPrjInUse when held elsewhere, else
    // otherCode (rule 3).
    PrjErr lockFolder(ProjectLock_C& lock, std::u16string_view parent, std::u16string_view name, PrjErr otherCode) const;
    // Claims the workspace's project realName for opening (unless lock already holds it),
    // removes the store's temporary names a crash left inside it and checks that its header
    // and database are there (rule 4): prjErrOk, prjErrPrjInUse, or prjErrOpenPrj with the text.
    PrjErr claimForOpen(const vuWString_C& realName, ProjectLock_C& lock) const;
    // A new project database object; null when no factory is set.
    std::unique_ptr<PrjDBSession_V> makeSession() const;
    // True when the workspace's project realName is the open one (rule 2).
    bool isOpenPrjFolder(const vuWString_C& realName) const;
    // Tells the document, closes the database and forgets the project's name and folder; the
    // claim stays (the manager releases it once what it holds in the project is gone).
    void closeSession();

    std::unique_ptr<PrjDBSession_V> session_;  // the open project's database; null when none
    ProjectLock_C prjLock_;                    // the open project's claim (rule 3)
    vuWString_C prjName_;         // the open project's folder name; empty when none
    vuWString_C prjFolder_;       // {workspace}{name}/ as opened (or renamed); empty when none
    vuWString_C workspace_;       // ends with "/"; empty until SetWorkspace succeeds
    vuWString_C programFolder_;   // ends with "/"; empty until the manager's Init
    vuWString_C templateFolder_;  // {program}Template/
    PrjDocument_V* document_ = nullptr;  // set at start-up; not owned
    PrjPrompts_V* prompts_ = nullptr;    // set at start-up; not owned
    PrjDBSessionFactory_F factory_;      // PrjDBSession_C unless a test replaces it
    mutable std::u16string lastError_;   // rule 5
};

// True when folder (ending with "/") holds a project header and a project database as plain
// files (rule 4).
bool prjHasProjectFiles(const vuWString_C& folder);
