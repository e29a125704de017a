// What a project, template or archive holds, read back the way the next start of the program
// reads it: every file on disk with its bytes, every row of the database as SQLite reads it,
// the image, attachment and icon lists as the manager makes them when it opens the project, and
// an archive's entries. Two snapshots compare equal exactly when nothing a user could see
// differs. Used by the crash-point tests (crashPoint.h): after each kill the project must equal
// the snapshot before the operation or the one after it.
#pragma once

#include <minizip/unzip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/vusys/vuText.h"
#include "base/workspace/IconMgr.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/support/dbSnapshot.h"

namespace prjsnap {

namespace fs = std::filesystem;

struct snapshot_S {
    bool exists = false;                          // the folder (or archive) is there
    std::map<std::string, std::string> files;     // path below the folder -> bytes; folders end in "/"
    std::string db;                               // every table's rows, in rowid order
    bool opened = false;                          // the manager opened it
    std::vector<std::string> images, attachments, icons;  // as listed when opened
    bool operator==(const snapshot_S&) const = default;
};

// A short description for failure messages: each file with its size.
inline std::string Describe(const snapshot_S& s) {
    std::ostringstream out;
    out << (s.exists ? "" : "(missing) ") << (s.opened ? "" : "(not opened) ");
    for (const auto& [path, bytes] : s.files) out << path << ":" << bytes.size() << " ";
    out << "| db " << s.db.size() << " bytes | images";
    for (const std::string& i : s.images) out << " " << i;
    out << " | attachments";
    for (const std::string& a : s.attachments) out << " " << a;
    out << " | icons";
    for (const std::string& i : s.icons) out << " " << i;
    return out.str();
}

// Files and database of a project or template folder.
inline snapshot_S ReadFolder(const std::string& folder) {
    snapshot_S s;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return s;
    s.exists = true;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = it->path().string().substr(folder.size() + 1);
        if (it->symlink_status().type() == fs::file_type::directory) {
            s.files[rel + "/"] = "";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            s.files[rel] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    if (fs::exists(folder + "/bwuser.poi")) s.db = DumpDatabase(folder + "/bwuser.poi");
    return s;
}

inline std::vector<std::string> names(const FileNameList& list, bool withExt) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(vuUtf16ToUtf8(list.GetName(i).Str()) + (withExt ? vuUtf16ToUtf8(list.GetExt(i).Str()) : ""));
    return out;
}

// Opens the workspace's project name with mgr (already set up as the next start would), reads
// its lists, closes it, then reads its folder: a project that does not open keeps opened false.
inline snapshot_S ReadProject(PrjWorkspaceMgr_C& mgr, const std::u16string& name) {
    PrjErr err = -1;
    mgr.OpenPrj(name, err);
    const bool opened = err == prjErrOk;
    snapshot_S lists;
    if (opened) {
        lists.images = names(mgr.GetImageList(), true);
        lists.attachments = names(mgr.GetAttachList(), false);
        FileNameList icons;
        ProjectIconMgr::GetInstance().ListIcons(icons);
        lists.icons = names(icons, true);
        mgr.ClosePrj();
    }
    snapshot_S s = ReadFolder(vuUtf16ToUtf8(mgr.GetWorkspace().Str()) + vuUtf16ToUtf8(name));
    s.opened = opened;
    s.images = lists.images;
    s.attachments = lists.attachments;
    s.icons = lists.icons;
    return s;
}

// An archive's entries (name, CRC and size of each), or "(missing)" / "(unreadable)".
inline std::string ReadArchive(const std::string& path) {
    if (!fs::exists(path)) return "(missing)";
    unzFile uf = unzOpen64(path.c_str());
    if (!uf) return "(unreadable)";
    std::string out;
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        unz_file_info64 info{};
        char name[4096];
        if (unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            out += "(bad entry)";
            break;
        }
        out += std::string(name, info.size_filename) + " " + std::to_string(info.crc) + " " +
               std::to_string(info.uncompressed_size) + "\n";
    }
    unzClose(uf);
    return out;
}

}  // namespace prjsnap
