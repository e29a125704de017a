/*
 * Tests vuXParser_C, which reads a UTF-16 file with a byte-order mark, hands its units to expat
 * and builds a tree of vuXElement_S nodes checked against a table of vuXmlDtdRow_S rows. The
 * default table accepts the bwPROJECT header; a custom table and a vuStrPool_C can be given to the
 * constructor. Each parse appends messages to the parser's log, ending with a success or failure
 * line, and a failed parse leaves no root. The table is checked when the parser is built, and a
 * broken table makes every later parse fail. XmlDomLoader_C runs parses for a caller, keeping the
 * latest tree and copying table errors into the caller's log.
 */
#include "base/vuxml/vuXParser.h"

#include <gtest/gtest.h>

#include <string>

#include "base/vusys/vuStrPool.h"
#include "base/vusys/vuText.h"
#include "tests/base/vuxml/vuXmlTestFiles.h"

namespace {

const std::u16string header =
    u"<bwPROJECT\r\n"
    u"    name=\"bwuser\"\r\n"
    u"    language=\"EN\"\r\n"
    u"    poi=\"bwuser.poi\"\r\n"
    u"    >\r\n"
    u"\r\n"
    u"</bwPROJECT>\r\n";

// Returns the parser's accumulated log so that the whole text can be compared at once.
std::u16string log16(const vuXParser_C& p) { return p.GetLog().Str(); }

// The line each failed file parse appends last; expected logs are an error message followed by
// this line.
std::u16string failedLine(const std::u16string& path) {
    return u"--- Parsing " + path + u" failed. \n";
}

// A small document type with nesting, text and listed values, for the tree's shape.
const vuXmlDtdRow_S nestedTable[] = {
    {u"book", 0, nullptr, 1, u"kind:F:atlas:guide", 0},
    {u"chapter", 1, u"book", 1, u"title:S", 1},
    {u"note", 2, u"book:chapter  ", 0, nullptr, 1},
    {nullptr, 0, nullptr, 0, nullptr, 0},
};

}  // namespace

TEST(vuXParser, ReadsTheProjectHeaderIntoATree) {
    vuXmlScratch_C scratch;
    // Blank lines, tabs and spaces between the lines are not text.
    std::u16string spaced = header;
    // Whitespace-only text inside the root is dropped. The root still has no text nodes, even
    // though the default table rejects real text there (see the failure cases).
    spaced.insert(spaced.find(u"</bw"), u"\t  \n\t\r\n");
    const std::u16string path = scratch.WriteUtf16("bwuser.bwx", spaced);

    vuXParser_C parser;
    ASSERT_TRUE(parser.ParseFile(path.c_str())) << vuUtf16ToUtf8(log16(parser));
    // The success line carries the path exactly as passed in.
    EXPECT_EQ(u"--- Parsing " + path + u" successed. \n", log16(parser));

    const vuXElement_S* root = parser.GetRoot();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(vuXNodeElement, root->kind);
    EXPECT_EQ(0, root->level);
    EXPECT_EQ(nullptr, root->parent);
    EXPECT_EQ(std::u16string(u"bwPROJECT"), root->name);
    EXPECT_EQ(0, root->childCount);
    EXPECT_EQ(0, root->textCount);
    // Attributes form a list in document order, linked through next. Each sits at level 1 with the
    // element as parent, and attributeTail is the third.
    ASSERT_EQ(3, root->attributeCount);
    const char16_t* expected[][2] = {
        {u"name", u"bwuser"}, {u"language", u"EN"}, {u"poi", u"bwuser.poi"}};
    const vuXAttribute_S* a = root->attributeHead;
    for (const auto& pair : expected) {
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(vuXNodeAttribute, a->kind);
        EXPECT_EQ(1, a->level);
        EXPECT_EQ(root, a->parent);
        EXPECT_EQ(std::u16string(pair[0]), a->name);
        EXPECT_EQ(std::u16string(pair[1]), a->value);
        a = static_cast<const vuXAttribute_S*>(a->next);
    }
    EXPECT_EQ(nullptr, a);
    EXPECT_EQ(root->attributeTail, static_cast<const vuXAttribute_S*>(root->attributeHead->next->next));
}

TEST(vuXParser, BuildsNestedElementsWithPooledNames) {
    vuXmlScratch_C scratch;
    const std::u16string path = scratch.WriteUtf16(
        "book.xml",
        u"<book kind=\"atlas\"><chapter title=\"One\">Harbour &amp; walk<note>n</note></chapter>"
        u"<chapter title=\"Two\"/><note/></book>");
    // With a pool given, names and values are interned there, so comparing pointers with
    // pool.Intern shows where they live.
    vuStrPool_C pool(4096);
    // nestedTable lets chapter sit under book, and note under book or chapter. The parent list is
    // colon-separated and its count of 2 matches the two names, trailing blanks and all.
    vuXParser_C parser(&pool, nestedTable);
    ASSERT_TRUE(parser.ParseFile(path.c_str())) << vuUtf16ToUtf8(log16(parser));

    const vuXElement_S* book = parser.GetRoot();
    ASSERT_NE(nullptr, book);
    EXPECT_EQ(pool.Intern(u"book"), book->name) << "names are interned in the given pool";
    ASSERT_EQ(3, book->childCount);
    const auto* one = book->childHead;
    const auto* two = static_cast<const vuXElement_S*>(one->next);
    const auto* note = static_cast<const vuXElement_S*>(two->next);
    EXPECT_EQ(book->childTail, note);
    EXPECT_EQ(nullptr, note->next);
    EXPECT_EQ(pool.Intern(u"chapter"), one->name);
    // Both chapter elements share one name pointer because interning returns the same entry for
    // equal text.
    EXPECT_EQ(one->name, two->name) << "equal names are one pointer";
    EXPECT_EQ(pool.Intern(u"note"), note->name);
    // Children hang in document order from childHead through next, with childTail on the last;
    // each child is at level 1 below a root at level 0.
    for (const vuXElement_S* e : {one, two, note}) {
        EXPECT_EQ(1, e->level);
        EXPECT_EQ(book, e->parent);
    }
    // Attribute values are interned too, and an attribute sits one level below its element:
    // chapter at 1, its title at 2.
    EXPECT_EQ(pool.Intern(u"Two"), two->attributeHead->value);
    EXPECT_EQ(2, two->attributeHead->level);

    // expat hands "Harbour ", "&" and " walk" over separately: one text node each.
    ASSERT_EQ(3, one->textCount);
    std::u16string joined;
    // Text nodes keep their characters in name. Joining them turns the &amp; entity back into a
    // plain &.
    for (const vuXNode_S* t = one->textHead; t; t = t->next) {
        EXPECT_EQ(vuXNodeText, t->kind);
        EXPECT_EQ(3, t->level);
        EXPECT_EQ(one, t->parent);
        joined += t->name;
    }
    EXPECT_EQ(u"Harbour & walk", joined);
    // Levels below chapter (level 1): its text at 3, its nested note at 2, and that note's text at
    // 4. Text is two levels below its element, while attributes and child elements are one.
    ASSERT_EQ(1, one->childCount);
    EXPECT_EQ(2, one->childHead->level);
    EXPECT_EQ(4, one->childHead->textHead->level);
}

TEST(vuXParser, RefusesWhatTheTableDoesNotAllow) {
    struct failCase {
        const char* why;
        std::u16string content;
        std::u16string message;  // the log before the "--- Parsing ... failed." line
    };
    // Each message names the broken rule with expat's 1-based line and 0-based column. In the
    // eighth case, the start tag <bwPROJECT name="a"> is 20 units long, so the x begins at col 20.
    // A table error is logged once, and expat's own later errors do not replace it.
    const failCase cases[] = {
        {"text inside the root element",
         u"<bwPROJECT name=\"a\" poi=\"b\">\r\n  x\r\n</bwPROJECT>",
         u"Error: invalid characters   x in tag (bwPROJECT) (ln:2, col:0).\n"},
        {"an element below the root, which lists no children",
         u"<bwPROJECT name=\"a\" poi=\"b\">\r\n  <child/>\r\n</bwPROJECT>",
         u"Error: Invalid tag name child (ln:2, col:2).\n"},
        {"another root element",
         u"<other name=\"a\"/>",
         u"Error: Invalid tag name other (ln:1, col:0).\n"},
        {"an attribute the table does not declare",
         u"<bwPROJECT\r\n    name=\"a\"\r\n    extra=\"1\"\r\n    poi=\"b\">\r\n</bwPROJECT>",
         u"Error: Invalid tag (bwPROJECT) attribute extra=1 (ln:1, col:0).\n"},
        {"a missing end tag (expat's own message and position)",
         u"<bwPROJECT name=\"a\" poi=\"b\">\r\n",
         u"Error: no element found (ln:2, col:0).\n"},
        {"a mismatched end tag",
         u"<bwPROJECT name=\"a\" poi=\"b\">\r\n</bwPROJECTS>",
         u"Error: mismatched tag (ln:2, col:2).\n"},
        {"the first error stands: a later missing end tag does not replace it",
         u"<bwPROJECT name=\"a\">\r\n<child>text",
         u"Error: Invalid tag name child (ln:2, col:0).\n"},
        {"text in the root, then more callbacks in the same chunk",
         u"<bwPROJECT name=\"a\">x</bwPROJECT><",
         u"Error: invalid characters x in tag (bwPROJECT) (ln:1, col:20).\n"},
        {"an empty file after the byte-order mark", u"",
         u"Error: no element found (ln:1, col:0).\n"},
    };
    // A fresh parser for each case, so every log holds only that file's messages; bad.bwx is
    // rewritten each time.
    vuXmlScratch_C scratch;
    for (const failCase& c : cases) {
        SCOPED_TRACE(c.why);
        const std::u16string path = scratch.WriteUtf16("bad.bwx", c.content);
        vuXParser_C parser;
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        EXPECT_EQ(c.message + failedLine(path), log16(parser));
        // After any failure, GetRoot is null.
        EXPECT_EQ(nullptr, parser.GetRoot());
    }
}

TEST(vuXParser, FileLevelFailures) {
    vuXmlScratch_C scratch;
    {
        SCOPED_TRACE("no byte-order mark: the file does not open");
        // Without the mark the file does not open. The log then holds only the open error, with no
        // closing "failed" line.
        const std::u16string path = scratch.WriteUtf16("nobom.bwx", header, false);
        vuXParser_C parser;
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        EXPECT_EQ(u"Error: open " + path + u" file failed.\n", log16(parser));
    }
    {
        SCOPED_TRACE("a missing file");
        const std::u16string path = vuUtf8ToUtf16(scratch.Folder() + "/none.bwx");
        vuXParser_C parser;
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        EXPECT_EQ(u"Error: open " + path + u" file failed.\n", log16(parser));
    }
    {
        SCOPED_TRACE("a unit 0 ends the input: the rest is never seen");
        std::u16string cut = header;
        cut.insert(cut.find(u"</bw"), 1, u'\0');
        const std::u16string path = scratch.WriteUtf16("zero.bwx", cut);
        vuXParser_C parser;
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        EXPECT_EQ(u"Error: no element found (ln:7, col:0).\n" + failedLine(path), log16(parser));
    }
    {
        SCOPED_TRACE("a unit 0 after the document is harmless");
        const std::u16string path = scratch.WriteUtf16("tail.bwx", header + u'\0' + u"junk");
        vuXParser_C parser;
        EXPECT_TRUE(parser.ParseFile(path.c_str())) << vuUtf16ToUtf8(log16(parser));
    }
    {
        SCOPED_TRACE("the file is read as units: a lone byte at the end is no unit and is dropped");
        const std::u16string path =
            scratch.WriteBytes("odd.bwx", vuXmlScratch_C::Utf16Bytes(header) + "\n");
        vuXParser_C parser;
        EXPECT_TRUE(parser.ParseFile(path.c_str())) << vuUtf16ToUtf8(log16(parser));
        ASSERT_NE(nullptr, parser.GetRoot());
    }
    {
        SCOPED_TRACE("a cut header with a lone byte still fails: its element is not closed");
        const std::u16string cut = header.substr(0, header.find(u"</bw"));
        const std::u16string path = scratch.WriteBytes("cut.bwx", vuXmlScratch_C::Utf16Bytes(cut) + "<");
        vuXParser_C parser;
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        EXPECT_EQ(u"Error: no element found (ln:7, col:0).\n" + failedLine(path), log16(parser));
        EXPECT_EQ(nullptr, parser.GetRoot());
    }
    {
        SCOPED_TRACE("a file over the size cap is refused before parsing");
        std::u16string big = header;
        // The header's 95 units are 190 bytes, plus 2 for the mark, plus 32768 spaces at 2 bytes
        // each, giving 65728. The size therefore counts the mark, and the cap printed is
        // maxFileBytes itself.
        big.insert(big.find(u"</bw"), std::u16string(vuXParser_C::maxFileBytes / 2, u' '));
        const std::u16string path = scratch.WriteUtf16("big.bwx", big);
        vuXParser_C parser;
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        EXPECT_EQ(u"Error: " + path + u" file is too large (65728 bytes, at most 65536).\n",
                  log16(parser));
    }
}

TEST(vuXParser, CharacterPairSplitAtTheChunkBoundary) {
    // The input goes to expat in chunks of 4095 units; a surrogate pair whose first unit is the
    // last of a chunk must come back whole, in an attribute value and in character data.
    vuXmlScratch_C scratch;
    const std::u16string pair = u"\U0001F600";
    {
        const std::u16string head = u"<bwPROJECT poi=\"p\" name=\"";
        // The head is 25 units, so 4069 filler units bring the pair's first unit to index 4094,
        // the last of a 4095-unit chunk. é and z follow so the value also ends in non-ASCII text
        // after the join.
        const std::u16string value =
            std::u16string(4094 - head.size(), u'a') + pair + u"\u00E9z";
        const std::u16string path =
            scratch.WriteUtf16("split.bwx", head + value + u"\"></bwPROJECT>");
        vuXParser_C parser;
        ASSERT_TRUE(parser.ParseFile(path.c_str())) << vuUtf16ToUtf8(log16(parser));
        // name is the second attribute written, so it is the tail.
        EXPECT_EQ(value, std::u16string(parser.GetRoot()->attributeTail->value));
    }
    {
        const std::u16string head = u"<book><chapter title=\"t\">";
        // <book><chapter title="t"> is also 25 units, so the pair again begins at index 4094.
        const std::u16string text = std::u16string(4094 - head.size(), u'b') + pair + u"c";
        const std::u16string path =
            scratch.WriteUtf16("split.xml", head + text + u"</chapter></book>");
        vuXParser_C parser(nullptr, nestedTable);
        ASSERT_TRUE(parser.ParseFile(path.c_str())) << vuUtf16ToUtf8(log16(parser));
        std::u16string joined;
        // The text may arrive as several nodes; only their joined units are compared.
        for (const vuXNode_S* t = parser.GetRoot()->childHead->textHead; t; t = t->next) {
            joined += t->name;
        }
        EXPECT_EQ(text, joined);
    }
}

TEST(vuXParser, ABrokenTableFailsEveryParse) {
    struct tableCase {
        const char* why;
        vuXmlDtdRow_S rows[3];
        std::u16string message;
    };
    // In each row, the second and fourth fields are counts that must match the colon-separated
    // lists in the third and fifth. Each attribute needs exactly one known type letter after its
    // name, and a zeroed row ends the table.
    const tableCase cases[] = {
        {"two parents announced, one listed",
         {{u"a", 0, nullptr, 0, nullptr, 0}, {u"b", 2, u"a", 0, nullptr, 0}, {}},
         u"Error: (DTD table) parent no (2), and list (a) are not consistent in tag (b)\n"},
        {"a parent that is not in the table",
         {{u"a", 0, nullptr, 0, nullptr, 0}, {u"b", 1, u"c", 0, nullptr, 0}, {}},
         u"Error: (DTD table) can not find the parent tag (c) of tag (b)\n"},
        {"attribute count and list differ",
         {{u"a", 0, nullptr, 2, u"x:S", 0}, {}, {}},
         u"Error: (DTD table) attribute no (2), and list (x:S) are not consistent in tag (a)\n"},
        {"an unknown type letter",
         {{u"a", 0, nullptr, 1, u"x:Q", 0}, {}, {}},
         u"Error: (DTD table), wrong attribute data (x:Q).\n"},
        {"a type of two letters",
         {{u"a", 0, nullptr, 1, u"x:SF", 0}, {}, {}},
         u"Error: (DTD table), wrong attribute data (x:SF).\n"},
        {"no type at all",
         {{u"a", 0, nullptr, 1, u"x", 0}, {}, {}},
         u"Error: (DTD table), wrong attribute data (x).\n"},
    };
    vuXmlScratch_C scratch;
    const std::u16string path = scratch.WriteUtf16("a.xml", u"<a/>");
    for (const tableCase& c : cases) {
        SCOPED_TRACE(c.why);
        vuXParser_C parser(nullptr, c.rows);
        // The table is checked in the constructor, so the flag and the message exist before any
        // parse. Each parse then adds only the init failure line, with no open or parsing message.
        EXPECT_TRUE(parser.IsDtdFailed());
        EXPECT_EQ(c.message, log16(parser));
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        EXPECT_EQ(c.message + u"--- Parsing failed on init DTD table. \n", log16(parser));
    }
    {
        SCOPED_TRACE("an empty table allows nothing");
        // A table of one zeroed row builds without error but accepts no element, so even <a/>
        // fails at its start tag.
        const vuXmlDtdRow_S empty[] = {{}};
        vuXParser_C parser(nullptr, empty);
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        EXPECT_EQ(u"Error: Invalid tag name a (ln:1, col:0).\n" + failedLine(path),
                  log16(parser));
    }
}

TEST(vuXParser, LoaderKeepsTheTableMessagesAndTheLatestTree) {
    vuXmlScratch_C scratch;
    const std::u16string good = scratch.WriteUtf16("good.bwx", header);
    const std::u16string bad = scratch.WriteUtf16("bad.bwx", u"<bwPROJECT>");
    vuStrPool_C pool(1024);
    vuWString_C log(u"before\n");
    // The loader gets a pool and a log that already holds text. The checks below show that this
    // log receives table errors but not parse messages, which stay in the parser returned by
    // GetParser.
    XmlDomLoader_C loader(&pool, &log);

    ASSERT_TRUE(loader.ParseFile(good.c_str()));
    ASSERT_NE(nullptr, loader.GetRoot());
    EXPECT_EQ(pool.Intern(u"bwPROJECT"), loader.GetRoot()->name);
    EXPECT_EQ(u"before\n", log.Str()) << "the parse's own messages stay in the parser";

    EXPECT_FALSE(loader.ParseFile(bad.c_str()));
    EXPECT_EQ(nullptr, loader.GetRoot());
    EXPECT_EQ(u"Error: no element found (ln:1, col:11).\n" + failedLine(bad),
              loader.GetParser()->GetLog().Str());

    const vuXmlDtdRow_S broken[] = {{u"a", 1, u"b", 0, nullptr, 0}, {}};
    // A table passed with the call is used for that parse. Its error is appended to the caller's
    // log after "before".
    EXPECT_FALSE(loader.ParseFile(good.c_str(), broken));
    EXPECT_EQ(u"before\nError: (DTD table) can not find the parent tag (b) of tag (a)\n", log.Str());

    // Without a pool or a log the loader still parses; the name is compared by content since there
    // is no pool to intern against.
    XmlDomLoader_C own;
    EXPECT_TRUE(own.ParseFile(good.c_str()));
    EXPECT_EQ(std::u16string(u"bwPROJECT"), own.GetRoot()->name);
}

// Calling Parse directly on a freshly built parser is expected to end the process with status 1.
TEST(vuXParserDeathTest, OperationWithoutAnExpatParserIsFatal) {
    vuXParser_C parser;
    EXPECT_EXIT(parser.Parse(u"<a/>", -1, true), ::testing::ExitedWithCode(1), "");
}
