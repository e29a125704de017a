/*
 * Builds the program's own links and judges every link a page asks to follow. Record links take
 * the form "{scheme}://{objType}/{id}", and each scheme accepts one object type. Route refuses
 * control characters. Record links are checked against the live database and the context's shown
 * POI. Telephone numbers are decoded and limited to dial characters. Web schemes go to the
 * handler. File links must resolve to a plain file below one of the context's folders. Route
 * returns true only when the handler accepts a web or file link to follow. Each refusal reports
 * through refuse.
 */
#include "app/common/logic/poipage/POIPageLink.h"

#include <sys/stat.h>

#include <charconv>
#include <string>

#include "app/common/logic/poipage/POIPageText.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"

namespace {

struct schemeName_S {
    poiLinkScheme_E scheme;
    std::u16string_view name;
    uint8_t objType;  // the only object type its links may name
};

// POIRecordLink takes each scheme's name from here, and routeRecordLink takes the one object type
// it allows.
constexpr schemeName_S recordSchemes[] = {
    {poiLinkEditPoiName, u"editpoiname", kwnObjPOI},
    {poiLinkEditField, u"editfield", kwnObjValD},
    {poiLinkAddNote, u"addnote", kwnObjPOI},
};

// Lowers ASCII letters only, so schemes compare in lower case.
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

constexpr std::u16string_view ownFileScheme = u"poifile";

}  // namespace

std::u16string POILinkScheme(std::u16string_view url) {
    std::u16string scheme;
    for (char16_t c : url) {
        if (c == u':') return scheme;
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!letter && !(other && !scheme.empty())) return {};
        scheme += lower(c);
    }
    return {};
}

namespace {

// A decimal id 1 .. 2^31 - 1 filling the whole text.
bool parseId(std::u16string_view text, int32_t& id) {
    std::string digits;
    for (char16_t c : text) {
        // At most eleven digits are gathered. from_chars then reports any of them past the int32
        // range, such as "2147483648".
        if (c < u'0' || c > u'9' || digits.size() > 10) return false;
        digits += char(c);
    }
    // Empty text or a leading zero is refused, so "0" and "007" fail and each id has one spelling.
    if (digits.empty() || digits[0] == '0') return false;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    return ec == std::errc() && end == digits.data() + digits.size() && id > 0;
}

bool isDialChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u' ' || c == u'+' || c == u'*' || c == u'#' || c == u'(' || c == u')' ||
           c == u'-' || c == u'.' || c == u'/';
}

// True when every part of the path below folder exists, is no symbolic link, and the last is
// a regular file.
bool isPlainFileBelow(const std::u16string& folder, const std::u16string& path) {
    // The folder itself is not checked. Each prefix below it is checked with lstat, which does not
    // follow links. For folder "/d/" and path "/d/a/b.jpg", "/d/a" must be a real directory and
    // "/d/a/b.jpg" a regular file.
    size_t at = folder.size();
    while (true) {
        const size_t slash = path.find(u'/', at);
        const std::string part = vuUtf16ToUtf8(std::u16string_view(path).substr(0, slash));
        struct stat st {};
        if (::lstat(part.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
        if (slash == std::u16string::npos) return S_ISREG(st.st_mode);
        if (!S_ISDIR(st.st_mode)) return false;
        at = slash + 1;
    }
}

}  // namespace

std::u16string POIRecordLink(poiLinkScheme_E scheme, const kwnRec_S* rec) {
    std::u16string link;
    // An unknown scheme leaves the name empty. A null rec writes "0/0", which routeRecordLink
    // refuses.
    for (const schemeName_S& s : recordSchemes) {
        if (s.scheme == scheme) link = std::u16string(s.name);
    }
    const std::string tail = rec ? "://" + std::to_string(rec->objType) + "/" + std::to_string(rec->id) : "://0/0";
    link += vuUtf8ToUtf16(tail);
    return link;
}

std::u16string POITelLink(std::u16string_view number) {
    std::u16string link(u"tel://");
    AppendPercentEncoded(link, number);
    return link;
}

// The "poi" prefix turns the file URL into the program's own "poifile" scheme.
std::u16string POIFileLink(std::u16string_view path) { return std::u16string(u"poi") + FileUrl(path); }

std::u16string POIFileLinkPath(std::u16string_view url, const std::vector<std::u16string>& folders) {
    const std::u16string scheme = POILinkScheme(url);
    if (scheme != u"file" && scheme != ownFileScheme) return {};
    if (url.substr(scheme.size(), 3) != u"://") return {};
    // Only an empty host or "localhost" is accepted, and the query and fragment are cut off before
    // decoding.
    std::u16string_view rest = url.substr(scheme.size() + 3);
    const size_t pathStart = rest.find(u'/');
    if (pathStart == std::u16string_view::npos) return {};
    const std::u16string_view host = rest.substr(0, pathStart);
    if (!host.empty() && host != u"localhost") return {};
    rest = rest.substr(pathStart);
    rest = rest.substr(0, rest.find_first_of(u"?#"));
    std::u16string path;
    if (!PercentDecode(rest, path)) return {};
    for (char16_t c : path) {
        // Control and bidi characters are refused once decoded, so percent-encoding cannot slip
        // them in.
        if (vuIsControlChar(c) || vuIsBidiControl(c)) return {};
    }
    // No "." or ".." parts and no empty ones: the path is checked as written, never resolved.
    for (size_t at = 1; at <= path.size();) {
        size_t end = path.find(u'/', at);
        if (end == std::u16string::npos) end = path.size();
        const std::u16string_view part = std::u16string_view(path).substr(at, end - at);
        if (part.empty() || part == u"." || part == u"..") return {};
        at = end + 1;
    }
    // Each folder is copied so that a "/" can be added. The path must lie strictly below it, so
    // the folder itself never matches.
    for (std::u16string folder : folders) {
        if (folder.empty()) continue;
        if (folder.back() != u'/') folder += u'/';
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            isPlainFileBelow(folder, path)) {
            return path;
        }
    }
    return {};
}

// Record and tel links are acted on by the handler and return false. Only an accepted web or file
// link returns true, with follow set when given.
bool POILinkRouter_C::Route(std::u16string_view url, std::u16string* follow) {
    for (char16_t c : url) {
        if (vuIsControlChar(c)) return refuse(url);
    }
    const std::u16string scheme = POILinkScheme(url);
    for (const schemeName_S& s : recordSchemes) {
        if (scheme == s.name) return routeRecordLink(s.scheme, url.substr(scheme.size() + 1), url);
    }
    if (scheme == u"tel") {
        // "tel:" is four characters in any case, and the leading "//" and one trailing "/" are
        // optional.
        std::u16string_view rest = url.substr(4);
        if (rest.starts_with(u"//")) rest = rest.substr(2);
        if (!rest.empty() && rest.back() == u'/') rest.remove_suffix(1);
        std::u16string number;
        // A number that is empty, fails to decode or is over telNumberMaxChars is refused before
        // the dial-character check.
        if (!PercentDecode(rest, number) || number.empty() || number.size() > telNumberMaxChars) return refuse(url);
        for (char16_t c : number) {
            if (!isDialChar(c)) return refuse(url);
        }
        handler_.Dial(number);
        return false;
    }
    if (scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"mailto") {
        // When the handler declines, nothing is followed, but the link is not reported as refused.
        if (!handler_.OpenWeb(url)) return false;
        if (follow) *follow = url;
        return true;
    }
    if (scheme == u"file" || scheme == ownFileScheme) return routeFile(url, follow);
    return refuse(url);
}

bool POILinkRouter_C::routeRecordLink(poiLinkScheme_E scheme, std::u16string_view rest, std::u16string_view url) {
    // "//{type}/{id}", a final "/" allowed (engines add one).
    if (!rest.starts_with(u"//")) return refuse(url);
    // For example, "//{t}/{id}/" loses its final "/", and both numbers must then parse as ids.
    rest = rest.substr(2);
    if (!rest.empty() && rest.back() == u'/') rest.remove_suffix(1);
    const size_t slash = rest.find(u'/');
    int32_t objType = 0, id = 0;
    if (slash == std::u16string_view::npos || !parseId(rest.substr(0, slash), objType) ||
        !parseId(rest.substr(slash + 1), id)) {
        return refuse(url);
    }
    uint8_t expected = 0;
    for (const schemeName_S& s : recordSchemes) {
        if (s.scheme == scheme) expected = s.objType;
    }
    kwnDB_S* db = context_.db;
    // The type in the link must be the scheme's own type, and a project must be open.
    if (objType != expected || !db) return refuse(url);
    kwnRec_S* rec = kwnGetLiveObj(db, expected, id);
    // shown is null when no POI is shown or it is no longer live.
    auto* shown = context_.poiId ? kwnGetLive<kwnPoiRec_S>(db, kwnObjPOI, context_.poiId) : nullptr;
    if (!rec) return refuse(url);
    switch (scheme) {
        case poiLinkEditPoiName:
            if (!shown || rec != shown) return refuse(url);
            handler_.EditPoiName(shown);
            return false;
        case poiLinkAddNote:
            // On the notes summary any live POI may take a note. Elsewhere, only the shown one.
            if (rec != shown && !context_.notesSummary) return refuse(url);
            handler_.AddNote(static_cast<kwnPoiRec_S*>(rec));
            return false;
        case poiLinkEditField: {
            if (!shown) return refuse(url);
            auto* field = static_cast<kwnFieldDefRec_S*>(rec);
            kwnVisited_C seen;
            // The field must belong to the shown POI's type or one of its ancestors. kwnVisited_C
            // ends the walk if a type repeats.
            for (kwnTypeRec_S* t = kwnGetPoiType(shown); t && seen.Visit(t->id); t = kwnGetParentType(t)) {
                if (t->id == field->fParentID) {
                    handler_.EditField(shown, field);
                    return false;
                }
            }
            return refuse(url);
        }
    }
    return refuse(url);
}

bool POILinkRouter_C::routeFile(std::u16string_view url, std::u16string* follow) {
    const std::u16string path = POIFileLinkPath(url, context_.fileFolders);
    if (path.empty()) return refuse(url);
    // What is followed is the file URL of the checked path, not the link as written.
    const std::u16string fileUrl = FileUrl(path);
    if (!handler_.OpenFile(path, fileUrl)) return false;
    if (follow) *follow = fileUrl;
    return true;
}

bool POILinkRouter_C::refuse(std::u16string_view url) {
    // Reports the link and returns false, so callers can return refuse(url) directly.
    handler_.Refused(url);
    return false;
}
