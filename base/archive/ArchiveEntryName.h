// The one check of entry names read from (or written to) project archives.
//
// Archives come from outside and are hostile until checked. A name is accepted only when,
// with "\" read as "/" (archives made on Windows separate folders with it), it is a plain
// relative path that stays inside the folder it is extracted to:
//
//   refused                                      example        why
//   empty name                                   ""             names nothing
//   a control character (0x00-0x1F, 0x7F)        "a\x01b"       NUL cuts names short, others
//                                                               fool terminals and Windows
//   leading separator                            "/abs", "\x"   absolute path
//   drive prefix: letter A-Z/a-z then ":"        "C:x", "C:\x"  names another volume on Windows
//   a "." or ".." part                           "../x", "./a"  climbs out or is ambiguous
//   an empty part                                "a//b"         not a name any writer produces
//   a part over 255 UTF-8 bytes                                 no file can have that name
//   an unpaired UTF-16 surrogate                 "a\xD800"      becomes U+FFFD on disk: the name
//                                                               of another entry
//
// One final "/" marks a folder entry ("icon/"); it is removed from the checked name.
#pragma once

#include <string>
#include <string_view>

struct ArchiveEntryName_S {
    std::u16string path;    // "/" separators, no final "/", never empty once checked
    bool isFolder = false;  // the raw name ended with "/" (or "\")
};

// Checks a UTF-16 entry name. On success fills out and returns true; otherwise returns false
// and sets why to a short reason ("climbs out of the folder", ...) for the caller's message.
bool CheckArchiveEntryName(std::u16string_view raw, ArchiveEntryName_S& out, std::u16string& why);

// Checks a ZIP entry name as stored: its bytes (with their stored length, so an embedded NUL is
// seen) must be well-formed UTF-8 and then pass CheckArchiveEntryName.
bool CheckZipEntryName(std::string_view rawBytes, ArchiveEntryName_S& out, std::u16string& why);

// The name as it may appear in a message: control characters shown as "\xNN", at most 200
// characters (a hostile name can be 64 KiB long).
std::u16string PrintableEntryName(std::u16string_view raw);
