/*
 * Implements what the workspace managers share: the program, template and workspace folders,
 * finding a project folder by name, claiming a project folder with ProjectLock_C before it is
 * opened or deleted, and closing the open project's database session. Every failure goes through
 * fail, which stores the reason in lastError_ and returns the code. Each public operation clears
 * lastError_ first, so the text a caller reads belongs to the call it just made.
 */
#include "base/workspace/PrjWorkspaceBase.h"

#include "base/files/FolderSwap.h"
#include "base/files/FolderUtil.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/workspace/IconMgr.h"
#include "base/workspace/PrjWorkspaceFolder.h"

namespace {

// A regular file, or a link to one: a pipe or device by the name is no project file (reading
// it would wait for good).
bool isPlainFile(std::u16string_view path) { return vuRegularFileExistsFollowingLinks(path); }

}  // namespace

bool prjHasProjectFiles(const vuWString_C& folder) {
    // A project folder needs both files as plain files. A folder missing the database fails the
    // check rather than getting a new empty one.
    return isPlainFile(JoinPath(folder, prjHeaderFileName, false)) && isPlainFile(JoinPath(folder, prjDatabaseFileName, false));
}

// The default factory makes a PrjDBSession_C. If SetPrjDBSessionFactory installs an empty factory,
// makeSession returns null.
PrjWorkspaceBase_C::PrjWorkspaceBase_C()
    : factory_([] { return std::unique_ptr<PrjDBSession_V>(new PrjDBSession_C()); }) {}

void PrjWorkspaceBase_C::setProgramFolder(std::u16string_view programFolder) {
    programFolder_ = SetFinalSlash(programFolder, true);
    templateFolder_ = JoinPath(programFolder_, prjTemplateFolderName, true);
    SystemPoolIconMgr::GetInstance().SetFolder(programFolder_);
}

// It is const so that the const helpers lockFolder and claimForOpen can also record a reason;
// lastError_ is mutable for this.
PrjErr PrjWorkspaceBase_C::fail(PrjErr code, std::u16string_view why) const {
    lastError_ = why;
    return code;
}

vuWString_C PrjWorkspaceBase_C::noSuchPrjText(std::u16string_view name) const {
    if (workspace_.IsEmpty()) return vuWString_C(u"No workspace is set.");
    return vuFormat(u"There is no project \"%s\" in \"%s\".", name, workspace_);
}

PrjErr PrjWorkspaceBase_C::SetWorkspace(std::u16string_view folder) {
    lastError_.clear();  // each operation starts without an old failure text
    std::u16string why;
    const PrjErr err = prjPrepareWorkspaceFolder(folder, workspace_, why);  // with the swaps' recovery
    return err == prjErrOk ? prjErrOk : fail(err, why);
}

vuWString_C PrjWorkspaceBase_C::FindPrjFolderName(std::u16string_view name) const {
    return prjFindFolderName(workspace_, name);
}

PrjErr PrjWorkspaceBase_C::lockFolder(ProjectLock_C& lock, std::u16string_view parent, std::u16string_view name,
                                      PrjErr otherCode) const {
    std::u16string why;
    const ProjectLock_C::result_E r = lock.Acquire(parent, name, why);
    if (r == ProjectLock_C::acquired) return prjErrOk;
    // Only heldElsewhere becomes prjErrPrjInUse. Any other result that is not acquired becomes the
    // caller's code, for example prjErrOpenPrj from claimForOpen or prjErrDeletePrj from
    // DeletePrj, with the lock's reason as the text.
    return fail(r == ProjectLock_C::heldElsewhere ? prjErrPrjInUse : otherCode, why);
}

PrjErr PrjWorkspaceBase_C::claimForOpen(const vuWString_C& realName, ProjectLock_C& lock) const {
    const vuWString_C folder = JoinPath(workspace_, realName, true);
    // A lock the caller passes in already held is used as it is, so the same claim is not taken
    // twice.
    if (!lock.IsHeld()) {
        if (const PrjErr err = lockFolder(lock, workspace_, realName, prjErrOpenPrj); err != prjErrOk) return err;
    }
    RemoveStaleTempNames(folder);  // ours now: what a crashed copy left inside goes
    if (!prjHasProjectFiles(folder))
        return fail(prjErrOpenPrj, vuFormat(u"\"%s\" holds no project header and database.", folder));
    return prjErrOk;
}

std::unique_ptr<PrjDBSession_V> PrjWorkspaceBase_C::makeSession() const {
    return factory_ ? factory_() : nullptr;
}

bool PrjWorkspaceBase_C::isOpenPrjFolder(const vuWString_C& realName) const {
    // The test compares against the folder as it was opened. After SetWorkspace moves workspace_,
    // a project of the same name in the new workspace does not count as the open one.
    return IsPrjOpen() && !realName.IsEmpty() && JoinPath(workspace_, realName, true) == prjFolder_;
}

void PrjWorkspaceBase_C::closeSession() {
    // The views drop their record pointers while the database still stands.
    if (session_ && document_) document_->PrjClosed();
    // The session is closed and then released, and the name and folder are cleared only after
    // that. IsPrjOpen goes false only once the database is closed.
    if (session_) session_->Close();
    session_.reset();
    prjName_.Empty();
    prjFolder_.Empty();
}

PrjErr PrjWorkspaceBase_C::DeletePrj(std::u16string_view name) {
    lastError_.clear();  // each operation starts without an old failure text
    const vuWString_C realName = FindPrjFolderName(name);
    ProjectLock_C lock;
    if (isOpenPrjFolder(realName)) {
        lock = std::move(prjLock_);  // the claim stays ours through the close
        ClosePrj();
    }
    // When no folder matches, the requested name itself becomes the failure text.
    if (realName.IsEmpty()) return fail(prjErrNoSuchPrj, name);
    // If the open project was closed above, the claim moved out of prjLock_ is still held and is
    // not taken again. Otherwise the folder is claimed now.
    if (!lock.IsHeld()) {
        if (const PrjErr err = lockFolder(lock, workspace_, realName, prjErrDeletePrj); err != prjErrOk) return err;
    }
    std::u16string why;
    // lock lives until the function returns, so the folder is deleted while the claim is still
    // held.
    if (!DeleteFolder(JoinPath(workspace_, realName, false), why)) return fail(prjErrDeletePrj, why);
    return prjErrOk;
}
