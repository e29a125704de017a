/*
 * Implements the history stores, the folder history list and the Options dialog's folder checks
 * and workspace change. The settings store reads and writes through CRegistry under a fixed
 * profile key plus its section, while removal deletes straight from the desktop settings file and
 * saves it. folderHistory_C keeps its items most recent first, along with a selection index and an
 * edit text. Read fills them from the store, Push moves a text to the top, and Write pushes the
 * edit text, rewrites the numbered entries, deletes stale ones and then writes the last entry.
 * ApplyWorkspaceFolder checks the folder, closes an open project when the workspace moves, sets
 * the workspace and stores its location.
 */
#include "app/desktop/dialogs/options/FolderHistory.h"

#include <wx/fileconf.h>

#include "base/project/PrjDocument.h"
#include "base/settings/Registry.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuWString.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjErr.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {

// Every store path starts with this key, and the section is appended with no separator, so the key
// has to end with a backslash.
constexpr char16_t profileKey[] = u"Software\\Brenwick Applications\\Ravlet\\";
// Upper bound for the stale-entry sweep in Write, the highest four-digit entry name it will touch.
constexpr int lastStaleIndex = 999;

// Compares code unit by code unit after lowering ASCII letters only, so non-ASCII letters that
// differ only in case count as different. Texts of different lengths fail at once.
bool sameWithoutCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (vuAsciiLower(a[i]) != vuAsciiLower(b[i])) return false;
    return true;
}

// Strips spaces, tabs, CR and LF from both ends only; blanks inside stay, and an all-blank text
// becomes empty.
std::u16string_view trimmed(std::u16string_view t) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return t;
}


// The config path of a value of the section, as CRegistry spells keys.
wxString configPath(std::u16string_view section, std::u16string_view name) {
    // For example, a name "Folder0003" gives "/" + key + section + "/Folder0003" with every
    // backslash turned into a slash, the path form that wxFileConfig uses.
    std::u16string key = std::u16string(profileKey) + std::u16string(section);
    for (char16_t& c : key)
        if (c == u'\\') c = u'/';
    return vuToWxString(u"/" + key + u"/" + std::u16string(name));
}

}  // namespace

// ---------------------------------------------------------------- stores

std::u16string settingsHistoryStore_C::Read(std::u16string_view name) {
    // Opened for reading; a section that cannot be opened reads as empty, which the history's Read
    // takes as the end of the list.
    CRegistry reg;
    if (!reg.Open(std::u16string(profileKey) + section_)) return {};
    return reg[name].GetString().Str();
}

bool settingsHistoryStore_C::Write(std::u16string_view name, std::u16string_view text) {
    // modeCreate lets Open create the section on the first write. The result is false when either
    // the open or the set fails.
    CRegistry reg(CRegistry::modeCreate);
    return reg.Open(std::u16string(profileKey) + section_) && reg[name].SetString(text);
}

void settingsHistoryStore_C::Remove(std::u16string_view name) {
    // Removal bypasses CRegistry and deletes the entry from the desktop settings file itself. The
    // file is saved only when an entry was actually deleted, and a save error is dropped.
    wxFileConfig* file = RegSettingsFile(RegRoot_E::Desktop);
    if (!file || !file->DeleteEntry(configPath(section_, name), false)) return;
    std::u16string error;
    RegSaveSettingsFile(RegRoot_E::Desktop, error);
}

// A missing name reads as empty, as the interface requires.
std::u16string memoryHistoryStore_C::Read(std::u16string_view name) {
    const auto it = values.find(std::u16string(name));
    return it == values.end() ? std::u16string() : it->second;
}

bool memoryHistoryStore_C::Write(std::u16string_view name, std::u16string_view text) {
    values[std::u16string(name)] = std::u16string(text);
    return true;
}

void memoryHistoryStore_C::Remove(std::u16string_view name) { values.erase(std::u16string(name)); }

// ---------------------------------------------------------------- history

std::u16string folderHistory_C::EntryName(int index) { return vuFormat(u"%s%04d", prefix, index); }

// A negative count is clamped to 0, which empties the list. A selection that points past the
// shortened list is cleared.
void folderHistory_C::SetMaxItems(int count) {
    maxItems_ = count < 0 ? 0 : count;
    if (static_cast<int>(items_.size()) > maxItems_) items_.resize(static_cast<size_t>(maxItems_));
    if (selection_ >= static_cast<int>(items_.size())) selection_ = -1;
}

// Linear search without case, starting at from. Push starts at 1 to skip the item it has just
// inserted.
int folderHistory_C::find(std::u16string_view text, int from) const {
    for (int i = from; i < static_cast<int>(items_.size()); ++i)
        if (sameWithoutCase(items_[static_cast<size_t>(i)], text)) return i;
    return -1;
}

std::u16string folderHistory_C::Read() {
    // Earlier items and selection are dropped first, so a second Read replaces the list rather
    // than appending to it.
    items_.clear();
    selection_ = -1;
    for (int i = 0; i < maxItems_; ++i) {
        std::u16string value = store_.Read(EntryName(i));
        // The first empty value ends the list, even if later entries exist. The index counts
        // stored entries, so skipped folders still use up the maximum: with a maximum of 50 and 10
        // of the first 50 gone, 40 items load.
        if (value.empty()) break;
        if (!exists_ || exists_(value)) items_.push_back(std::move(value));
    }
    // The last-entry value lives under the bare prefix name.
    std::u16string last = store_.Read(prefix);
    if (!last.empty()) {
        // The selection stays -1 when no item equals the value; the text takes the value either
        // way.
        selection_ = find(last, 0);
        text_ = last;
    }
    return last;
}

int folderHistory_C::Push(std::u16string_view text) {
    // Example: with items {"C:/a","C:/b"}, Push(" c:/B ") inserts "c:/B" on top, find from index 1
    // hits "C:/b" at index 2 and erases it, leaving {"c:/B","C:/a"}. The new spelling replaces the
    // old one.
    const std::u16string item(trimmed(text));
    if (item.empty()) return -1;
    items_.insert(items_.begin(), item);
    const int dup = find(item, 1);
    if (dup > 0) items_.erase(items_.begin() + dup);
    // With a maximum of 0 the inserted item is cut away at once, hence the empty check that
    // follows.
    if (static_cast<int>(items_.size()) > maxItems_) items_.resize(static_cast<size_t>(maxItems_));
    if (items_.empty()) return -1;
    selection_ = 0;
    text_ = items_.front();
    return 0;
}

void folderHistory_C::Write() {
    // The edit text becomes the top item. Push also replaces text_ with its trimmed form, so
    // normally the trimmed text is what gets written as the last entry.
    if (!trimmed(text_).empty()) Push(text_);
    const int n = static_cast<int>(items_.size());
    for (int i = 0; i < n; ++i) store_.Write(EntryName(i), items_[static_cast<size_t>(i)]);
    // Entries beyond the new count, left over from a longer list, are removed in order until the
    // first empty one. This relies on the stored entries having no gaps.
    for (int i = n; i <= lastStaleIndex; ++i) {
        if (store_.Read(EntryName(i)).empty()) break;
        store_.Remove(EntryName(i));
    }
    // Written last and even when empty, so an empty edit text clears the last entry. The Write
    // results are not checked.
    store_.Write(prefix, text_);
}

// ---------------------------------------------------------------- checks

std::u16string CheckPickerFolder(std::u16string_view text) {
    // Links are followed, so a link that leads to a folder passes.
    if (vuFolderExistsFollowingLinks(text)) return {};
    return vuFormat(u"The folder '%s' isn't accessible.", text);
}

std::u16string WorkspaceFolderText(std::u16string_view folder) {
    std::u16string text(folder);
    // "D:/work" becomes "D:/work/". A text that already ends in "/" and an empty text are returned
    // unchanged.
    if (!text.empty() && text.back() != u'/') text += u'/';
    return text;
}

optionsResult_E ApplyWorkspaceFolder(optionsApply_S& apply, std::u16string_view folder, std::u16string& message) {
    message.clear();
    if (!vuFolderExistsFollowingLinks(folder)) {
        message = vuFormat(u"The workspace  location folder '%s' isn't accessible.", folder);
        return optionsRefused;
    }
    // Compared case-sensitively with the manager's workspace in its trailing-slash form, so a text
    // that differs only by a trailing "/" is not a move.
    const std::u16string wanted = WorkspaceFolderText(folder);
    const bool moves = wanted != apply.mgr.GetWorkspace().Str();
    // Without a move, or without an open project, the project is left alone.
    if (moves && apply.mgr.IsPrjOpen()) {
        // The open project belongs to the old workspace: it is saved or dropped as the user
        // says, and closed, before the workspace changes under it.
        if (apply.saveModified && !apply.saveModified()) return optionsCancelled;
        // A working copy that cannot be deleted goes at the next start; the project is closed.
        apply.mgr.ClosePrj();
    }
    // The manager receives the folder as given, not the slash-terminated form.
    const PrjErr err = apply.mgr.SetWorkspace(folder);
    if (err != prjErrOk) {
        message = prjErrMessage(err, folder).Str();
        return optionsRefused;
    }
    // The location stored is the one read back from the manager. When storing fails, the workspace
    // has already changed, but the result is still optionsRefused.
    if (apply.storeLocation && !apply.storeLocation(apply.mgr.GetWorkspace().Str())) {
        message = u"The workspace location could not be stored in the settings file.";
        return optionsRefused;
    }
    return optionsApplied;
}
