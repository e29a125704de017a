// The folder picker's history list and the Options dialog's rules, without windows.
//
// The history is kept in the settings file under the section "FolderHistory": values
// "Folder0000", "Folder0001", ... (most recent first) hold folders, and "Folder" the text of the
// last accepted choice.
//
// Rules of the list:
//   1. Read: entries from index 0 up until the first missing or empty value, at most the
//      maximum read; with the existence check on, folders that no longer exist are skipped
//      (they still count towards the maximum). The last-entry value selects the equal item
//      (compared without case), or becomes the edit text when none is equal.
//   2. Push: the trimmed text goes to the top; an equal item (without case) further down is
//      dropped; items beyond the maximum fall off the bottom; the top item is selected. An
//      empty text adds nothing.
//   3. Write: the edit text is pushed; the items are written as Folder0000...; stale values
//      after them are deleted up to the first missing one (never beyond Folder0999); the edit
//      text is written as the last entry.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class PrjWorkspaceMgr_C;

// Where the history lives: values of one section. The program's store is the settings file.
class historyStore_V {
public:
    virtual ~historyStore_V() = default;
    // Empty when missing.
    virtual std::u16string Read(std::u16string_view name) = 0;
    virtual bool Write(std::u16string_view name, std::u16string_view text) = 0;
    virtual void Remove(std::u16string_view name) = 0;
};

// The settings file's section "Software\Brenwick Applications\Ravlet\<section>".
class settingsHistoryStore_C : public historyStore_V {
public:
    explicit settingsHistoryStore_C(std::u16string_view section) : section_(section) {}
    std::u16string Read(std::u16string_view name) override;
    bool Write(std::u16string_view name, std::u16string_view text) override;
    void Remove(std::u16string_view name) override;

private:
    std::u16string section_;
};

// A store in memory, for tests and for runs without a settings file.
class memoryHistoryStore_C : public historyStore_V {
public:
    std::u16string Read(std::u16string_view name) override;
    bool Write(std::u16string_view name, std::u16string_view text) override;
    void Remove(std::u16string_view name) override;
    std::map<std::u16string, std::u16string> values;
};

class folderHistory_C {
public:
    static constexpr const char16_t* section = u"FolderHistory";
    static constexpr const char16_t* prefix = u"Folder";
    static constexpr int pickerMaxItems = 50;

    // exists: the existence check (none: every entry is kept).
    explicit folderHistory_C(historyStore_V& store, std::function<bool(std::u16string_view)> exists = {})
        : store_(store), exists_(std::move(exists)) {}

    void SetMaxItems(int count);
    // Rule 1: returns the last-entry value.
    std::u16string Read();
    // Rule 2: the index of the item, or -1.
    int Push(std::u16string_view text);
    // Rule 3.
    void Write();

    const std::vector<std::u16string>& Items() const { return items_; }
    int Selection() const { return selection_; }
    void Select(int index) { selection_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1; }
    // The combo box's edit text.
    const std::u16string& Text() const { return text_; }
    void SetText(std::u16string_view text) { text_ = std::u16string(text); }

    // "Folder" + index as four digits.
    static std::u16string EntryName(int index);

private:
    int find(std::u16string_view text, int from) const;

    historyStore_V& store_;
    std::function<bool(std::u16string_view)> exists_;
    int maxItems_ = 100;
    std::vector<std::u16string> items_;
    int selection_ = -1;
    std::u16string text_;
};

// "The folder '%s' isn't accessible." when the picker's text names no folder; empty when it does.
std::u16string CheckPickerFolder(std::u16string_view text);

// The Options dialog's OK. A text that names no folder is refused with the dialog's message, as
// is a folder the workspace manager cannot take (its error text). A change of workspace with a
// project open first asks the save question (Cancel: nothing changes, the dialog stays open)
// and closes the project, so that it is never left open in a workspace it does not belong to.
struct optionsApply_S {
    PrjWorkspaceMgr_C& mgr;
    std::function<bool()> saveModified;                      // the save question; false: cancelled
    std::function<bool(std::u16string_view)> storeLocation;  // writes "Workspace_Location"
};
enum optionsResult_E { optionsApplied, optionsCancelled, optionsRefused };
optionsResult_E ApplyWorkspaceFolder(optionsApply_S& apply, std::u16string_view folder, std::u16string& message);
// The folder with its trailing "/", the form the workspace manager keeps.
std::u16string WorkspaceFolderText(std::u16string_view folder);
