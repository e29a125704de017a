/*
 * Builds whole POI pages with POIHtmlBuilder_C from POIs made in the fixture's database, and
 * compares them with golden HTML, one table row per line. Pages come in desktop and handheld
 * variants and in details, edit and notes modes. env.widths gives the builder each picture's width
 * and env.largeIcons the icons too large to show. A POI on the calibrated map gets a position row;
 * one on the sketch map does not. Later tests cover escaping of every inserted text, URL schemes,
 * and the static helpers TextToHtml and IsAudioFile.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/common/logic/poipage/POIHtmlBuilder.h"
#include "app/common/logic/poipage/POIPictureWidth.h"
#include "tests/app/common/logic/poipage/poiPageFixture.h"
#include "tests/support/u8.h"

namespace {

// Every page begins with this head; with no POI and the default mode the page is only the head and
// the closing html tag.
const std::u16string head =
    u"<html>\n<head>\n<title>POI Info</title>\n"
    u"<link rel=\"stylesheet\" href=\"file:///opt/rv/POI_Info.css\" type=\"text/css\" charset=\"utf-8\">\n</head>\n";
const std::u16string table = u"<table width=100% border=0 cellspacing=6 cellpadding=0>\n";
// row and end wrap every table row except the position row, which writes its own <tr><td> markup.
const std::u16string row = u"<tr><td><SPAN class=BodyText>";
const std::u16string end = u"</span></td></tr>";

// Record ids as decimal UTF-16 text, for the addnote, editpoiname and editfield links that carry
// them.
std::u16string id(const kwnRec_S* rec) { return vuUtf8ToUtf16(std::to_string(rec->id)); }

// Rows one per line, so that a failure shows which row differs.
std::string rows(const std::u16string& page) {
    std::string out = u8(page);
    // Advancing by 5 steps over the inserted break and the four characters of "<tr>", so the same
    // tag is not found again.
    for (size_t at = 0; (at = out.find("<tr>", at)) != std::string::npos; at += 5) out.insert(at, "\n");
    return out;
}

std::u16string build(fakePageEnv_C& env, kwnPoiRec_S* poi, int mode = 0,
                     POIPageVariant_E variant = POIPageVariant_E::Desktop) {
    // The page starts with other text that no golden page contains, so Build must replace the page
    // rather than append to it.
    std::u16string page = u"old text";
    POIHtmlBuilder_C(env, poi, variant).Build(page, mode);
    return page;
}

// Every field type, on a calibrated map: the position row first, the root type's fields before
// the POI type's own, the note after everything.
TEST_F(poiPageTest, GoldenPageWithEveryFieldType) {
    kwnTypeRec_S* place = kwnNewType(db(), nullptr, u"Place", u"pin");
    kwnTypeRec_S* cafe = kwnNewType(db(), place, u"Cafe", u"cup");
    kwnFieldDefRec_S* note = Field(place, u"_Note", poiFieldText);
    kwnFieldDefRec_S* phone = Field(place, u"Phone", poiFieldTelephone);
    // Cafe is a child of Place, so Place's _Note and Phone fields belong to this POI too; it lies
    // on the calibrated map, so the page has a position row.
    kwnPoiRec_S* poi = Poi(u"Blue Cup", cafe, calibrated);
    // A null value leaves the field without a value record. Street, like Seats with its empty
    // text, gets no row at all, while Cost with "0" still gets an empty row.
    const struct { const char16_t* name; uint8_t code; const char16_t* value; } fields[] = {
        {u"Owner", poiFieldString, u"Ann"},      {u"Seats", poiFieldNumber, u""},
        {u"Open", poiFieldCheckbox, u"1"},       {u"Shut", poiFieldCheckbox, u"0"},    
        {u"Street", poiFieldAddress, nullptr},   {u"Hours", poiFieldTime, u"8-18"},
        {u"Since", poiFieldDate, u"2019-04-01"}, {u"Price", poiFieldCurrency, u"3.50"},
        {u"Stars", poiFieldRating, u"Good"},     {u"Cost", poiFieldPriceRating, u"0"},
        {u"Web", poiFieldURL, u"  www.example.org"}, {u"Ftp", poiFieldURL, u"FTP://x"},  // schemes ignore case
        {u"Menu", poiFieldFile, u"menu card.pdf"},   {u"Song", poiFieldFile, u"tune.mp3"},
        {u"Loud", poiFieldFile, u"TUNE.MP3"},    {u"About", poiFieldText, u"Cosy\n\nquiet"},
        {u"Line", poiFieldText, u"one line\n"},  {u"Photo", poiFieldImage, u"front.jpg"},
        {u"Old", 13, u"x"},                      {u"Odd", 99, u"y"},
    };
    kwnValueRec_S* photo = nullptr;
    for (const auto& f : fields) {
        kwnFieldDefRec_S* def = Field(cafe, f.name, f.code);
        if (f.value) {
            kwnValueRec_S* v = Value(poi, def, f.value);
            // The picture's value record is kept so that its caption can be set once the loop has
            // made it.
            if (f.code == poiFieldImage) photo = v;
        }
    }
    Value(poi, note, u"Ask for\nthe window seat");
    Value(poi, phone, u"+1 555 0100");
    // The annotation of a picture value is its caption; the page shows it in a row opened inside
    // the picture's own row.
    EXPECT_TRUE(kwnSetObjAnnotation(photo, u"The door"));
    // A width of 640 makes the picture small and wraps it in a poifile link; the captions test
    // shows that 299 gives class normal with no link, and 300 is already small.
    env.widths[u"/prj/att/front.jpg"] = 640;

    const std::u16string expected =
        head + u"<body>\n<span class=POIHdr>Blue Cup</span>\n" + table +
        u"<tr><td><span class=GoldLabel>Latitude:&nbsp;&nbsp;</span> <span class=ContentsColor>47.500000\u00B0</span>"
        u"&nbsp;&nbsp;&nbsp;&nbsp;<span class=GoldLabel>Longitude:&nbsp;&nbsp;</span> "
        u"<span class=ContentsColor>-122.250000\u00B0</span></td></tr>" +
        row + u"<img src=\"file:///opt/rv/Res/Generic_Type.png\" alt=\"cup\">&nbsp;<span class=TypeName>Cafe</span>" +
        end + row + u"<span class=GoldLabel>Phone</span>&nbsp;&nbsp;<span class=ContentsColor>+1 555 0100</span>" + end +
        row + u"<span class=GoldLabel>Owner</span>&nbsp;&nbsp;<span class=ContentsColor>Ann</span>" + end +
        row + u"<span class=GoldLabel>Open</span>&nbsp;&nbsp;<span class=ContentsColor>Yes</span>" + end +
        row + u"<span class=GoldLabel>Shut</span>&nbsp;&nbsp;<span class=ContentsColor>No</span>" + end +
        row + u"<span class=GoldLabel>Hours</span>&nbsp;&nbsp;<span class=ContentsColor>8-18</span>" + end +
        row + u"<span class=GoldLabel>Since</span>&nbsp;&nbsp;<span class=ContentsColor>2019-04-01</span>" + end +
        row + u"<span class=GoldLabel>Price</span>&nbsp;&nbsp;<span class=ContentsColor>3.50</span>" + end +
        row + u"<span class=GoldLabel>Stars</span>&nbsp;&nbsp;<img src=\"file:///opt/rv/Res/Rating_3.png\">\n" + end +
        row + end +  // Price Rating "0": an empty row
        row + u"<span class=GoldLabel>Web</span>&nbsp;&nbsp;<a href=\"http://www.example.org\"> www.example.org </a>" +
        end + row + u"<span class=GoldLabel>Ftp</span>&nbsp;&nbsp;<a href=\"FTP://x\"> FTP://x </a>" + end +
        row + u"<span class=GoldLabel>Menu</span>&nbsp;&nbsp;"
              u"<a href=\"poifile:///prj/att/menu%20card.pdf\">menu card.pdf</a>" + end +
        row + u"<div align=\"center\"> <a href=\"poifile:///prj/att/tune.mp3\">"
              u"<img src=\"file:///opt/rv/Res/play.png\" alt=\"tune.mp3\"><br />tune.mp3</a></div>" + end +
        row + u"<span class=GoldLabel>Loud</span>&nbsp;&nbsp;<a href=\"poifile:///prj/att/TUNE.MP3\">TUNE.MP3</a>" + end +
        row + u"<span class=GoldLabel>About</span>&nbsp;&nbsp;<span class=ContentsColor><br />Cosy<br />quiet</span>" +
        end + row + u"<span class=GoldLabel>Line</span>&nbsp;&nbsp;<span class=ContentsColor>one line\n</span>" + end +
        row + u"<a href=\"poifile:///prj/att/front.jpg\"><img src=\"file:///prj/att/front.jpg\" alt=\"front.jpg\" "
              u"class=\"small\"></a><tr><td><span class=GoldLabel>Photo</span>&nbsp;&nbsp;"
              u"<span class=ContentsColor>The door</span>" + end + end +
        row + end + row + end +  // codes 13 and 99
        row + u"<a href=\"addnote://9/" + id(poi) + u"\"><img src=\"file:///opt/rv/Res/note.png\"></a>&nbsp;&nbsp;"
              u"<span class=ContentsColor>Ask for<br />the window seat</span>" + end +
        u"</table></body>\n</html>\n";
    EXPECT_EQ(rows(expected), rows(build(env, poi)));
}

// The Properties pane ticks a box for any text but "" and "0"; the pages of both programs say
// the same word for it.
TEST_F(poiPageTest, CheckboxWordsAgreeWithThePropertiesPaneOnBothPrograms) {
    kwnTypeRec_S* place = kwnNewType(db(), nullptr, u"Place", u"pin");
    kwnFieldDefRec_S* open = Field(place, u"Open", poiFieldCheckbox);
    const struct { const char16_t* stored; const char16_t* word; const char* why; } cases[] = {
        {u"1", u"Yes", "as the pane stores a ticked box"},
        {u"0", u"No", "as the pane stores a cleared box"},
        {u"", u"No", "never set"},
        {u"true", u"Yes", "typed on the handheld: the pane ticks it"},
        {u"yes", u"Yes", "in another case"},
        {u"2", u"Yes", "any other text: the pane ticks it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.word, poiCheckboxWord(c.stored));
        // poiIsChecked must agree with the word for each stored text.
        EXPECT_EQ(c.word == std::u16string_view(u"Yes"), poiIsChecked(c.stored));
        if (!*c.stored) continue;  // an empty value has no row on a page
        // A new POI on the sketch map for each case, so the page holds only this one Open value
        // and no position row.
        kwnPoiRec_S* poi = Poi(u"Cafe", place, sketch);
        Value(poi, open, c.stored);
        const std::u16string shown = u"<span class=GoldLabel>Open</span>&nbsp;&nbsp;<span class=ContentsColor>" +
                                     std::u16string(c.word) + u"</span>";
        // Both variants are built from the same POI, and a difference in wording shows as the
        // failing variant's number.
        for (POIPageVariant_E variant : {POIPageVariant_E::Desktop, POIPageVariant_E::Handheld})
            EXPECT_NE(std::u16string::npos, build(env, poi, 0, variant).find(shown)) << int(variant);
    }
}

TEST_F(poiPageTest, GoldenPagesOfPicturesWithCaptions) {
    kwnTypeRec_S* gallery = kwnNewType(db(), nullptr, u"Gallery", u"pin");
    kwnPoiRec_S* poi = Poi(u"Hall", gallery, sketch);
    // The width decides each row. 299 shows the picture at class normal with no link, and 300 at
    // class small inside a poifile link. -1 leaves the file out of env.widths, so the row stays
    // empty and the caption is dropped. 0 shows only the caption.
    const struct { const char16_t* field; const char16_t* file; int width; const char16_t* caption; } pictures[] = {
        {u"Narrow", u"a.png", 299, u"Left"},
        {u"Wide", u"b.png", 300, nullptr},
        {u"Broken", u"c.png", -1, u"never shown"},
        {u"Gone", u"gone.png", 0, u"Only words"},
    };
    for (const auto& p : pictures) {
        kwnValueRec_S* v = Value(poi, Field(gallery, p.field, poiFieldImage), p.file);
        if (p.caption) {
            EXPECT_TRUE(kwnSetObjAnnotation(v, p.caption));
        }
        // A negative width adds no entry at all, which is how the builder meets a picture it
        // cannot load.
        if (p.width >= 0) env.widths[u"/prj/att/" + std::u16string(p.file)] = p.width;
    }
    // On the sketch map the type row uses the icon from /prj/icon, and no position row comes
    // before it.
    const std::u16string expected =
        head + u"<body>\n<span class=POIHdr>Hall</span>\n" + table +
        row + u"<img src=\"file:///prj/icon/pin.png\" alt=\"pin\">&nbsp;<span class=TypeName>Gallery</span>" + end +
        row + u"<img src=\"file:///prj/att/a.png\" alt=\"a.png\" class=\"normal\"><tr><td>"
              u"<span class=GoldLabel>Narrow</span>&nbsp;&nbsp;<span class=ContentsColor>Left</span>" + end + end +
        row + u"<a href=\"poifile:///prj/att/b.png\"><img src=\"file:///prj/att/b.png\" alt=\"b.png\" class=\"small\"></a>" +
        end + row + end +  // cannot be loaded: no caption either
        row + u"<tr><td><span class=GoldLabel>Gone</span>&nbsp;&nbsp;<span class=ContentsColor>Only words</span>" +
        end + end + u"</table></body>\n</html>\n";
    EXPECT_EQ(rows(expected), rows(build(env, poi)));
}

TEST_F(poiPageTest, GoldenNotesSummaryMissingTypeAndNoPoi) {
    kwnTypeRec_S* place = kwnNewType(db(), nullptr, u"Place", u"pin");
    kwnFieldDefRec_S* note = Field(place, u"_Note", poiFieldText);
    kwnPoiRec_S* a = Poi(u"Pier", place, sketch);
    kwnPoiRec_S* b = Poi(u"Dock", place, sketch);
    Value(a, note, u"Bring\n\nfish");
    Value(b, note, u"");
    kwnPoiRec_S* lost = Poi(u"Lost", place, calibrated);
    // No type the test made has id 999; the record is saved so that the builder reads the changed
    // id.
    lost->fTypeID = 999;
    ASSERT_TRUE(kwnSaveObj(lost));

    // The summary lists each note under its POI's name and, unlike a note row on a POI page, opens
    // it with a break; Dock's empty note still gets a row holding the break alone. Lost has no
    // note value and no row.
    const std::u16string notes =
        head + u"<body>\n<span class=POIHdr> Notes </span>\n" + table +
        row + u"<a href=\"addnote://9/" + id(a) + u"\"><img src=\"file:///opt/rv/Res/note.png\"></a>&nbsp;&nbsp;"
              u"<span class=GoldLabel>Pier</span>&nbsp;&nbsp;<span class=ContentsColor><br />Bring<br />fish</span>" +
        end + row + u"<a href=\"addnote://9/" + id(b) + u"\"><img src=\"file:///opt/rv/Res/note.png\"></a>&nbsp;&nbsp;"
              u"<span class=GoldLabel>Dock</span>&nbsp;&nbsp;<span class=ContentsColor><br /></span>" + end +
        u"</table></body>\n</html>\n";
    EXPECT_EQ(rows(notes), rows(build(env, nullptr, POIHtmlBuilder_C::modeNotes)));

    // The position row stays; a type that is gone gives no type row and no fields.
    const std::u16string missingType =
        head + u"<body>\n<span class=POIHdr>Lost</span>\n" + table +
        u"<tr><td><span class=GoldLabel>Latitude:&nbsp;&nbsp;</span> <span class=ContentsColor>47.500000\u00B0</span>"
        u"&nbsp;&nbsp;&nbsp;&nbsp;<span class=GoldLabel>Longitude:&nbsp;&nbsp;</span> "
        u"<span class=ContentsColor>-122.250000\u00B0</span></td></tr></table></body>\n</html>\n";
    EXPECT_EQ(rows(missingType), rows(build(env, lost)));

    // With no POI and the default mode the page has no body at all.
    EXPECT_EQ(rows(head + u"</html>\n"), rows(build(env, nullptr)));

    // Without a project the summary is its header and an empty table.
    env.db = nullptr;
    EXPECT_EQ(rows(head + u"<body>\n<span class=POIHdr> Notes </span>\n" + table + u"</table></body>\n</html>\n"),
              rows(build(env, nullptr, POIHtmlBuilder_C::modeNotes)));
}

// The handheld's edit page: "[edit]" links for the name and every field without a value except
// pictures, files and the note; a Telephone value is a "tel://" link; latitude over longitude.
TEST_F(poiPageTest, GoldenHandheldEditPage) {
    kwnTypeRec_S* shop = kwnNewType(db(), nullptr, u"Shop", u"pin");
    kwnFieldDefRec_S* tel = Field(shop, u"Tel", poiFieldTelephone);
    kwnFieldDefRec_S* name = Field(shop, u"Name", poiFieldString);
    Field(shop, u"Pic", poiFieldImage);
    Field(shop, u"Doc", poiFieldFile);
    Field(shop, u"_Note", poiFieldText);
    kwnPoiRec_S* poi = Poi(u"Kiosk", shop, calibrated);
    // Only Tel has a value. Name, without one, gets an edit link and its label. Pic, Doc and
    // _Note, without values, get no rows.
    Value(poi, tel, u"555 12");
    // The same link edits the name both before the header and before the type row.
    const std::u16string editName = u"<a href=\"editpoiname://9/" + id(poi) + u"\">[edit]</a>&nbsp;&nbsp;";
    // The handheld's position row puts Longitude under Latitude after a break and pads the
    // Latitude label with four non-breaking spaces instead of two. The tel link encodes the space
    // as %20.
    const std::u16string expected =
        head + u"<body>\n" + editName + u"<span class=POIHdr>Kiosk</span>\n" + table +
        u"<tr><td><span class=GoldLabel>Latitude:&nbsp;&nbsp;&nbsp;&nbsp;</span> "
        u"<span class=ContentsColor>47.500000\u00B0</span><br /><span class=GoldLabel>Longitude:&nbsp;&nbsp;</span> "
        u"<span class=ContentsColor>-122.250000\u00B0</span></td></tr>" +
        row + editName + u"<img src=\"file:///prj/icon/pin.png\" alt=\"pin\">&nbsp;<span class=TypeName>Shop</span>" +
        end + row + u"<a href=\"editfield://4/" + id(tel) + u"\">[edit]</a>&nbsp;&nbsp;"
              u"<span class=GoldLabel>Tel</span>&nbsp;&nbsp;<a href=\"tel://555%2012\"> 555 12 </a>" + end +
        row + u"<a href=\"editfield://4/" + id(name) + u"\">[edit]</a>&nbsp;&nbsp;<span class=GoldLabel>Name</span>" +
        end + u"</table></body>\n</html>\n";
    EXPECT_EQ(rows(expected), rows(build(env, poi, POIHtmlBuilder_C::modeEdit, POIPageVariant_E::Handheld)));
    // The desktop's details of the same POI: no edit links, the telephone as text.
    const std::u16string details = build(env, poi);
    EXPECT_EQ(std::u16string::npos, details.find(u"[edit]"));
    EXPECT_NE(std::u16string::npos, details.find(u"<span class=ContentsColor>555 12</span>"));
}

// One POI through both programs' pages: the telephone (text on the desktop, a dial link on the
// handheld), the position row (one line, two lines), details against the edit page, and the
// notes summary, which is the same page in both.
TEST_F(poiPageTest, GoldenOnePoiOnBothPrograms) {
    kwnTypeRec_S* shop = kwnNewType(db(), nullptr, u"Shop", u"pin");
    kwnFieldDefRec_S* tel = Field(shop, u"Tel", poiFieldTelephone);
    kwnFieldDefRec_S* note = Field(shop, u"_Note", poiFieldText);
    kwnPoiRec_S* poi = Poi(u"Kiosk", shop, calibrated);
    // In the tel link the "+" is percent-encoded as %2B and the space as %20, while the link text
    // keeps them.
    Value(poi, tel, u"+31 20");
    Value(poi, note, u"Open late");
    const std::u16string editName = u"<a href=\"editpoiname://9/" + id(poi) + u"\">[edit]</a>&nbsp;&nbsp;";
    const std::u16string lat = u"<span class=ContentsColor>47.500000\u00B0</span>";
    const std::u16string lon = u"<span class=ContentsColor>-122.250000\u00B0</span>";
    const std::u16string oneLine = u"<tr><td><span class=GoldLabel>Latitude:&nbsp;&nbsp;</span> " + lat +
                                   u"&nbsp;&nbsp;&nbsp;&nbsp;<span class=GoldLabel>Longitude:&nbsp;&nbsp;</span> " + lon +
                                   u"</td></tr>";
    const std::u16string twoLines = u"<tr><td><span class=GoldLabel>Latitude:&nbsp;&nbsp;&nbsp;&nbsp;</span> " + lat +
                                    u"<br /><span class=GoldLabel>Longitude:&nbsp;&nbsp;</span> " + lon + u"</td></tr>";
    const std::u16string type =
        u"<img src=\"file:///prj/icon/pin.png\" alt=\"pin\">&nbsp;<span class=TypeName>Shop</span>" + end;
    const std::u16string telLabel = u"<span class=GoldLabel>Tel</span>&nbsp;&nbsp;";
    const std::u16string telLink = u"<a href=\"tel://%2B31%2020\"> +31 20 </a>" + end;
    const std::u16string noteRow = row + u"<a href=\"addnote://9/" + id(poi) +
                                   u"\"><img src=\"file:///opt/rv/Res/note.png\"></a>&nbsp;&nbsp;"
                                   u"<span class=ContentsColor>Open late</span>" +
                                   end;
    const std::u16string body = u"<body>\n";
    const std::u16string header = u"<span class=POIHdr>Kiosk</span>\n" + table;
    const std::u16string tail = u"</table></body>\n</html>\n";
    // The summary names the POI over its note and is expected to be the same for both variants.
    const std::u16string summary = head + u"<body>\n<span class=POIHdr> Notes </span>\n" + table + row +
                                   u"<a href=\"addnote://9/" + id(poi) +
                                   u"\"><img src=\"file:///opt/rv/Res/note.png\"></a>&nbsp;&nbsp;"
                                   u"<span class=GoldLabel>Kiosk</span>&nbsp;&nbsp;<span class=ContentsColor><br />"
                                   u"Open late</span>" + end + tail;
    // Each golden entry fixes variant, mode and POI; the notes summary entries are built with no
    // POI.
    struct golden { const char* what; POIPageVariant_E variant; int mode; kwnPoiRec_S* poi; std::u16string page; };
    const golden pages[] = {
        {"desktop details", POIPageVariant_E::Desktop, POIHtmlBuilder_C::modeDetails, poi,
         head + body + header + oneLine + row + type + row + telLabel + u"<span class=ContentsColor>+31 20</span>" + end +
             noteRow + tail},
        {"handheld details", POIPageVariant_E::Handheld, POIHtmlBuilder_C::modeDetails, poi,
         head + body + header + twoLines + row + type + row + telLabel + telLink + noteRow + tail},
        {"handheld edit", POIPageVariant_E::Handheld, POIHtmlBuilder_C::modeEdit, poi,
         head + body + editName + header + twoLines + row + editName + type + row + u"<a href=\"editfield://4/" + id(tel) +
             u"\">[edit]</a>&nbsp;&nbsp;" + telLabel + telLink + noteRow + tail},
        {"desktop notes summary", POIPageVariant_E::Desktop, POIHtmlBuilder_C::modeNotes, nullptr, summary},
        {"handheld notes summary", POIPageVariant_E::Handheld, POIHtmlBuilder_C::modeNotes, nullptr, summary},
    };
    for (const golden& g : pages) {
        SCOPED_TRACE(g.what);
        EXPECT_EQ(rows(g.page), rows(build(env, g.poi, g.mode, g.variant)));
    }
}

// Hostile pictures and names: a picture too large for a page is named, not shown; an icon too
// large is the default picture; a file name's bidi controls show as what they are, and a file
// URL typed as a web address goes through the program's own file links.
TEST_F(poiPageTest, LargePicturesAndDisguisedNamesShowAsWhatTheyAre) {
    kwnTypeRec_S* shop = kwnNewType(db(), nullptr, u"Shop", u"pin");
    kwnPoiRec_S* poi = Poi(u"Kiosk", shop, sketch);
    Value(poi, Field(shop, u"Huge", poiFieldImage), u"huge.png");
    // The file names hold the Unicode controls U+202E and U+2067; the page writes each one out as
    // the text [U+XXXX].
    Value(poi, Field(shop, u"Bill", poiFieldFile), u"invoice\u202Efdp.desktop");
    Value(poi, Field(shop, u"Tune", poiFieldFile), u"a\u2067b.mp3");
    // A URL value with the File: scheme becomes a poiFile: link, and keeps the case of the scheme
    // it was typed with after the added prefix.
    Value(poi, Field(shop, u"Local", poiFieldURL), u"File:///prj/att/x.txt");
    // POIPictureTooLarge as the width turns huge.png into a named link; listing the icon in
    // largeIcons makes the type row fall back to the default icon.
    env.widths[u"/prj/att/huge.png"] = POIPictureTooLarge;
    env.largeIcons.insert(u"/prj/icon/pin.png");
    const std::u16string page = build(env, poi);
    struct place { const char* what; std::u16string fragment; };
    const place places[] = {
        {"the large picture as a link", u"<a href=\"poifile:///prj/att/huge.png\">huge.png</a>"},
        {"the default icon", u"<img src=\"file:///opt/rv/Res/Generic_Type.png\" alt=\"pin\">"},
        {"the override shown", u">invoice[U+202E]fdp.desktop</a>"},
        {"the isolate shown", u"<br />a[U+2067]b.mp3</a>"},
        {"the file URL's own link", u"<a href=\"poiFile:///prj/att/x.txt\">"},
    };
    for (const place& p : places) EXPECT_NE(std::u16string::npos, page.find(p.fragment)) << p.what << "\n" << rows(page);
    EXPECT_EQ(std::u16string::npos, page.find(u"src=\"file:///prj/att/huge.png")) << "never handed to the engine";
    EXPECT_EQ(std::u16string::npos, page.find(u"\u202E")) << "no raw override";
}

// A URL value with a scheme of its own keeps it, so that the link router judges it by that scheme
// (refusing "javascript:" and "data:"); with "http://" in front the engine would look its scheme
// up as a host. A host with a port is still a web address.
TEST_F(poiPageTest, AUrlValueWithASchemeOfItsOwnKeepsIt) {
    kwnTypeRec_S* shop = kwnNewType(db(), nullptr, u"Shop", u"pin");
    kwnPoiRec_S* poi = Poi(u"Kiosk", shop, sketch);
    // This local array named rows hides the rows() helper for the rest of the test.
    const struct { const char16_t* value; const char16_t* target; } rows[] = {
        {u"javascript:alert(1)", u"javascript:alert(1)"},
        {u" data:text/html,x", u"data:text/html,x"},
        {u"mailto:ann@example.org", u"mailto:ann@example.org"},
        {u"localhost:8080/menu", u"http://localhost:8080/menu"},
        {u"example.org:81", u"http://example.org:81"},
        {u"javascript://%0Aalert(1)", u"javascript://%0Aalert(1)"},
    };
    // Each value also names its own field; a leading blank, as in " data:", is trimmed before the
    // scheme is read.
    for (const auto& r : rows) Value(poi, Field(shop, r.value, poiFieldURL), r.value);
    const std::u16string page = build(env, poi);
    for (const auto& r : rows) {
        EXPECT_NE(std::u16string::npos, page.find(u"<a href=\"" + std::u16string(r.target) + u"\">")) << u8(r.value);
    }
}

// "<b>&\"'" in every place a text lands comes out as text: no tag, no broken attribute.
TEST_F(poiPageTest, EveryInsertedTextIsEscaped) {
    // escaped is the HTML form of each character; encoded is the percent form used by link targets
    // and picture sources.
    const char16_t* evil = u"<b>&\"'";
    const std::u16string escaped = u"&lt;b&gt;&amp;&quot;&#39;";
    const std::u16string encoded = u"%3Cb%3E%26%22%27";
    // The type and icon names are the raw text as well, so the alt text and type name are checked
    // too.
    kwnTypeRec_S* root = kwnNewType(db(), nullptr, evil, evil);
    kwnPoiRec_S* poi = Poi(evil, root, calibrated);
    const uint8_t codes[] = {poiFieldString,  poiFieldNumber, poiFieldAddress, poiFieldTelephone, poiFieldTime,
                             poiFieldDate,    poiFieldCurrency, poiFieldURL,   poiFieldFile,      poiFieldText,
                             poiFieldImage};
    for (uint8_t code : codes) {
        // One field of each code, named and valued with the raw text; the picture also gets it as
        // its caption.
        kwnValueRec_S* v = Value(poi, Field(root, evil, code), evil);
        if (code == poiFieldImage) {
            EXPECT_TRUE(kwnSetObjAnnotation(v, evil));
        }
    }
    // A second file field whose name ends in .mp3 reaches the audio form, whose alt text and label
    // are checked separately.
    Value(poi, Field(root, evil, poiFieldFile), u"<b>&\"'.mp3");
    Value(poi, Field(root, u"_Note", poiFieldText), evil);
    Value(poi, Field(root, u"Lines", poiFieldText), u"<b>&\"'\n<b>&\"'");
    // A width of 10 lets the picture load at class normal, so its source and caption appear.
    env.widths[u"/prj/att/" + std::u16string(evil)] = 10;

    struct place { const char* where; std::u16string fragment; };
    const place places[] = {
        {"POI name in the header", u"<span class=POIHdr>" + escaped + u"</span>"},
        {"icon name as alt text", u"alt=\"" + escaped + u"\">&nbsp;"},
        {"type name", u"<span class=TypeName>" + escaped + u"</span>"},
        {"field name as label", u"<span class=GoldLabel>" + escaped + u"</span>"},
        {"plain value", u"<span class=ContentsColor>" + escaped + u"</span>"},
        {"URL target", u"href=\"http://" + escaped + u"\""},
        {"URL text", u"> " + escaped + u" </a>"},
        {"file link target", u"href=\"poifile:///prj/att/" + encoded + u"\""},
        {"file name text", u">" + escaped + u"</a>"},
        {"audio file alt text", u"alt=\"" + escaped + u".mp3\""},
        {"audio file name text", u"<br />" + escaped + u".mp3</a>"},
        {"picture source", u"<img src=\"file:///prj/att/" + encoded + u"\" alt=\"" + escaped + u"\" class=\"normal\">"},
        {"caption", u"<span class=ContentsColor>" + escaped + u"</span></span></td></tr>"},
        {"note", u"&nbsp;&nbsp;<span class=ContentsColor>" + escaped + u"</span>"},
        {"text lines", u"<br />" + escaped + u"<br />" + escaped + u"</span>"},
    };
    // The same table for the desktop's page and the handheld's details and edit pages.
    struct variant { const char* name; POIPageVariant_E variant; int mode; };
    // The places must appear in all three pages; the handheld's tel link is checked separately
    // below, since the desktop shows the telephone as text.
    for (const variant& v : {variant{"desktop", POIPageVariant_E::Desktop, POIHtmlBuilder_C::modeDetails},
                             variant{"handheld details", POIPageVariant_E::Handheld, POIHtmlBuilder_C::modeDetails},
                             variant{"handheld edit", POIPageVariant_E::Handheld, POIHtmlBuilder_C::modeEdit}}) {
        SCOPED_TRACE(v.name);
        const std::u16string page = build(env, poi, v.mode, v.variant);
        for (const place& p : places) EXPECT_NE(std::u16string::npos, page.find(p.fragment)) << p.where << "\n" << rows(page);
        // Beyond the places, no raw tag and no unescaped quote pair may appear anywhere on the
        // page.
        EXPECT_EQ(std::u16string::npos, page.find(u"<b>")) << rows(page);
        EXPECT_EQ(std::u16string::npos, page.find(u"\"'")) << rows(page);
    }

    const std::u16string handheld = build(env, poi, POIHtmlBuilder_C::modeEdit, POIPageVariant_E::Handheld);
    EXPECT_NE(std::u16string::npos, handheld.find(u"<a href=\"tel://" + encoded + u"\"> " + escaped + u" </a>"));
    EXPECT_EQ(std::u16string::npos, handheld.find(u"<b>"));
    // The notes summary shows the POI's name and note, so it is checked for raw tags too.
    const std::u16string notes = build(env, nullptr, POIHtmlBuilder_C::modeNotes);
    EXPECT_EQ(std::u16string::npos, notes.find(u"<b>"));
}

// TextToHtml appends to html, which starts as "x" to show that nothing already there is lost. Text
// with at most one non-empty line is copied unchanged, newlines included. Longer text drops its
// empty lines and, unless it is a note, opens with a break.
TEST(POIHtmlBuilderTest, TextLinesAndAudioNames) {
    struct textCase { const char16_t* text; bool note; const char16_t* html; };
    const textCase rows[] = {
        {u"one", false, u"one"},
        {u"one\n", false, u"one\n"},                 // a single line stays as it is
        {u"\n\none", false, u"\n\none"},
        {u"a\n\nb", false, u"<br />a<br />b"},       // empty lines vanish
        {u"a\n\nb", true, u"a<br />b"},              // a note has no break first
        {u"a\r\nb", false, u"<br />a\r<br />b"},     // carriage returns stay
        {u"", false, u""},
    };
    for (const textCase& r : rows) {
        std::u16string html = u"x";
        POIHtmlBuilder_C::TextToHtml(r.text, r.note, html);
        EXPECT_EQ(u8(std::u16string(u"x") + r.html), u8(html)) << u8(r.text);
    }
    // IsAudioFile matches the lower-case endings .mp3, .wav and .wma at the very end of the name,
    // ".mp3" alone included. An upper-case ending, a trailing blank or an ending without its dot
    // is not audio.
    for (const char16_t* audio : {u"a.mp3", u"b.wav", u"c.wma", u".mp3"}) EXPECT_TRUE(POIHtmlBuilder_C::IsAudioFile(audio));
    for (const char16_t* other : {u"a.MP3", u"a.mp3 ", u"a.mp4", u"mp3", u""}) {
        EXPECT_FALSE(POIHtmlBuilder_C::IsAudioFile(other)) << u8(other);
    }
}

}  // namespace
