/*
 * These tests feed a table of URLs to POILinkRouter_C and check which call reached a recording
 * handler and what Route returned. The fixture builds a folder tree with two allowed folders, an
 * outside folder, links that lead out of them, and files with awkward names. Record links are
 * checked against the router's context: the database, the shown POI id, a notes-summary flag and
 * the allowed folders. The context is swapped at the end to cover the notes summary and the case
 * with no project. A second test covers HTML escaping, the percent-encoding round trip and
 * building file URLs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/common/logic/poipage/POIPageLink.h"
#include "app/common/logic/poipage/POIPageText.h"
#include "tests/app/common/logic/poipage/poiPageFixture.h"
#include "tests/support/u8.h"

namespace {

// Writes down every call as one line.
class fakeHandler_C : public POILinkHandler_V {
public:
    // Each handler method overwrites seen instead of appending, so after one Route it holds only
    // the last call made.
    void EditPoiName(kwnPoiRec_S* poi) override { seen = "name " + u8(poi->fName); }
    void EditField(kwnPoiRec_S* poi, kwnFieldDefRec_S* field) override {
        seen = "field " + u8(poi->fName) + "." + u8(field->fName);
    }
    void AddNote(kwnPoiRec_S* poi) override { seen = "note " + u8(poi->fName); }
    void Dial(std::u16string_view number) override { seen = "dial " + u8(number); }
    // OpenWeb answers true and OpenFile false, and the table expects Route to return true only on
    // web rows.
    bool OpenWeb(std::u16string_view url) override {
        seen = "web " + u8(url);
        return true;
    }
    bool OpenFile(std::u16string_view path, std::u16string_view) override {
        seen = "file " + u8(path);
        return false;
    }
    // The reason passed in is dropped, so rows compare only the fact of a refusal.
    void Refused(std::u16string_view) override { seen = "refused"; }
    std::string seen;
};

class poiLinkTest : public poiPageTest {
protected:
    void SetUp() override {
        poiPageTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path root = dir_ / "files";
        fs::create_directories(root / "attach" / "sub");
        fs::create_directories(root / "Res");
        fs::create_directories(root / "outside");
        // Every odd name really exists on disk, so a refusal in the table cannot come from a
        // missing file.
        for (const char* f : {"attach/a b.txt", "attach/sub/c.txt", "Res/note.png", "outside/secret.txt",
                              "attach/invoice\u202Etxt.desktop", "attach/a\u2066b.txt", "attach/a\nb.txt"}) {
            std::ofstream(root / f) << "x";
        }
        // Both links lie inside attach by path but resolve into outside, so a check on the path
        // text alone would accept them.
        fs::create_symlink(root / "outside" / "secret.txt", root / "attach" / "link.txt");
        fs::create_directory_symlink(root / "outside", root / "attach" / "out");
        // files is the root in UTF-16 and is the base for every file URL and allowed folder below.
        files = vuUtf8ToUtf16(root.string());
    }
    std::u16string files;
};

TEST_F(poiLinkTest, LinksAreCheckedBeforeTheyAreUsed) {
    // Cafe derives from Place, so Phone on Place is inherited by Cafe, while Size on the unrelated
    // Other lies outside Cafe's chain.
    kwnTypeRec_S* place = kwnNewType(db(), nullptr, u"Place", u"pin");
    kwnTypeRec_S* cafe = kwnNewType(db(), place, u"Cafe", u"cup");
    kwnTypeRec_S* other = kwnNewType(db(), nullptr, u"Other", u"pin");
    kwnFieldDefRec_S* inherited = Field(place, u"Phone", poiFieldTelephone);
    kwnFieldDefRec_S* own = Field(cafe, u"Owner", poiFieldString);
    kwnFieldDefRec_S* foreign = Field(other, u"Size", poiFieldString);
    kwnPoiRec_S* shown = Poi(u"Blue Cup", cafe, sketch);
    kwnPoiRec_S* second = Poi(u"Pier", place, sketch);
    // The POI is deleted after its id is kept, which gives a well-formed link to a record that no
    // longer exists.
    kwnPoiRec_S* stale = Poi(u"Gone", place, sketch);
    const int32_t staleId = stale->id;
    ASSERT_TRUE(kwnDeletePoi(stale));
    kwnFieldDefRec_S* staleField = Field(cafe, u"Old", poiFieldString);
    // The link is built while the field still exists, so only its removal can make the router
    // refuse it.
    const std::u16string staleFieldLink = POIRecordLink(poiLinkEditField, staleField);
    ASSERT_TRUE(kwnRemoveTypeField(staleField));

    fakeHandler_C handler;
    POILinkRouter_C router(handler);
    // The context names the database, the shown POI, no notes summary, and the two folders from
    // which files may open, each with a trailing slash.
    router.SetContext({db(), shown->id, false, {files + u"/attach/", files + u"/Res/"}});
    const std::u16string fileUrl = FileUrl(files + u"/attach/a b.txt");
    // s is the shown id in decimal, used to build raw links with leading zeros or trailing junk.
    const std::u16string s = vuUtf8ToUtf16(std::to_string(shown->id));

    struct row { std::u16string url; std::string seen; bool follow; const char* why; };
    const row rows[] = {
        {POIRecordLink(poiLinkEditPoiName, shown), "name Blue Cup", false, "the shown POI's name"},
        {POIRecordLink(poiLinkEditField, own), "field Blue Cup.Owner", false, "a field of the POI's own type"},
        {POIRecordLink(poiLinkEditField, inherited) + u"/", "field Blue Cup.Phone", false, "inherited; final slash"},
        {POIRecordLink(poiLinkAddNote, shown), "note Blue Cup", false, "the shown POI's note"},
        {u"tel://555%2012", "dial 555 12", false, "a number"},
        {u"https://example.org/a?b=1", "web https://example.org/a?b=1", true, "web links go to the view"},
        {u"MAILTO:ann@example.org", "web MAILTO:ann@example.org", true, "schemes ignore case"},
        {u"ftp://example.org/f", "web ftp://example.org/f", true, "ftp"},
        {fileUrl, "file " + u8(files) + "/attach/a b.txt", false, "an attachment"},
        {FileUrl(files + u"/attach/sub/c.txt"), "file " + u8(files) + "/attach/sub/c.txt", false, "below it"},
        {FileUrl(files + u"/Res/note.png"), "file " + u8(files) + "/Res/note.png", false, "a program picture"},
        {POIFileLink(files + u"/attach/a b.txt"), "file " + u8(files) + "/attach/a b.txt", false, "the page's own file link"},
        {u"POIFILE" + fileUrl.substr(4), "file " + u8(files) + "/attach/a b.txt", false, "its scheme in capitals"},
        {u"Mailto:ann@example.org", "web Mailto:ann@example.org", true, "mixed case"},
        {POIFileLink(files + u"/outside/secret.txt"), "refused", false, "own file link outside the folders"},
        {POIFileLink(files + u"/attach/../outside/secret.txt"), "refused", false, "own file link climbing out"},
        {POIFileLink(files + u"/attach/invoice\u202Etxt.desktop"), "refused", false, "a right-to-left override"},
        {POIFileLink(files + u"/attach/a\u2066b.txt"), "refused", false, "a bidi isolate"},
        {POIFileLink(files + u"/attach/a\nb.txt"), "refused", false, "a line break, encoded"},
        {u"https://example.org/\nx", "refused", false, "a raw control character"},
        {u"https://example.org/\u0085x", "refused", false, "a raw C1 control"},
        // Refused: stale, foreign, wrong kind, malformed.
        {u"editpoiname://9/" + vuUtf8ToUtf16(std::to_string(staleId)), "refused", false, "a deleted POI"},
        {staleFieldLink, "refused", false, "a removed field"},
        {POIRecordLink(poiLinkEditPoiName, second), "refused", false, "another POI's name"},
        {POIRecordLink(poiLinkAddNote, second), "refused", false, "another POI's note"},
        {POIRecordLink(poiLinkEditField, foreign), "refused", false, "a field outside the type chain"},
        {u"editfield://9/" + s, "refused", false, "a POI where a field belongs"},
        {u"editpoiname://4/" + vuUtf8ToUtf16(std::to_string(own->id)), "refused", false, "a field where a POI belongs"},
        {u"editpoiname://9/0" + s, "refused", false, "leading zero"},
        {u"editpoiname://9/" + s + u"x", "refused", false, "junk after the id"},
        {u"editpoiname://9/99999999999", "refused", false, "id out of range"},
        {u"editpoiname:9/" + s, "refused", false, "no slashes"},
        {u"editpoiname://" + s, "refused", false, "no object type"},
        {u"tel://555;rm", "refused", false, "not a number"},
        {u"tel://" + std::u16string(64, u'5'), "dial " + std::string(64, '5'), false, "the longest number"},
        {u"tel://" + std::u16string(65, u'5'), "refused", false, "one digit too many"},
        {u"tel://", "refused", false, "no number"},
        {u"javascript:alert(1)", "refused", false, "script"},
        {u"data:text/html,<b>x</b>", "refused", false, "data"},
        {u"about:blank", "refused", false, "about"},
        {u"no scheme", "refused", false, "no scheme"},
        {FileUrl(files + u"/outside/secret.txt"), "refused", false, "a file outside the folders"},
        {FileUrl(files + u"/attach/../outside/secret.txt"), "refused", false, "climbing out"},
        {u"file://" + files + u"/attach/%2E%2E/outside/secret.txt", "refused", false, "climbing out, encoded"},
        {FileUrl(files + u"/attach/link.txt"), "refused", false, "a symbolic link out"},
        {FileUrl(files + u"/attach/out/secret.txt"), "refused", false, "a linked folder out"},
        {FileUrl(files + u"/attach/sub"), "refused", false, "a folder"},
        {FileUrl(files + u"/attach/missing.txt"), "refused", false, "a missing file"},
        {u"file://host" + files + u"/attach/a%20b.txt", "refused", false, "another host"},
        {u"file://" + files + u"/attach/a%2", "refused", false, "broken percent sequence"},
        {FileUrl(files + u"/attach"), "refused", false, "the folder itself"},
    };
    for (const row& r : rows) {
        // seen is cleared first so a refusal recorded by an earlier row cannot pass for this one.
        handler.seen.clear();
        // The failure message carries the row's reason and, on the second check, the URL as UTF-8.
        EXPECT_EQ(r.follow, router.Route(r.url)) << r.why;
        EXPECT_EQ(r.seen, handler.seen) << r.why << ": " << u8(r.url);
    }

    // On the notes summary any live POI's note may be opened, and nothing else.
    router.SetContext({db(), 0, true, {}});
    handler.seen.clear();
    // The shown id is 0 here and the summary flag is set, so only the note link of a POI other
    // than the shown one passes.
    router.Route(POIRecordLink(poiLinkAddNote, second));
    EXPECT_EQ("note Pier", handler.seen);
    router.Route(POIRecordLink(poiLinkEditPoiName, second));
    EXPECT_EQ("refused", handler.seen);
    // No project: no record is live.
    router.SetContext({nullptr, shown->id, false, {}});
    // With no database the link is refused even though its id matches the shown POI.
    router.Route(POIRecordLink(poiLinkEditPoiName, shown));
    EXPECT_EQ("refused", handler.seen);
}

TEST(POIPageTextTest, EscapingAndEncodingRoundTrip) {
    // All five of <, >, &, " and ' are replaced by entities, and empty text stays empty.
    EXPECT_EQ(u"&lt;b&gt;&amp;&quot;&#39;x", HtmlEscaped(u"<b>&\"'x"));
    EXPECT_EQ(u"", HtmlEscaped(u""));
    struct row { std::u16string text; std::u16string encoded; };
    const row rows[] = {
        {u"a-b_c.d~", u"a-b_c.d~"},
        {u"a b/c", u"a%20b%2Fc"},
        {u"\u00E9\u20AC", u"%C3%A9%E2%82%AC"},
        {u"\U0001F600", u"%F0%9F%98%80"},
        {u"%&?#", u"%25%26%3F%23"},
    };
    // Each text is encoded and then decoded back. Only letters, digits and -_.~ pass through;
    // everything else becomes UTF-8 bytes in upper-case hex. For example, é becomes %C3%A9, and
    // U+1F600, a surrogate pair in UTF-16, becomes the four bytes %F0%9F%98%80.
    for (const row& r : rows) {
        std::u16string encoded;
        AppendPercentEncoded(encoded, r.text);
        EXPECT_EQ(u8(r.encoded), u8(encoded));
        std::u16string decoded;
        ASSERT_TRUE(PercentDecode(encoded, decoded));
        EXPECT_EQ(u8(r.text), u8(decoded));
    }
    // out starts as "kept" to show that a failed decode leaves the output untouched.
    std::u16string out = u"kept";
    // Each input is broken in its own way: a lone %, one hex digit, non-hex digits, a byte that
    // cannot start UTF-8, and a UTF-8 sequence cut short.
    for (const char16_t* bad : {u"%", u"%4", u"%zz", u"%FF", u"%C3"}) {
        EXPECT_FALSE(PercentDecode(bad, out)) << u8(bad);
        EXPECT_EQ(u"kept", out);
    }
    // FileUrl percent-encodes the space and the é but keeps the slashes, and an empty path gives
    // the bare scheme.
    EXPECT_EQ(u"file:///a%20b/%C3%A9.png", FileUrl(u"/a b/\u00E9.png"));
    EXPECT_EQ(u"file://", FileUrl(u""));
}

}  // namespace
