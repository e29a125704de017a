/*
 * Builds the POI page as one UTF-16 string. Build records the mode and the program folder, then
 * writes the head and the body. The body is chosen by mode. Details and edit write the position,
 * type and field rows; notes write every note of the project; form writes fixed markup. Field rows
 * come from values_, the POI's first value per field, walked over the type chain root first. Note
 * rows are gathered in noteRows_ and added after every other row. Inserted text goes through
 * appendEscaped or AppendHtmlEscaped.
 */
#include "app/common/logic/poipage/POIHtmlBuilder.h"

#include <algorithm>
#include <vector>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/common/logic/poipage/POINoteField.h"
#include "app/common/logic/poipage/POIPageText.h"
#include "app/common/logic/poipage/POIPictureWidth.h"
#include "app/common/logic/poipage/Rating.h"
#include "base/geo/LatLongValue.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"

namespace {

// Each type, field and note row is one single-cell table row in class BodyText, opened by rowStart
// and closed by rowEnd.
constexpr std::u16string_view rowStart = u"<tr><td><SPAN class=BodyText>";
constexpr std::u16string_view rowEnd = u"</span></td></tr>";
constexpr std::u16string_view tableStart = u"<table width=100% border=0 cellspacing=6 cellpadding=0>\n";
// Pictures at least this wide show small, inside a link to the whole picture.
constexpr int smallPictureFromPx = 300;

// A null record string reads as empty, so a record with no name or value gives empty text.
std::u16string_view textOf(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// Only text is escaped. a and b go in verbatim, so they must be fixed markup.
void appendEscaped(std::u16string& out, std::u16string_view a, std::u16string_view text, std::u16string_view b) {
    out += a;
    AppendHtmlEscaped(out, text);
    out += b;
}

// The six ASCII whitespace characters. Anything else, a no-break space for one, is not trimmed
// from a URL.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// Case-sensitive: "song.MP3" does not end in ".mp3".
bool endsWith(std::u16string_view text, std::u16string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}


// True when text begins with a scheme other than a web one: "scheme:" not followed by a port
// (digits up to "/", "?", "#" or the end).
bool hasOwnScheme(std::u16string_view text, const std::u16string& scheme) {
    // An empty scheme means the text had no "scheme:" prefix. Web schemes always take the normal
    // path. A non-empty scheme comes from POILinkScheme, which returns one only at a ":", so
    // skipping scheme.size()+1 stays inside text.
    if (scheme.empty() || scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"file") return false;
    const std::u16string_view rest = text.substr(scheme.size() + 1);
    // Examples: "localhost:8080/" leaves rest "8080/", with end 4 and all digits, so false and it
    // is treated as a host and port. "mailto:a@b" hits 'a', so true. "foo:" and "foo:/x" give end
    // 0, so true.
    const size_t end = std::min(rest.find_first_of(u"/?#"), rest.size());
    if (end == 0) return true;
    for (char16_t c : rest.substr(0, end)) {
        if (c < u'0' || c > u'9') return true;
    }
    return false;
}

}  // namespace

POIHtmlBuilder_C::POIHtmlBuilder_C(POIPageEnv_V& env, kwnPoiRec_S* poi, POIPageVariant_E variant)
    : env_(env), poi_(poi), variant_(variant) {}

// After Build, the folder read once and given its "/" is used. Before Build it is asked of env_.
std::u16string POIHtmlBuilder_C::ResPath(std::u16string_view name) const {
    return POIPageResPath(programFolder_.empty() ? env_.ProgramFolder() : programFolder_, name);
}

// Case-sensitive, so an upper-case extension is not treated as audio.
bool POIHtmlBuilder_C::IsAudioFile(std::u16string_view name) {
    return endsWith(name, u".mp3") || endsWith(name, u".wav") || endsWith(name, u".wma");
}

void POIHtmlBuilder_C::TextToHtml(std::u16string_view text, bool note, std::u16string& page) {
    std::vector<std::u16string_view> lines;
    // The loop runs while from <= size so that the piece after the last "\n" is taken. Empty
    // pieces are skipped. For example, "a\n\nb" gives the lines "a" and "b", and "" gives none.
    for (size_t from = 0; from <= text.size();) {
        size_t end = text.find(u'\n', from);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > from) lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    // With no line or one line, the whole text goes in escaped as stored. For example, "\nx\n" has
    // the one line "x" and is appended with both its "\n".
    if (lines.size() < 2) {
        AppendHtmlEscaped(page, text);
        return;
    }
    // For a field value, the leading break puts a value of several lines below its label. A note's
    // text follows its picture, or its own "<br />", without one.
    if (!note) page += u"<br />";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) page += u"<br />";
        AppendHtmlEscaped(page, lines[i]);
    }
}

void POIHtmlBuilder_C::Build(std::u16string& page, int mode) {
    // mode_ and programFolder_ must be set before writeHead, which builds the style sheet URL from
    // the folder.
    mode_ = mode;
    programFolder_ = env_.ProgramFolder();
    // The "/" lets "POI_Info.css" and ResPath names be joined straight on.
    if (!programFolder_.empty() && programFolder_.back() != u'/') programFolder_ += u'/';
    page.clear();
    page.reserve(4096);
    writeHead(page);
    writeBody(page);
    page += u"</html>\n";
}

void POIHtmlBuilder_C::writeHead(std::u16string& page) const {
    page += u"<html>\n<head>\n<title>POI Info</title>\n";
    // The page file is UTF-16; without its own charset the engine would read the (UTF-8) sheet
    // as UTF-16 too, and no rule of it would apply.
    appendEscaped(page, u"<link rel=\"stylesheet\" href=\"", FileUrl(programFolder_ + u"POI_Info.css"),
                  u"\" type=\"text/css\" charset=\"utf-8\">\n");
    page += u"</head>\n";
}

void POIHtmlBuilder_C::writeBody(std::u16string& page) {
    // Only the notes mode needs no POI. Any other mode without one writes no body, so the page is
    // the head and "</html>". A mode outside 0-3 with a POI writes an empty body.
    if (mode_ != modeNotes && !poi_) return;
    page += u"<body>\n";
    switch (mode_) {
        case modeDetails: appendEscaped(page, u"<span class=POIHdr>", textOf(poi_->fName), u"</span>\n"); break;
        case modeNotes: page += u"<span class=POIHdr> Notes </span>\n"; break;
        case modeEdit:
            // The edit link names the POI, for the router's editpoiname check.
            writeEditLink(page, poiLinkEditPoiName, poi_);
            appendEscaped(page, u"<span class=POIHdr>", textOf(poi_->fName), u"</span>\n");
            break;
        default: break;
    }
    if (mode_ == modeDetails || mode_ == modeEdit) {
        page += tableStart;
        writePositionRows(page);
        page += u"</table>";
    } else if (mode_ == modeNotes) {
        page += tableStart;
        writeNotesTable(page);
        page += u"</table>";
    } else if (mode_ == modeForm) {
        writeForm(page);
    }
    page += u"</body>\n";
}

void POIHtmlBuilder_C::writePositionRows(std::u16string& page) {
    const kwnMapRec_S* map = kwnGetPoiMap(poi_);
    // The position row is written only when the POI's map exists and fBeCal is 1. Both values get
    // a degree sign.
    if (map && map->fBeCal == 1) {
        const std::u16string lat =
            LatLongValue_C(poi_->fRealLati, LatLongValue_C::KindLatitude, u"%c").GetText().Str() + u"\u00B0";
        const std::u16string lon =
            LatLongValue_C(poi_->fRealLong, LatLongValue_C::KindLongitude, u"%c").GetText().Str() + u"\u00B0";
        const bool handheld = variant_ == POIPageVariant_E::Handheld;
        page += u"<tr><td>";
        appendEscaped(page,
                      handheld ? u"<span class=GoldLabel>Latitude:&nbsp;&nbsp;&nbsp;&nbsp;</span> <span class=ContentsColor>"
                               : u"<span class=GoldLabel>Latitude:&nbsp;&nbsp;</span> <span class=ContentsColor>",
                      lat, u"</span>");
        // The handheld breaks the line so longitude sits under latitude. The desktop keeps both on
        // one line, four spaces apart.
        page += handheld ? u"<br />" : u"&nbsp;&nbsp;&nbsp;&nbsp;";
        appendEscaped(page, u"<span class=GoldLabel>Longitude:&nbsp;&nbsp;</span> <span class=ContentsColor>", lon,
                      u"</span>");
        page += u"</td></tr>";
    }
    // Cleared at every Build, before the type check, so notes from an earlier page never reach
    // this one.
    noteRows_.clear();
    kwnTypeRec_S* type = kwnGetPoiType(poi_);
    // A POI whose type is gone has no type row and no fields to show.
    if (!type) return;
    // Rebuilt each Build. emplace keeps an existing key, so a field with several values keeps the
    // first in list order. Values of any other end type are ignored.
    values_.clear();
    kwnObjList_S values;
    kwnGetPoiValues(nullptr, poi_, &values);
    for (const kwnObjNode_S* n = values.head; n; n = n->next) {
        auto* v = static_cast<kwnValueRec_S*>(n->rec);
        if (v->fEndType == kwnObjValD) values_.emplace(v->fEndID, v);  // the first value per field
    }
    writeTypeRow(page, type);
    const std::vector<kwnTypeRec_S*> chain = kwnGetTypeChain(type);
    for (auto t = chain.rbegin(); t != chain.rend(); ++t) writeTypeFields(page, *t);  // the root first
    // Note rows gathered by writeFieldRow go in only after every type's fields.
    page += noteRows_;
}

void POIHtmlBuilder_C::writeTypeRow(std::u16string& page, kwnTypeRec_S* type) {
    page += rowStart;
    std::u16string picture = env_.IconPath(textOf(type->fIcon));
    // The fallback applies when the env knows no file for the icon name, or its picture is not
    // allowed. The alt text stays the stored icon name.
    if (picture.empty() || !env_.IconPictureAllowed(picture)) picture = ResPath(u"Generic_Type.png");
    if (mode_ == modeEdit && poi_) writeEditLink(page, poiLinkEditPoiName, poi_);
    writePicture(page, picture, textOf(type->fIcon), {});
    page += u"&nbsp;<span class=TypeName>";
    // With note false, a type name of several lines starts on a new line.
    TextToHtml(textOf(type->fName), false, page);
    page += u"</span>";
    page += rowEnd;
}

void POIHtmlBuilder_C::writeTypeFields(std::u16string& page, kwnTypeRec_S* type) {
    kwnObjList_S fields;
    kwnGetTypeFields(type, &fields);
    for (const kwnObjNode_S* n = fields.head; n; n = n->next) {
        auto* field = static_cast<kwnFieldDefRec_S*>(n->rec);
        const auto found = values_.find(field->id);
        kwnValueRec_S* value = found == values_.end() ? nullptr : found->second;
        // In edit mode a field with no value, or an empty one, gets a row with only its label and
        // an edit link. writeFieldRow then returns early on the empty value, so each field writes
        // at most one row.
        if (mode_ == modeEdit && (!value || textOf(value->fValue).empty())) writeEmptyFieldRow(page, field);
        if (value) writeFieldRow(page, field, value);
    }
}

void POIHtmlBuilder_C::writeFieldRow(std::u16string& page, kwnFieldDefRec_S* field, kwnValueRec_S* value) {
    // Each field row is built in row, not page, so a note row can go to noteRows_ at the end.
    const std::u16string_view v = textOf(value->fValue);
    if (v.empty()) return;
    std::u16string row(rowStart);
    std::u16string edit;
    if (mode_ == modeEdit) writeEditLink(edit, poiLinkEditField, field);
    std::u16string label;
    appendEscaped(label, u"<span class=GoldLabel>", textOf(field->fName), u"</span>&nbsp;&nbsp;");
    bool isNote = false;
    switch (field->fObjType) {
        case poiFieldTelephone:
            if (variant_ == POIPageVariant_E::Handheld) {
                row += edit;
                row += label;
                appendEscaped(row, u"<a href=\"", POITelLink(v), u"\">");
                appendEscaped(row, u" ", v, u" </a>");
                break;
            }
            [[fallthrough]];
        case poiFieldString:
        case poiFieldNumber:
        case poiFieldAddress:
        case poiFieldTime:
        case poiFieldDate:
        case poiFieldCurrency:
            row += edit;
            row += label;
            appendEscaped(row, u"<span class=ContentsColor>", v, u"</span>");
            break;
        case poiFieldCheckbox:
            row += edit;
            row += label;
            appendEscaped(row, u"<span class=ContentsColor>", poiCheckboxWord(v),
                          u"</span>");
            break;
        case poiFieldRating:
        case poiFieldPriceRating:
            // Level "None" or "0" writes no label and no picture. The row still goes out, holding
            // only its start and end.
            if (v == POIStringText(poiWordNone) || v == u"0") break;
            row += edit;
            row += label;
            // The picture name is derived from the stored text by the Rating or Price Rating
            // function, and the picture is taken from Res.
            writeRatingPicture(row, field->fObjType == poiFieldRating ? RatingPictureName(v) : PriceRatingPictureName(v));
            break;
        case poiFieldURL:
            row += edit;
            row += label;
            writeUrlValue(row, v);
            break;
        case poiFieldFile: {
            // Neither branch adds an edit link. The link goes through POIFileLink, which the
            // router checks against its file folders. The name is shown with its control
            // characters made visible.
            const std::u16string path = env_.AttachFilePath(v);
            const std::u16string shownName = vuVisibleControls(v);
            // An audio file shows a centred play picture with its name under it, both linked, and
            // no field label.
            if (IsAudioFile(v)) {
                appendEscaped(row, u"<div align=\"center\"> <a href=\"", POIFileLink(path), u"\">");
                writePicture(row, ResPath(u"play.png"), shownName, {});
                appendEscaped(row, u"<br />", shownName, u"</a></div>");
            } else {
                row += label;
                appendEscaped(row, u"<a href=\"", POIFileLink(path), u"\">");
                appendEscaped(row, {}, shownName, u"</a>");
            }
            break;
        }
        case poiFieldText:
            // The "_Note" field becomes a note row: a note picture linking to addnote for the
            // record the value starts from, with no label and no edit link.
            if (textOf(field->fName) == poiNoteFieldName) {
                isNote = true;
                appendEscaped(row, u"<a href=\"", POIRecordLink(poiLinkAddNote, kwnGetLinkStart(value)), u"\">");
                writePicture(row, ResPath(u"note.png"), std::nullopt, {});
                row += u"</a>&nbsp;&nbsp;<span class=ContentsColor>";
                TextToHtml(v, true, row);
                row += u"</span>";
            } else {
                row += edit;
                row += label;
                row += u"<span class=ContentsColor>";
                TextToHtml(v, false, row);
                row += u"</span>";
            }
            break;
        case poiFieldImage: {
            const std::u16string path = env_.AttachFilePath(v);
            if (!path.empty()) {
                const int width = env_.PictureWidthPx(path);
                // A file that cannot be loaded ends the case at once, so its caption is dropped
                // too. An empty path only skips the picture.
                if (width < 0 && width != POIPictureTooLarge) break;  // one that cannot be loaded shows nothing, caption neither
                if (width == POIPictureTooLarge) {
                    // Too large for the engine to hold: its name, a link to open it with.
                    appendEscaped(row, u"<a href=\"", POIFileLink(path), u"\">");
                    appendEscaped(row, {}, vuVisibleControls(v), u"</a>");
                } else if (width < smallPictureFromPx) {
                    writePicture(row, path, vuVisibleControls(v), u"normal");
                } else {
                    appendEscaped(row, u"<a href=\"", POIFileLink(path), u"\">");
                    writePicture(row, path, vuVisibleControls(v), u"small");
                    row += u"</a>";
                }
            }
            // The value's annotation, when it has one, goes in a row of its own under the field's
            // label.
            const std::u16string_view caption = textOf(kwnGetObjAnnotation(value));
            if (!caption.empty()) {
                row += u"<tr><td>";
                row += label;
                appendEscaped(row, u"<span class=ContentsColor>", caption, u"</span>");
                row += rowEnd;
            }
            break;
        }
        default: break;
    }
    row += rowEnd;
    (isNote ? noteRows_ : page) += row;
}

void POIHtmlBuilder_C::writeEmptyFieldRow(std::u16string& page, kwnFieldDefRec_S* field) {
    // File and Image fields, codes 13 and 14, and the note field never get an empty edit row.
    switch (field->fObjType) {
        case poiFieldFile:
        case poiFieldImage:
        case 13:
        case 14: return;
        case poiFieldText:
            if (textOf(field->fName) == poiNoteFieldName) return;
            break;
        default: break;
    }
    page += rowStart;
    writeEditLink(page, poiLinkEditField, field);
    appendEscaped(page, u"<span class=GoldLabel>", textOf(field->fName), u"</span>");
    page += rowEnd;
}

void POIHtmlBuilder_C::writeUrlValue(std::u16string& row, std::u16string_view value) {
    size_t first = 0;
    while (first < value.size() && isBlank(value[first])) ++first;
    const std::u16string_view t = value.substr(first);
    const std::u16string scheme = POILinkScheme(t);
    const bool hasScheme = (scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"file") &&
                           t.substr(scheme.size(), 3) == u"://";
    row += u"<a href=\"";
    // A value with a scheme of its own ("mailto:", "javascript:") keeps it, and the link router
    // judges it as any link of that scheme: "http://" in front would make its scheme a host name
    // that the engine looks up. What reads as a host and port ("localhost:8080/") is a web address.
    if (!hasScheme && !hasOwnScheme(t, scheme)) row += u"http://";
    // A file URL goes through the program's own file scheme, as attachments do.
    if (scheme == u"file") row += u"poi";
    // The href and the link text are both escaped copies of the trimmed value.
    AppendHtmlEscaped(row, t);
    appendEscaped(row, u"\"> ", t, u" </a>");
}

void POIHtmlBuilder_C::writeRatingPicture(std::u16string& row, std::u16string_view pictureName) {
    // A rating picture has no alt text and no class.
    appendEscaped(row, u"<img src=\"", FileUrl(ResPath(pictureName)), u"\">\n");
}

void POIHtmlBuilder_C::writeNotesTable(std::u16string& page) {
    // Without a note field in the project, the table stays empty.
    kwnFieldDefRec_S* noteField = POIFindNoteField(env_.ProjectDB());
    if (!noteField) return;
    kwnObjList_S notes;
    kwnGetFieldValues(noteField, &notes);
    for (const kwnObjNode_S* n = notes.head; n; n = n->next) {
        auto* value = static_cast<kwnValueRec_S*>(n->rec);
        kwnRec_S* start = kwnGetLinkStart(value);
        // A value whose link start is missing or not a POI is passed as null, and writeNoteRow
        // skips it.
        writeNoteRow(page, start && start->objType == kwnObjPOI ? static_cast<kwnPoiRec_S*>(start) : nullptr,
                     textOf(value->fValue));
    }
}

// Each note row is a note picture linking addnote for its POI, the POI's name, and the text on the
// next line. The row's own "<br />" takes the place of the one TextToHtml leaves out with note
// set.
void POIHtmlBuilder_C::writeNoteRow(std::u16string& page, kwnPoiRec_S* poi, std::u16string_view text) {
    if (!poi) return;
    page += rowStart;
    appendEscaped(page, u"<a href=\"", POIRecordLink(poiLinkAddNote, poi), u"\">");
    writePicture(page, ResPath(u"note.png"), std::nullopt, {});
    appendEscaped(page, u"</a>&nbsp;&nbsp;<span class=GoldLabel>", textOf(poi->fName), u"</span>&nbsp;&nbsp;");
    page += u"<span class=ContentsColor><br />";
    TextToHtml(text, true, page);
    page += u"</span>";
    page += rowEnd;
}

void POIHtmlBuilder_C::writeForm(std::u16string& page) {
    // Fixed markup: nothing of the POI goes into it.
    page += u"<form action = \"URL\" method=\"post\">"
            u"<p> <label for=\"nm\"> tel: </lable><br>"
            u"<input type=\"text\" name=\"name\" id=\"nm\"></p>"
            u"<p><input type=\"submit\" value=\"OK\"></p>"
            u"</form>";
}

void POIHtmlBuilder_C::writeEditLink(std::u16string& out, poiLinkScheme_E scheme, const kwnRec_S* rec) const {
    // The link names rec by object type and id. A null rec gives "//0/0", which the router's id
    // parse refuses.
    appendEscaped(out, u"<a href=\"", POIRecordLink(scheme, rec), u"\">[edit]</a>&nbsp;&nbsp;");
}

// <img src="{file URL}"[ alt="{alt}"][ class="{class}"]: the note picture has no alt text.
void POIHtmlBuilder_C::writePicture(std::u16string& out, std::u16string_view path,
                                    std::optional<std::u16string_view> alt, std::u16string_view pictureClass) const {
    appendEscaped(out, u"<img src=\"", FileUrl(path), u"\"");
    // An alt of nullopt writes no attribute. An empty but present one writes alt="", as the type
    // row does for an icon with no name.
    if (alt) appendEscaped(out, u" alt=\"", *alt, u"\"");
    if (!pictureClass.empty()) appendEscaped(out, u" class=\"", pictureClass, u"\"");
    out += u">";
}
