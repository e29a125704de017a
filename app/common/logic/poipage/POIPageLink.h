// The links of a POI page, and the one router that decides what a clicked link may do.
//
// The program's own links name a record by object type and id:
//   editpoiname://9/{POI id}      edit the POI's name          (the shown POI only)
//   editfield://4/{field id}      edit the shown POI's value   (a field of its type chain)
//   addnote://9/{POI id}          add to the POI's note        (the shown POI; any live POI on
//                                                               the notes summary)
//   tel://{number}                dial (percent-encoded; digits, blanks and + * # ( ) - . / only,
//                                 at most telNumberMaxChars of them)
//   poifile:///{path}             an attached file or a picture, the path percent-encoded as in
//                                 a file URL (the web engine drops a click on a file:// link of
//                                 a page it was handed as text, so pages never write one)
// They never reach the web engine. A record link is checked before use: the record must be
// live, of the named type, and belong to the page as above; anything else is refused.
//
// Other links: http, https, ftp and mailto are opened; a file:// link only when the file lies
// inside one of the allowed folders (the project's attachment folders, the program's Res
// folder), checked on the path as written: no "." or ".." parts, and no part below the folder
// that is a symbolic link, and no control character or bidi control in the path (a name that
// shows as another kind of file). A URL holding a control character is refused whatever its
// scheme, and schemes compare without case. Everything else is refused and dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/projectdb/kwnRecords.h"

struct kwnDB_S;

// The longest number a telephone link may dial.
inline constexpr size_t telNumberMaxChars = 64;

enum poiLinkScheme_E : uint8_t { poiLinkEditPoiName, poiLinkEditField, poiLinkAddNote };

// "editfield://4/17" and the like.
std::u16string POIRecordLink(poiLinkScheme_E scheme, const kwnRec_S* rec);
// "tel://" + the number percent-encoded.
std::u16string POITelLink(std::u16string_view number);
// "poifile://" + the absolute path percent-encoded: the link to a file on a page.
std::u16string POIFileLink(std::u16string_view path);
// The scheme of a URL in lower case; empty when it has none.
std::u16string POILinkScheme(std::u16string_view url);

// What a page link stands for, and what the router checks it against.
struct POIPageContext_S {
    kwnDB_S* db = nullptr;        // the open project's database; none: no record link is live
    int32_t poiId = 0;            // the shown POI; 0 on the notes summary
    bool notesSummary = false;    // addnote may name any live POI
    std::vector<std::u16string> fileFolders;  // allowed folders of file links, each ending "/"
};

// Told what a checked link asks for.
class POILinkHandler_V {
public:
    virtual ~POILinkHandler_V() = default;
    virtual void EditPoiName(kwnPoiRec_S* /*poi*/) {}
    virtual void EditField(kwnPoiRec_S* /*poi*/, kwnFieldDefRec_S* /*field*/) {}
    virtual void AddNote(kwnPoiRec_S* /*poi*/) {}
    virtual void Dial(std::u16string_view /*number*/) {}
    // An http, https, ftp or mailto link. True: the view goes there itself.
    virtual bool OpenWeb(std::u16string_view url) = 0;
    // A file link inside an allowed folder, with its path. True: the view goes there itself.
    virtual bool OpenFile(std::u16string_view path, std::u16string_view url) = 0;
    // A link refused (unknown scheme, stale or foreign record, file outside the folders).
    virtual void Refused(std::u16string_view /*url*/) {}
};

class POILinkRouter_C {
public:
    explicit POILinkRouter_C(POILinkHandler_V& handler) : handler_(handler) {}
    void SetContext(POIPageContext_S context) { context_ = std::move(context); }

    // Checks the link and tells the handler. True only when the view may follow the link
    // itself; false means the view must stop it (handled here, or refused). When it may, and
    // follow is given, follow receives the URL to go to: the file URL of a "poifile:" link, the
    // link itself otherwise.
    bool Route(std::u16string_view url, std::u16string* follow = nullptr);

private:
    bool routeRecordLink(poiLinkScheme_E scheme, std::u16string_view rest, std::u16string_view url);
    bool routeFile(std::u16string_view url, std::u16string* follow);
    bool refuse(std::u16string_view url);

    POILinkHandler_V& handler_;
    POIPageContext_S context_;
};

// The path a file link (file: or poifile:) names, checked as above against folders; empty when
// refused.
std::u16string POIFileLinkPath(std::u16string_view url, const std::vector<std::u16string>& folders);
