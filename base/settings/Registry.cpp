#include "base/settings/Registry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "base/files/FolderUtil.h"
#include "base/settings/vuWxText.h"

namespace {

struct settingsFile_S {
    vuWString_C path;
    std::unique_ptr<wxFileConfig> config;
    std::set<wxString> shadowed;  // values given again after an unchangeable entry (valueKey)
};

settingsFile_S& settingsFile(RegRoot_E root) {
    static settingsFile_S files[2];
    return files[root == RegRoot_E::Desktop ? 0 : 1];
}

bool equalNoCase(std::u16string_view a, std::u16string_view b) { return vuWcsEqual(a, b, true); }

// The file's encoding: UTF-8, where every byte that is not part of a well-formed sequence (a
// hand edit in another encoding, a damaged file) is read as the stand-in U+100000 + byte and
// written back as that byte, so that a save keeps the bytes it did not understand. With strict
// UTF-8 one such byte made the whole file read as empty, and the next save wiped every
// setting in it; wx's own UTF-8 reader with stand-ins takes the old five- to seven-byte forms
// for characters, which its writer cannot give back (FE and six continuation bytes came back
// as FD and five, some as nothing, with the line end after them).
class settingsUtf8_C : public wxMBConv {
public:
    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen = wxNO_LEN) const override {
        if (srcLen == wxNO_LEN) srcLen = std::strlen(src) + 1;
        const auto* in = reinterpret_cast<const unsigned char*>(src);
        size_t count = 0;
        const auto put = [&](uint32_t c) {
            if (dst) {
                if (count >= dstLen) return false;
                dst[count] = static_cast<wchar_t>(c);
            }
            ++count;
            return true;
        };
        for (size_t i = 0; i < srcLen;) {
            const size_t length = sequenceLength(in + i, srcLen - i);
            uint32_t c = in[i];
            if (length > 1) c &= 0x3F >> (length - 1);
            for (size_t k = 1; k < length; ++k) c = (c << 6) | (in[i + k] & 0x3F);
            // A character that is itself a stand-in's code point would be written back as one
            // byte: it is read as the stand-ins of its own four bytes, which go back as they are.
            if (length == 0 || isStandIn(c)) {
                for (size_t k = 0; k < std::max<size_t>(length, 1); ++k)
                    if (!put(vuWxByteStandIn + in[i + k])) return wxCONV_FAILED;
                i += std::max<size_t>(length, 1);
            } else {
                if (!put(c)) return wxCONV_FAILED;
                i += length;
            }
        }
        return count;
    }

    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen = wxNO_LEN) const override {
        if (srcLen == wxNO_LEN) srcLen = std::wcslen(src) + 1;
        size_t count = 0;
        const auto put = [&](uint32_t byte) {
            if (dst) {
                if (count >= dstLen) return false;
                dst[count] = static_cast<char>(byte);
            }
            ++count;
            return true;
        };
        for (size_t i = 0; i < srcLen; ++i) {
            const uint32_t c = static_cast<uint32_t>(src[i]);
            bool ok = true;
            if (isStandIn(c)) {
                ok = put(c - vuWxByteStandIn);
            } else if (c < 0x80) {
                ok = put(c);
            } else if (c < 0x800) {
                ok = put(0xC0 | (c >> 6)) && put(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                if (c >= 0xD800 && c <= 0xDFFF) return wxCONV_FAILED;
                ok = put(0xE0 | (c >> 12)) && put(0x80 | ((c >> 6) & 0x3F)) && put(0x80 | (c & 0x3F));
            } else if (c <= 0x10FFFF) {
                ok = put(0xF0 | (c >> 18)) && put(0x80 | ((c >> 12) & 0x3F)) && put(0x80 | ((c >> 6) & 0x3F)) &&
                     put(0x80 | (c & 0x3F));
            } else {
                return wxCONV_FAILED;
            }
            if (!ok) return wxCONV_FAILED;
        }
        return count;
    }

    wxMBConv* Clone() const override { return new settingsUtf8_C; }

private:
    // The code points that stand for a byte 80..FF that is not text.
    static bool isStandIn(uint32_t c) { return c >= vuWxByteStandIn + 0x80 && c <= vuWxByteStandIn + 0xFF; }
    // The length of the well-formed UTF-8 sequence at in (RFC 3629: no overlong forms, no
    // surrogates, nothing beyond U+10FFFF); 0 when there is none.
    static size_t sequenceLength(const unsigned char* in, size_t available) {
        const unsigned char b = in[0];
        if (b < 0x80) return 1;
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            return 0;
        }
        if (available < length || in[1] < low || in[1] > high) return 0;
        for (size_t k = 2; k < length; ++k)
            if ((in[k] & 0xC0) != 0x80) return 0;
        return length;
    }
};

const wxMBConv& fileEncoding() {
    static const settingsUtf8_C conv;
    return conv;
}

// A name the file cannot hold: wxFileConfig writes a name on one line, and its conversion ends
// a text at NUL (with everything after it in the file).
bool breaksTheFile(std::u16string_view text) {
    return text.find_first_of(std::u16string_view(u"\0\r\n", 3)) != std::u16string_view::npos;
}

// Lines that wxFileConfig's reader cannot take (it asserts on them, and a GUI program shows an
// assertion as a dialog): a group header naming a group that already had a header (names
// compare without case, as the reader compares them), together with every line up to the next
// header, and an entry without a name ("=x"). While the file is read they are turned into
// comments that begin with unreadMark, so that they are not read and their bytes go back into
// the file at the next save. A line of the file that already begins with the mark gets a
// second one, so that removing one mark at the save always gives the line as it was.
constexpr std::string_view unreadMark = "#ravlet-unread:";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// The group a header line names, as the reader resolves it, in lower case; empty for the root.
// found is clear for a line that is no header. The reader splits the name at "/", drops empty
// parts, and takes ".." up a level; a part "." is dropped but, as wx's splitter leaves it in
// place, it starts the next part: "[./B]" names the group ".B", as "[.B]" does, and
// "[a/./b]" the group "a/.b". Two headers that name one group must be found so here, or the
// reader asserts on the second.
wxString headerGroup(std::string_view line, bool& found) {
    found = false;
    size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size() || line[i] != '[') return wxString();
    std::string name;
    for (++i; i < line.size() && line[i] != ']'; ++i) {
        if (line[i] == '\\' && ++i >= line.size()) break;
        name += line[i];
    }
    if (i >= line.size()) return wxString();  // no closing bracket: the reader skips the line
    found = true;
    const wxString text(name.data(), fileEncoding(), name.size());
    wxArrayString parts;
    wxString part;
    for (wxString::const_iterator it = text.begin();; ++it) {
        const bool atEnd = it == text.end();
        if (atEnd || *it == '/') {
            if (part == ".") {
                // kept: the characters after the "/" join it
            } else if (part == "..") {
                if (!parts.empty()) parts.RemoveAt(parts.size() - 1);
                part.clear();
            } else if (!part.empty()) {
                parts.Add(part.Lower());
                part.clear();
            }
            if (atEnd) break;
        } else {
            part += *it;
        }
    }
    return wxJoin(parts, '/', '\0');
}

// The name of an entry line as the reader takes it: the text from the first non-blank (after a
// "!", the mark of an unchangeable entry) up to the first "=" not escaped by a backslash,
// trimmed of blanks at its end, then each backslash removed with the character after it kept.
// False for a line that is no entry (a header, a comment, a line without "=").
bool entryLineName(std::string_view line, std::string& name, bool& unchangeable) {
    size_t i = 0;
    while (i < line.size() && (isBlank(line[i]) || line[i] == '\n')) ++i;
    if (i >= line.size() || line[i] == '[' || line[i] == ';' || line[i] == '#') return false;
    unchangeable = line[i] == '!';
    if (unchangeable) ++i;
    size_t end = i;
    while (end < line.size() && line[end] != '=') end += line[end] == '\\' && end + 1 < line.size() ? 2 : 1;
    if (end >= line.size()) return false;  // no "=": the reader skips the line
    std::string_view raw = line.substr(i, end - i);
    while (!raw.empty() && (isBlank(raw.back()) || raw.back() == '\n')) raw.remove_suffix(1);
    name.clear();
    for (size_t k = 0; k < raw.size(); ++k) {
        if (raw[k] == '\\' && ++k >= raw.size()) break;
        name += raw[k];
    }
    return true;
}

// The key of a value in a group for the set of shadowed values: "group/name" in lower case,
// the group without its leading "/".
wxString valueKey(const wxString& group, const wxString& name) {
    wxString key = group;
    while (key.StartsWith("/")) key.Remove(0, 1);
    return (key + "/" + name).Lower();
}

// Marks the lines the reader cannot take (see unreadMark above). Entries that the file gives
// again after an unchangeable one ("!Size=1" then "Size=2") are read by nobody: the reader
// keeps the first. They go into shadowed, since a write over such a value would not stick.
std::string markUnreadable(const std::string& bytes, std::set<wxString>& shadowed) {
    std::string out;
    out.reserve(bytes.size());
    std::set<wxString> headers;
    std::map<wxString, bool> entries;  // the section's names in lower case: first one unchangeable
    wxString section;
    bool repeatedSection = false;
    size_t start = 0;
    while (start < bytes.size()) {
        // Lines end at LF, CR LF or a lone CR, as the reader splits them.
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        else end += bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        const std::string_view line(bytes.data() + start, end - start);
        bool isHeader = false;
        const wxString group = headerGroup(line, isHeader);
        if (isHeader) {
            repeatedSection = !group.empty() && !headers.insert(group).second;
            section = group;
            entries.clear();
        }
        std::string name;
        bool unchangeable = false;
        const bool isEntry = !repeatedSection && entryLineName(line, name, unchangeable);
        if (repeatedSection || (isEntry && name.empty()) || line.substr(0, unreadMark.size()) == unreadMark)
            out += unreadMark;
        if (isEntry && !name.empty()) {
            const wxString lower = wxString(name.data(), fileEncoding(), name.size()).Lower();
            const auto [first, isNew] = entries.emplace(lower, unchangeable);
            if (!isNew && first->second) shadowed.insert(valueKey(section, lower));
        }
        out += line;
        start = end;
    }
    return out;
}

std::string unmarkUnreadable(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        std::string_view line(bytes.data() + start, end - start);
        if (line.substr(0, unreadMark.size()) == unreadMark) line.remove_prefix(unreadMark.size());
        out += line;
        start = end;
    }
    return out;
}

// Puts the config at a group for one operation and back where the other users left it.
class groupScope_C {
public:
    groupScope_C(wxFileConfig& config, const wxString& group) : config_(config), old_(config.GetPath()) {
        config_.SetPath(group);
    }
    ~groupScope_C() { config_.SetPath(old_); }
    groupScope_C(const groupScope_C&) = delete;
    groupScope_C& operator=(const groupScope_C&) = delete;

private:
    wxFileConfig& config_;
    wxString old_;
};

// The name of a sub-group (or, with entries, a value) of the current group that equals name
// without case; name itself when there is none.
wxString spellingInFile(wxFileConfig& config, const wxString& name, bool entries) {
    const std::u16string wanted = vuFromWxString(name);
    wxString found;
    long index = 0;
    bool more = entries ? config.GetFirstEntry(found, index) : config.GetFirstGroup(found, index);
    while (more) {
        if (equalNoCase(vuFromWxString(found), wanted)) return found;
        more = entries ? config.GetNextEntry(found, index) : config.GetNextGroup(found, index);
    }
    return name;
}

constexpr char16_t noSettingsFileText[] =
    u"Settings: there is no settings file (neither XDG_CONFIG_HOME nor HOME names a folder).";

}  // namespace

vuWString_C RegSettingsFilePath(RegRoot_E root) {
    std::u16string home;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        home = vuUtf8ToUtf16(xdg);
    } else {
        const char* user = std::getenv("HOME");
        if (!user || user[0] != '/') return vuWString_C();
        home = vuUtf8ToUtf16(user) + u"/.config";
    }
    return vuWString_C(JoinPath(JoinPath(home, u"ravlet", false).Str(),
                                root == RegRoot_E::Desktop ? u"ravlet.conf" : u"handheld.conf", false));
}

wxFileConfig* RegSettingsFile(RegRoot_E root) {
    settingsFile_S& file = settingsFile(root);
    const vuWString_C path = RegSettingsFilePath(root);
    if (path.IsEmpty()) return nullptr;
    if (!file.config || !(file.path == path)) {
        // Read through a stream: a wxFileConfig that owns its file wants a wxApp to find the
        // user's folders, and its own save does not sync the disk. RegSaveSettingsFile writes.
        std::string bytes;
        std::ifstream in(vuNativePath(path.Str()), std::ios::binary);
        if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        file.shadowed.clear();
        bytes = markUnreadable(bytes, file.shadowed);
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxLogNull quiet;
        file.config = std::make_unique<wxFileConfig>(stream, fileEncoding());
        // A value such as "$HOME/x" is a text, not a request to expand the environment.
        file.config->SetExpandEnvVars(false);
        file.path = path;
    }
    return file.config.get();
}

void RegResetSettingsFiles() {
    for (const RegRoot_E root : {RegRoot_E::Desktop, RegRoot_E::Handheld}) settingsFile(root) = settingsFile_S();
}

bool RegSaveSettingsFile(RegRoot_E root, std::u16string& error) {
    wxFileConfig* config = RegSettingsFile(root);
    if (!config) {
        error = noSettingsFileText;
        return false;
    }
    wxMemoryOutputStream stream;
    {
        wxLogNull quiet;
        if (!config->Save(stream, fileEncoding())) {
            error = vuFormat(u"Settings: the values for \"%s\" could not be put into text.", settingsFile(root).path);
            return false;
        }
    }
    std::string bytes(stream.GetLength(), '\0');
    if (!bytes.empty()) stream.CopyTo(bytes.data(), bytes.size());
    return WriteFileAtomically(settingsFile(root).path.Str(), unmarkUnreadable(bytes), error);
}

CRegEntry::CRegEntry(CRegistry* owner, std::u16string_view name) : owner_(owner), name_(name) {}

void CRegEntry::loaded(std::u16string_view text) {
    text_ = text;
    type_ = typeText;
    hasValue_ = true;
}

const vuWString_C& CRegEntry::GetString() {
    if (owner_ && (owner_->mode_ & CRegistry::modeReread) && !owner_->isLoading()) owner_->Refresh();
    if (type_ == typeNumber) text_ = vuFormat(u"%lu", static_cast<unsigned long>(number_));
    return text_;
}

bool CRegEntry::SetString(std::u16string_view text) {
    text_ = text;
    type_ = typeText;
    hasValue_ = true;
    return !owner_ || owner_->writeValue(*this);
}

int64_t CRegEntry::GetNumber(int64_t def, int64_t lo, int64_t hi) const {
    const auto inRange = [&](int64_t v) { return v >= lo && v <= hi ? v : def; };
    if (!hasValue_) return def;
    if (type_ == typeNumber) return inRange(number_);
    if (type_ != typeText) return def;
    const std::u16string& text = text_.Str();
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    size_t at = 0, end = text.size();
    while (at < end && blank(text[at])) ++at;
    while (end > at && blank(text[end - 1])) --end;
    bool negative = false;
    if (at < end && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
    if (at == end) return def;
    // Past 2^62 the digits only say "too large": every range asked for lies within it.
    constexpr uint64_t cap = uint64_t(1) << 62;
    uint64_t magnitude = 0;
    for (; at < end; ++at) {
        const char16_t c = text[at];
        if (c < u'0' || c > u'9') return def;
        magnitude = magnitude > cap / 10 ? cap : std::min(cap, magnitude * 10 + static_cast<uint64_t>(c - u'0'));
    }
    const int64_t value = static_cast<int64_t>(magnitude);
    return inRange(negative ? -value : value);
}

bool CRegEntry::SetNumber(uint32_t value) {
    number_ = value;
    type_ = typeNumber;
    hasValue_ = true;
    text_ = vuFormat(u"%lu", static_cast<unsigned long>(value));
    return !owner_ || owner_->writeValue(*this);
}

bool CRegistry::Open(std::u16string_view subKey, RegRoot_E root, bool reopen) {
    lastError_.clear();
    if (!reopen || subKey_.IsEmpty()) {
        if (!subKey_.IsEmpty() && !equalNoCase(subKey_.Str(), subKey)) entries_.clear();
        subKey_ = subKey;
        root_ = root;
    }
    isOpen_ = false;
    wxFileConfig* config = RegSettingsFile(root_);
    if (!config) return fail(noSettingsFileText);

    // Each part of the key, spelled as the file already spells it.
    wxString group;
    bool exists = true;
    vuWString_C part;
    std::u16string_view rest = subKey_.Str();
    while (!rest.empty()) {
        const size_t cut = rest.find_first_of(u"\\/");
        const std::u16string_view name = rest.substr(0, cut);
        rest = cut == std::u16string_view::npos ? std::u16string_view() : rest.substr(cut + 1);
        if (name.empty()) continue;
        if (name == u"." || name == u"..") return fail(vuFormat(u"Settings: the key \"%s\" holds a part \"%s\".", subKey_, name));
        if (breaksTheFile(name))
            return fail(u"Settings: a key part holds a line break or NUL, which the settings file cannot hold.");
        wxString spelled = vuToWxString(name);
        if (exists) {
            groupScope_C at(*config, group.empty() ? wxString("/") : group);
            spelled = spellingInFile(*config, spelled, false);
            exists = config->HasGroup(spelled);
        }
        group += "/" + spelled;
    }
    if (group.empty()) group = "/";
    if (!exists) {
        if (!(mode_ & modeCreate)) return fail(vuFormat(u"Settings: there is no key \"%s\".", subKey_));
        groupScope_C make(*config, group);  // SetPath makes the missing groups
    }
    group_ = group.ToStdWstring();
    isOpen_ = true;
    return reopen ? true : Refresh();
}

CRegEntry& CRegistry::operator[](std::u16string_view name) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (equalNoCase((*it)->GetName().Str(), name)) return **it;
    entries_.push_back(std::make_unique<CRegEntry>(this, name));
    return *entries_.back();
}

bool CRegistry::Refresh() {
    lastError_.clear();
    if (!isOpen_) return fail(u"Settings: no key is open.");
    wxFileConfig* config = RegSettingsFile(root_);
    if (!config) return fail(noSettingsFileText);
    groupScope_C at(*config, wxString(group_));
    const int saved = mode_;
    mode_ |= modeLoading;
    wxString name;
    long index = 0;
    for (bool more = config->GetFirstEntry(name, index); more; more = config->GetNextEntry(name, index)) {
        wxString value;
        if (config->Read(name, &value)) (*this)[vuFromWxString(name)].loaded(vuFromWxString(value));
    }
    mode_ = saved;
    return true;
}

bool CRegistry::writeValue(const CRegEntry& entry) {
    if (isLoading()) return true;
    lastError_.clear();
    if (!isOpen_) return fail(u"Settings: no key is open.");
    const std::u16string& name = entry.GetName().Str();
    // wxFileConfig reads "/" as a group separator and cannot hold an empty name.
    if (name.empty() || name.find(u'/') != std::u16string::npos || breaksTheFile(name)) {
        return fail(vuFormat(
            u"Settings: the value name \"%s\" cannot be stored (empty, or holding \"/\", a line break or NUL).", name));
    }
    // The reader trims blanks at the end of a name, escaped or not: "Size\f" would come back
    // as "Size", another value.
    if (std::u16string_view(u" \t\v\f").find(name.back()) != std::u16string_view::npos) {
        return fail(vuFormat(
            u"Settings: the value name \"%s\" cannot be stored: it ends in a blank, which the settings file drops.", name));
    }
    // Line breaks in a value are written as escapes and read back; a NUL would end the file.
    if (entry.text_.Str().find(u'\0') != std::u16string::npos) {
        return fail(vuFormat(u"Settings: the value \"%s\" holds NUL, which the settings file cannot hold.", name));
    }
    wxFileConfig* config = RegSettingsFile(root_);
    if (!config) return fail(noSettingsFileText);
    bool written = false;
    {
        groupScope_C at(*config, wxString(group_));
        const wxString spelled = spellingInFile(*config, vuToWxString(name), true);
        const wxString value = vuToWxString(entry.text_.Str());
        wxLogNull quiet;
        if (settingsFile(root_).shadowed.count(valueKey(wxString(group_), spelled))) {
            // Written over the unchangeable entry, the value would lose to the later one at the
            // next read.
            return fail(vuFormat(
                u"Settings: the value \"%s\" could not be written: the file gives it more than once, first as unchangeable.",
                name));
        }
        if (config->Write(spelled, value)) {
            // The reader keeps an entry written "!Name=..." in the file unchanged, and a write
            // over it reports success all the same. Such an entry is taken out and written
            // again as an ordinary one, so that the value given is the one stored.
            wxString stored;
            written = (config->Read(spelled, &stored) && stored == value) ||
                      (config->DeleteEntry(spelled, false) && config->Write(spelled, value) &&
                       config->Read(spelled, &stored) && stored == value);
            if (!written)
                fail(vuFormat(u"Settings: the value \"%s\" could not be written; the file keeps it unchangeable.", name));
        } else {
            fail(vuFormat(u"Settings: the value \"%s\" could not be written.", name));
        }
    }
    if (written && RegSaveSettingsFile(root_, lastError_)) return true;
    // A write that failed on the way may have changed the shared object; it is read from the
    // file again, so that the next save (of another value) does not store it after all.
    settingsFile(root_) = settingsFile_S();
    return false;
}

bool CRegistry::fail(std::u16string_view why) {
    lastError_ = why;
    return false;
}
