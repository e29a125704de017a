// POIHtmlBuilder_C: the HTML page of one POI (or of every note of the project), as one UTF-16
// string. Both programs show it: the desktop in its POI Information pane and tip, the handheld
// in its page dialog. The handheld's page is a variant of the same page (POIPageVariant_E).
//
// Page format (mode 0, details):
//   <html> <head> title "POI Info", style sheet file://{program}/POI_Info.css </head>
//   <body> header: the POI's name (class POIHdr)
//     <table width=100% border=0 cellspacing=6 cellpadding=0>
//       position row        only when the POI's map is calibrated: latitude and longitude
//       type row            the type's icon (Res/Generic_Type.png when it has none, or its file
//                           is not a picture of at most iconPictureMaxSide a side) and name
//       field rows          the fields of the root type first, the POI's own type last; each
//                           type's fields in their chain order; a field without a value (or
//                           with an empty one) writes nothing
//       note rows           the values of Text fields named "_Note", after every other row
//     </table>
//   </body></html>
// Without a POI the page is the head alone. Modes 1 (every note of the project), 2 (details
// with "[edit]" links) and 3 (a form) serve the handheld.
//
// Safe forms, the same in every mode and variant:
//   1. Every inserted name, value, caption, icon and file name is HTML-escaped (POIPageText.h),
//      in text and in attribute values.
//   2. Pictures are named by file URLs built from their real paths, links to files by the
//      program's own "poifile:" URLs (POIPageLink.h). A picture over pagePictureMaxPixels is
//      not shown: its name links to it. File names show their bidi and control characters as
//      "[U+XXXX]" (vuVisibleControls), so a name reads in the order it is stored.
//   3. The program's own links name a record by object type and id (POIPageLink.h); the link
//      router checks the record before anything is done with it.
//
// Differences of the handheld variant: a Telephone value is a "tel://" link; the position row
// puts longitude under latitude.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/common/logic/poipage/POIPageEnv.h"
#include "app/common/logic/poipage/POIPageLink.h"
#include "base/projectdb/kwnRecords.h"

enum class POIPageVariant_E : uint8_t { Desktop, Handheld };

class POIHtmlBuilder_C {
public:
    enum mode_E : int { modeDetails = 0, modeNotes = 1, modeEdit = 2, modeForm = 3 };

    // poi may be none (the notes summary has none; a details page without a POI is its head).
    POIHtmlBuilder_C(POIPageEnv_V& env, kwnPoiRec_S* poi, POIPageVariant_E variant = POIPageVariant_E::Desktop);

    // Replaces page with the whole page in mode 0 (the desktop's page).
    void Build(std::u16string& page) { Build(page, modeDetails); }
    // Replaces page with the whole page in the given mode.
    void Build(std::u16string& page, int mode);

    // {program}Res/{name}.
    std::u16string ResPath(std::u16string_view name) const;

    // True when the name ends in ".mp3", ".wav" or ".wma", exactly in that case.
    static bool IsAudioFile(std::u16string_view name);
    // Appends text escaped, its lines (split at "\n", empty lines dropped) joined with "<br />";
    // with two lines or more a "<br />" goes first unless note is set. A single line is
    // appended as it stands, a trailing "\n" included.
    static void TextToHtml(std::u16string_view text, bool note, std::u16string& page);

private:
    void writeHead(std::u16string& page) const;
    void writeBody(std::u16string& page);
    void writePositionRows(std::u16string& page);
    void writeTypeRow(std::u16string& page, kwnTypeRec_S* type);
    void writeTypeFields(std::u16string& page, kwnTypeRec_S* type);
    void writeFieldRow(std::u16string& page, kwnFieldDefRec_S* field, kwnValueRec_S* value);
    void writeEmptyFieldRow(std::u16string& page, kwnFieldDefRec_S* field);
    void writeUrlValue(std::u16string& row, std::u16string_view value);
    void writeRatingPicture(std::u16string& row, std::u16string_view pictureName);
    void writeNotesTable(std::u16string& page);
    void writeNoteRow(std::u16string& page, kwnPoiRec_S* poi, std::u16string_view text);
    void writeForm(std::u16string& page);
    void writeEditLink(std::u16string& out, poiLinkScheme_E scheme, const kwnRec_S* rec) const;
    void writePicture(std::u16string& out, std::u16string_view path, std::optional<std::u16string_view> alt,
                      std::u16string_view pictureClass) const;

    POIPageEnv_V& env_;
    kwnPoiRec_S* poi_;           // the POI whose page is written; none for the notes summary
    POIPageVariant_E variant_;
    int mode_ = modeDetails;     // mode_E, set by Build
    std::u16string programFolder_;  // ends with "/"; read once per Build
    std::u16string noteRows_;    // note rows of the details, written after every other row
    std::unordered_map<int32_t, kwnValueRec_S*> values_;  // the POI's first value per field id
};
