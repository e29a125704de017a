/*
 * Checks archive entry names before anything is extracted. CheckZipEntryName first screens the
 * stored bytes for NUL and malformed UTF-8, then converts them and passes them to
 * CheckArchiveEntryName. That function scans each character, turns backslashes into slashes, and
 * then judges each "/"-separated part. The out parameter is written only when every test passes,
 * so a refused name leaves it untouched and puts the reason in why. PrintableEntryName is
 * separate: it only prepares a raw name for messages.
 */
#include "base/archive/ArchiveEntryName.h"

#include <algorithm>

#include "base/vusys/vuText.h"
#include "base/vusys/vuWString.h"

namespace {

bool isControl(char16_t c) { return c < 0x20 || c == 0x7F; }
bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// Longest file or folder name, in UTF-8 bytes, that Linux (and Windows) can create.
constexpr size_t maxPartBytes = 255;

// UTF-8 length of checked UTF-16 text (surrogates come in pairs here: two units, four bytes).
size_t utf8Bytes(std::u16string_view text) {
    size_t bytes = 0;
    // Each surrogate unit adds 2, so a pair adds 4, the UTF-8 size of a character above U+FFFF;
    // u"é" counts 2 and u"€" counts 3.
    for (char16_t c : text) bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : (isHighSurrogate(c) || isLowSurrogate(c)) ? 2 : 3;
    return bytes;
}

bool isAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

bool CheckArchiveEntryName(std::u16string_view raw, ArchiveEntryName_S& out, std::u16string& why) {
    if (raw.empty()) {
        why = u"empty name";
        return false;
    }
    // The name is copied because backslashes are rewritten in place below.
    std::u16string name(raw);
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t& c = name[i];
        if (isControl(c)) {
            why = c == 0 ? u"holds a NUL character" : u"holds a control character";
            return false;
        }
        // A valid pair is stepped over as a whole, so its low unit is never judged alone as
        // unpaired.
        if (isHighSurrogate(c) && i + 1 < name.size() && isLowSurrogate(name[i + 1])) {
            ++i;
            continue;
        }
        if (isHighSurrogate(c) || isLowSurrogate(c)) {
            why = u"holds an unpaired surrogate";
            return false;
        }
        // The rewrite happens before the later checks, so "\\x" is caught as absolute and
        // "a\\..\\b" as climbing.
        if (c == u'\\') c = u'/';
    }
    if (name.front() == u'/') {
        why = u"absolute path";
        return false;
    }
    // Only the first two characters count here, so "C:x" and "C:\\x" are refused while "ab:c"
    // passes this test.
    if (name.size() >= 2 && isAsciiLetter(name[0]) && name[1] == u':') {
        why = u"drive prefix";
        return false;
    }
    // Only one final separator is removed; "a//" leaves "a/", whose empty last part the loop
    // refuses.
    const bool isFolder = name.back() == u'/';
    if (isFolder) name.pop_back();

    size_t start = 0;
    while (true) {
        // find gives npos on the last part, which min turns into the string's end; "a/bc" yields
        // the parts [0,1) and [2,4).
        const size_t end = std::min(name.find(u'/', start), name.size());
        const std::u16string_view part(name.data() + start, end - start);
        if (part.empty()) {
            why = u"empty folder name in the path";
            return false;
        }
        if (part == u"..") {
            why = u"climbs out of the folder";
            return false;
        }
        if (part == u".") {
            why = u"holds a \".\" part";
            return false;
        }
        if (utf8Bytes(part) > maxPartBytes) {
            why = u"a name longer than 255 bytes";
            return false;
        }
        if (end == name.size()) break;
        start = end + 1;
    }
    out.path = std::move(name);
    out.isFolder = isFolder;
    return true;
}

bool CheckZipEntryName(std::string_view rawBytes, ArchiveEntryName_S& out, std::u16string& why) {
    // The view carries the stored length, so an embedded NUL is found here instead of silently
    // ending the name.
    if (rawBytes.find('\0') != std::string_view::npos) {
        why = u"holds a NUL character";
        return false;
    }
    if (!vuIsValidUtf8(rawBytes)) {
        why = u"not valid UTF-8";
        return false;
    }
    return CheckArchiveEntryName(vuUtf8ToUtf16(rawBytes), out, why);
}

std::u16string PrintableEntryName(std::u16string_view raw) {
    constexpr size_t maxShown = 200;
    std::u16string shown;
    // At most 200 source units are shown; each control unit among them grows to four characters
    // such as "\x01".
    for (char16_t c : raw.substr(0, maxShown)) {
        if (isControl(c))
            shown += vuFormat(u"\\x%02X", static_cast<unsigned>(c));
        else
            shown += c;
    }
    if (raw.size() > maxShown) shown += u"...";
    return shown;
}
