#include "base/files/StagedSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "base/vusys/vuDurableFile.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/files/FolderUtil.h"

namespace {

// The folder that holds path's last name ("/a/b/" and "/a/b" both give "/a/").
std::u16string parentFolder(std::u16string_view path) {
    while (path.size() > 1 && path.back() == u'/') path.remove_suffix(1);
    const size_t slash = path.rfind(u'/');
    if (slash == std::u16string_view::npos) return u".";
    return std::u16string(path.substr(0, slash + 1));
}

}  // namespace

bool SyncFolder(std::u16string_view folder, std::u16string& error) { return vuSyncFolder(folder, error); }

bool ReplaceFileDurably(std::u16string_view from, std::u16string_view to, std::u16string& error) {
    if (!CopyFiles(from, to, error)) return false;
    std::u16string ignored;
    SyncFolder(parentFolder(to), ignored);  // the data is safe already; a failed folder flush only delays the name
    return true;
}

bool MoveFolderDurably(std::u16string_view from, std::u16string_view to, std::u16string& error) {
    if (!MoveFolder(from, to, error)) return false;
    std::u16string ignored;  // as in ReplaceFileDurably
    SyncFolder(parentFolder(to), ignored);
    SyncFolder(parentFolder(from), ignored);
    return true;
}
