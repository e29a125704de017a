// Where the programs keep their files on Linux.
//
// Program folder (the system icon pool "icon", "Template", "ActiveProject", "cmd.log" and the
// page resources), first that applies:
//   1. $RAVLET_PROGRAM_DIR when set and not empty (tests use it);
//   2. $XDG_DATA_HOME/ravlet/ (XDG_DATA_HOME defaults to ~/.local/share), made with every
//      folder on its way, and at every start given each file of the share folder it lacks (a
//      file the user changed is kept; one that went comes back). Each file is copied whole,
//      so a start that is cut short seeds the rest next time.
// Never the executable's folder, even when it is writable: a build tree is cleaned or rebuilt,
// and the user's templates and icons would go with it. A build tree is laid out as an install
// (bin/ beside share/ravlet/), so both find their share folder the same way.
// Desktop workspace by default: the XDG documents folder + "Ravlet_Workspace/", or the home
// folder + "Ravlet_Workspace/" when there is no documents folder.
// Handheld: removable volumes mounted under /media/$USER/ and /run/media/$USER/ stand for
// storage cards ($RAVLET_STORAGE_CARDS, colon-separated, replaces that list); without a card
// the workspace is $XDG_DATA_HOME/ravlet-handheld/Ravlet_Workspace/.
// Every folder returned ends with "/"; an empty result means the environment names no home.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/vusys/vuWString.h"

// The program folder as above. shareFolder: the read-only data that seeds it (may be empty or
// missing: nothing is seeded then; a folder forced by RAVLET_PROGRAM_DIR is made, not seeded).
// why: empty, or what could not be made or copied, for the user to read; the folder is
// returned all the same (empty only when there is no home folder).
vuWString_C ResolveProgramFolder(std::u16string_view shareFolder, std::u16string& why);
// The share folder of the install (or build tree) the executable belongs to: "/usr/bin/" gives
// "/usr/share/ravlet/".
vuWString_C ShareFolderOf(std::u16string_view exeFolder);

// $HOME, or the password database's home folder.
vuWString_C HomeFolder();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share/.
vuWString_C XdgDataHome();
// XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/..." or an absolute path);
// empty when it is not set or names the home folder itself.
vuWString_C XdgDocumentsFolder();
// XDG_DOWNLOAD_DIR of user-dirs.dirs as above; the home folder + "Downloads/" when it is not set.
vuWString_C XdgDownloadFolder();

// XDG_PICTURES_DIR of user-dirs.dirs as above; empty when it is not set.
vuWString_C XdgPicturesFolder();

// Where a file dialog opens: the folder of the file last chosen in this run for the same purpose
// (key: "map", "archive", ...), else the user's pictures or documents folder, else the home
// folder. Never the process's working folder.
enum class userFolder_E { pictures, documents };
vuWString_C FileChoiceFolder(std::string_view key, userFolder_E first);
// A path the user chose for the purpose (a file: its folder is kept). Empty forgets the purpose.
void KeepFileChoiceFolder(std::string_view key, std::u16string_view chosenPath);

vuWString_C DesktopDefaultWorkspace();

// The storage-card folders that exist, in the order given or found (sorted per base folder).
std::vector<vuWString_C> HandheldStorageCards();
// $XDG_DATA_HOME/ravlet-handheld/Ravlet_Workspace/
vuWString_C HandheldFallbackWorkspace();
