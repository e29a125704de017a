/*
 * Works out the folders the programs use on Linux from environment variables, the password
 * database and the XDG user-dirs.dirs file. HomeFolder and XdgDataHome are the base that most
 * other functions build on. xdgUserFolder reads user-dirs.dirs one line at a time through
 * userDirFromLine. ResolveProgramFolder makes the program folder and fills in missing files from
 * the share folder through the recursive seedMissing. FileChoiceFolder and KeepFileChoiceFolder
 * share one process-wide map of dialog folders by purpose key, which lasts only for the run.
 */
#include "base/settings/WorkspaceFolders.h"

#include <map>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/files/FileNameList.h"
#include "base/files/FolderUtil.h"

namespace {

std::u16string envText(const char* name) {
    const char* value = std::getenv(name);
    return value ? vuUtf8ToUtf16(value) : std::u16string();
}

// An empty folder stays empty, so callers can test IsEmpty for "no such folder". Any other folder
// gets a final slash.
vuWString_C withSlash(std::u16string_view folder) {
    if (folder.empty()) return vuWString_C();
    return SetFinalSlash(folder, true);
}

// Copies into target every file of the share folder that target lacks, folders and all, and
// keeps what target has (a page the user edited stays). Each file appears whole or not at all
// (CopyFiles), so a start cut short seeds the rest next time. False with why at the first item
// that could not be made; the items before it stay.
bool seedMissing(std::u16string_view share, std::u16string_view target, std::u16string& why) {
    FileNameList folders, files;
    ListSubFolders(share, folders, true);
    ListFiles(share, files, true);
    for (int i = 0; i < files.GetCount(); ++i) {
        const vuWString_C to = JoinPath(target, files.GetName(i), false);
        // Anything already at the target path (file or folder) is left alone. This is what keeps a
        // page the user edited.
        if (GetFolderContent(to) != folderContentNone) continue;
        if (!CopyFiles(JoinPath(share, files.GetName(i), false), to, why)) return false;
    }
    for (int i = 0; i < folders.GetCount(); ++i) {
        const vuWString_C to = JoinPath(target, folders.GetName(i), true);
        // The subfolder is made without its final slash and then seeded recursively. The first
        // failure anywhere stops the whole walk, with why set by the step that failed.
        if (!CreateFolderIfMissing(SetFinalSlash(to, false), why) ||
            !seedMissing(JoinPath(share, folders.GetName(i), true), to, why))
            return false;
    }
    return true;
}

// One line "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"" of user-dirs.dirs, for the key given
// ("XDG_DOCUMENTS_DIR").
std::u16string userDirFromLine(const std::string& line, std::string_view name, const std::u16string& home) {
    const std::string key = std::string(name) + "=";
    // Leading blanks are skipped, and the key must follow with its "=" at once. So "#
    // XDG_DOCUMENTS_DIR=..." or "XDG_DOCUMENTS_DIR_X=..." give nothing.
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, key.size(), key) != 0) return {};
    std::string value = line.substr(at + key.size());
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' ')) value.pop_back();
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
    value = value.substr(1, value.size() - 2);
    // Only a leading $HOME is expanded. Example: "$HOME/Documents" with home "/home/a/" gives
    // "/home/a" + "/Documents" = "/home/a/Documents". Any other value must be an absolute path.
    if (value.compare(0, 5, "$HOME") == 0) {
        if (home.empty()) return {};
        return SetFinalSlash(home, false).Str() + vuUtf8ToUtf16(value.substr(5));
    }
    if (value.empty() || value.front() != '/') return {};
    return vuUtf8ToUtf16(value);
}

}  // namespace

vuWString_C HomeFolder() {
    std::u16string home = envText("HOME");
    // An unset or empty HOME falls back to the password database entry of the real user id.
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = vuUtf8ToUtf16(pw->pw_dir);
    }
    return withSlash(home);
}

vuWString_C XdgDataHome() {
    const std::u16string data = envText("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require, and
    // ~/.local/share/ is used instead.
    if (!data.empty() && data.front() == u'/') return withSlash(data);
    const vuWString_C home = HomeFolder();
    if (home.IsEmpty()) return vuWString_C();
    return JoinPath(JoinPath(home, u".local", true), u"share", true);
}

// The folder user-dirs.dirs names under key; empty when none or the home folder itself.
static vuWString_C xdgUserFolder(std::string_view key) {
    const vuWString_C home = HomeFolder();
    std::u16string config = envText("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME follows the same rule: when it is unset or relative, ~/.config is used.
    if (config.empty() || config.front() != u'/') {
        if (home.IsEmpty()) return vuWString_C();
        config = JoinPath(home, u".config", false).Str();
    }
    std::ifstream in(vuNativePath(JoinPath(config, u"user-dirs.dirs", false)), std::ios::binary);
    if (!in) return vuWString_C();
    std::u16string found;
    // Whole lines, however long: a piece of a long comment line is no setting.
    std::string line;
    while (std::getline(in, line)) {
        const std::u16string value = userDirFromLine(line, key, home.Str());
        // When a key appears on several lines, the last one wins.
        if (!value.empty()) found = value;
    }
    // Both sides end with "/", so "/home/a" matches home "/home/a/". Callers then get empty and
    // fall back to their own default.
    if (found.empty() || withSlash(found) == home) return vuWString_C();
    return withSlash(found);
}

vuWString_C XdgDocumentsFolder() { return xdgUserFolder("XDG_DOCUMENTS_DIR"); }

vuWString_C XdgPicturesFolder() { return xdgUserFolder("XDG_PICTURES_DIR"); }

namespace {

std::map<std::string, vuWString_C, std::less<>>& chosenFolders() {
    // Made on first use and kept for the life of the process; it is never written to the settings
    // file. std::less<> lets find take the string_view key without building a std::string.
    static std::map<std::string, vuWString_C, std::less<>> folders;
    return folders;
}

}  // namespace

vuWString_C FileChoiceFolder(std::string_view key, userFolder_E first) {
    const auto& kept = chosenFolders();
    // A kept folder is used only while it still exists. Otherwise the order is pictures (only when
    // first is pictures), then documents, then home.
    if (const auto it = kept.find(key); it != kept.end() && vuFolderExistsFollowingLinks(SetFinalSlash(it->second, false)))
        return it->second;
    vuWString_C folder = first == userFolder_E::pictures ? XdgPicturesFolder() : vuWString_C();
    if (folder.IsEmpty() || !vuFolderExistsFollowingLinks(SetFinalSlash(folder, false))) folder = XdgDocumentsFolder();
    if (folder.IsEmpty() || !vuFolderExistsFollowingLinks(SetFinalSlash(folder, false))) folder = HomeFolder();
    return folder;
}

void KeepFileChoiceFolder(std::string_view key, std::u16string_view chosenPath) {
    auto& kept = chosenFolders();
    // Only the folder part of the chosen path is kept. A path with no folder part forgets the key.
    const std::u16string_view dir = SplitFilePath(chosenPath).dir;
    if (dir.empty()) kept.erase(std::string(key));
    else kept[std::string(key)] = vuWString_C(dir);
}

vuWString_C XdgDownloadFolder() {
    const vuWString_C named = xdgUserFolder("XDG_DOWNLOAD_DIR");
    if (!named.IsEmpty()) return named;
    const vuWString_C home = HomeFolder();
    return home.IsEmpty() ? vuWString_C() : JoinPath(home, u"Downloads", true);
}

vuWString_C ShareFolderOf(std::u16string_view exeFolder) {
    const vuWString_C bare = SetFinalSlash(exeFolder, false);
    // Example: "/usr/bin/" becomes "/usr/bin", whose parent is "/usr/", giving
    // "/usr/share/ravlet/". A bare name with no slash has no parent, so the result is empty.
    const std::u16string_view parent = SplitFilePath(bare.Str()).dir;  // ends with "/"
    if (parent.empty()) return vuWString_C();
    return JoinPath(JoinPath(parent, u"share", true), u"ravlet", true);
}

vuWString_C ResolveProgramFolder(std::u16string_view shareFolder, std::u16string& why) {
    why.clear();
    const std::u16string forced = envText("RAVLET_PROGRAM_DIR");
    vuWString_C folder;
    // A forced folder is made but never seeded from the share folder.
    if (!forced.empty()) {
        folder = withSlash(forced);
    } else {
        const vuWString_C data = XdgDataHome();
        if (data.IsEmpty()) {
            why = u"There is no home folder to keep the program's files in (HOME is not set).";
            return vuWString_C();
        }
        folder = JoinPath(data, u"ravlet", true);
    }
    std::u16string reason;
    // With every folder on its way: an account made from /etc/skel has no ~/.local.
    bool ok = CreateFolderPath(SetFinalSlash(folder, false), reason);
    // Seeded at every start, not only when the folder is new: the web engine may have made
    // it first for its own storage, and a piece may have gone since.
    if (ok && forced.empty() && !shareFolder.empty() && vuFolderExistsFollowingLinks(SetFinalSlash(shareFolder, false)))
        ok = seedMissing(shareFolder, folder, reason);
    // The folder is returned even on failure, so the caller can carry on and show why to the user.
    if (!ok) why = vuFormat(u"The program folder \"%s\" could not be made whole: %s", folder, reason);
    return folder;
}

vuWString_C DesktopDefaultWorkspace() {
    vuWString_C base = XdgDocumentsFolder();
    if (base.IsEmpty()) base = HomeFolder();
    if (base.IsEmpty()) return vuWString_C();
    return JoinPath(base, u"Ravlet_Workspace", true);
}

std::vector<vuWString_C> HandheldStorageCards() {
    std::vector<vuWString_C> cards;
    const char* forced = std::getenv("RAVLET_STORAGE_CARDS");
    // Once RAVLET_STORAGE_CARDS is set, its colon-separated list replaces the mount search
    // entirely. Entries that are not existing folders are dropped.
    if (forced) {
        vuWString_C list(vuUtf8ToUtf16(forced));
        std::vector<vuWString_C> parts;
        list.Tokenize(u":", parts);
        for (const vuWString_C& p : parts) {
            if (vuFolderExistsFollowingLinks(SetFinalSlash(p, false))) cards.push_back(withSlash(p));
        }
        return cards;
    }
    std::u16string user = envText("USER");
    if (user.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) user = vuUtf8ToUtf16(pw->pw_name);
    }
    // Without a user name there are no per-user mount folders to search, so the list is empty.
    if (user.empty()) return cards;
    for (const char16_t* base : {u"/media/", u"/run/media/"}) {
        const vuWString_C userFolder = JoinPath(base, user, true);
        FileNameList volumes;
        ListSubFolders(userFolder, volumes, true);
        // Each subfolder of /media/$USER/ and then /run/media/$USER/ counts as a card.
        for (int i = 0; i < volumes.GetCount(); ++i) cards.push_back(JoinPath(userFolder, volumes.GetName(i), true));
    }
    return cards;
}

vuWString_C HandheldFallbackWorkspace() {
    const vuWString_C data = XdgDataHome();
    if (data.IsEmpty()) return vuWString_C();
    return JoinPath(JoinPath(data, u"ravlet-handheld", true), u"Ravlet_Workspace", true);
}
