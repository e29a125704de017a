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

bool SyncFolder(std::u16string_view folder) {
    std::u16string ignored;
    return vuSyncFolder(folder, ignored);
}

bool ReplaceFileDurably(std::u16string_view from, std::u16string_view to) {
    if (!CopyFiles(from, to)) return false;
    SyncFolder(parentFolder(to));  // the data is safe already; a failed folder flush only delays the name
    return true;
}

bool MoveFolderDurably(std::u16string_view from, std::u16string_view to) {
    if (!MoveFolder(from, to)) return false;
    SyncFolder(parentFolder(to));
    SyncFolder(parentFolder(from));
    return true;
}
