// CRegistry and CRegEntry: the settings that the Windows programs kept under a registry key,
// here kept in a wxFileConfig file per program:
//   desktop   $XDG_CONFIG_HOME/ravlet/ravlet.conf     (XDG_CONFIG_HOME defaults to ~/.config)
//   handheld  $XDG_CONFIG_HOME/ravlet/handheld.conf
// A key path such as "Software\Brenwick Applications\Ravlet\OptionsSetting" becomes the config
// group "/Software/Brenwick Applications/Ravlet/OptionsSetting". Key parts and value names
// compare without case (A-Z as a-z) and keep the spelling found in the file. Every value is
// stored as text; a number is written as its decimal text. Values have no length limit.
// Every write is saved to the file at once (a temporary file, synced and renamed into place). All CRegistry objects of a process share one wxFileConfig per file, so a write through
// one is seen by every other at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/vusys/vuWString.h"

class wxFileConfig;
class CRegistry;

// The settings file that stands for the registry of each program.
enum class RegRoot_E { Desktop, Handheld };

// The full path of a program's settings file; empty when neither XDG_CONFIG_HOME nor HOME is
// set.
vuWString_C RegSettingsFilePath(RegRoot_E root);
// The process's one wxFileConfig for that file, made on first use (and made again when the
// path changes, as tests do). Other settings of the programs (window positions, pane layout)
// go through this object too, so that no two objects overwrite each other's writes; they save
// with RegSaveSettingsFile (the object's own Flush writes nothing). Null when there is no path.
wxFileConfig* RegSettingsFile(RegRoot_E root);
// Writes the whole settings file (missing folders are made). False with error set when it
// could not be written.
bool RegSaveSettingsFile(RegRoot_E root, std::u16string& error);
// Drops both programs' objects, as at the start of the process: the next use reads the file
// again. Every write was saved when it was made, so nothing is lost.
void RegResetSettingsFiles();

class CRegEntry {
public:
    // Registry value types the entry keeps.
    enum type_E { typeNone = 0, typeText = 1, typeNumber = 4 };

    CRegEntry(CRegistry* owner, std::u16string_view name);
    virtual ~CRegEntry() = default;

    const vuWString_C& GetName() const { return name_; }
    int GetType() const { return type_; }
    bool HasValue() const { return hasValue_; }

    // The value as text (a number as its decimal text, no value as ""). With the registry's
    // mode 4 all values are read again first.
    const vuWString_C& GetString();
    // Stores the text and writes it unless the registry is loading. False when it could not be
    // written (no key open, a name the file cannot hold: empty, with "/", CR, LF or NUL, or
    // ending in a space, tab, VT or FF; a text with NUL, the file not written); the entry then
    // still holds the value, and the file keeps the old one, also at the next save of another
    // value. CR and LF in a text are stored and read back as they were.
    bool SetString(std::u16string_view text);
    // The value as a whole number from lo to hi (both within 62 bits either side of 0): a number
    // value, or a text of decimal digits with an optional sign ("+" or "-") before them and
    // optional blanks (space, tab) around them. def when there is no value, when the text is
    // anything else (empty, hexadecimal, other characters after the digits) or when the number
    // lies outside lo to hi: a setting mistyped by hand reads as the default, never as 0.
    int64_t GetNumber(int64_t def, int64_t lo = 0, int64_t hi = UINT32_MAX) const;
    // GetNumber(0): a 32-bit number, 0 without one.
    uint32_t GetNumber() const { return static_cast<uint32_t>(GetNumber(0)); }
    bool SetNumber(uint32_t value);

private:
    friend class CRegistry;
    void loaded(std::u16string_view text);  // a value read from the file: always text

    CRegistry* owner_;           // the registry whose key holds the value
    vuWString_C name_;           // as first asked for
    int type_ = typeNone;        // type_E
    bool hasValue_ = false;      // set once a value was loaded or stored
    uint32_t number_ = 0;        // typeNumber
    vuWString_C text_;           // typeText, and the text of a number
};

class CRegistry {
public:
    enum modeFlags_E {
        modeCreate = 1,     // create the key when it is missing (the desktop writes with it)
        modePerAccess = 2,  // open the key for each access: the shared file makes this moot
        modeReread = 4,     // read all values again before each text read
        modeLoading = 8,    // set while values are read; writes are not sent to the file
    };

    explicit CRegistry(int modeFlags = 0) : mode_(modeFlags) {}
    virtual ~CRegistry() = default;
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Opens the key subKey (parts separated by "\" or "/") in the settings file of root.
    // Without reopen, a different key than before drops every entry, and all values are read.
    // False when the key is missing and modeCreate is not set, when a part is "." or "..",
    // when a part holds CR, LF or NUL (the file cannot hold them), or when there is no
    // settings file.
    bool Open(std::u16string_view subKey, RegRoot_E root = RegRoot_E::Desktop, bool reopen = false);
    void Close() { isOpen_ = false; }
    bool IsOpen() const { return isOpen_; }
    // The entry of that value name (compared without case, newest entry first); a missing
    // entry is made, without a value.
    CRegEntry& operator[](std::u16string_view name);
    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    // Reads every value of the key into its entry. False when the key is not open.
    bool Refresh();
    // Why the last Open, Refresh or write failed; empty after a success (vuError.h).
    const std::u16string& GetLastError() const { return lastError_; }

private:
    friend class CRegEntry;
    bool writeValue(const CRegEntry& entry);
    bool fail(std::u16string_view why);  // keeps why as the last failure's text; false
    bool isLoading() const { return (mode_ & modeLoading) != 0; }

    int mode_;                                        // modeFlags_E bits
    bool isOpen_ = false;
    RegRoot_E root_ = RegRoot_E::Desktop;
    vuWString_C subKey_;                              // as given to Open
    // The config group exactly as wx holds it (spelled as in the file): a name read by its
    // lenient reader may hold values that are no Unicode character, which no conversion to
    // UTF-16 and back keeps.
    std::wstring group_;
    std::vector<std::unique_ptr<CRegEntry>> entries_; // in the order they were made
    std::u16string lastError_;                        // the last failure's text; empty after a success
};
