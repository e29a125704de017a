/*
 * Checks that WritePrjHeader produces an exact UTF-16LE project header and that ReadPrjHeader,
 * given the root found by vuXParser_C, reports its name, poi and language and whether it is valid.
 * Files are written into a vuXmlScratch_C folder, read back as raw bytes for comparison, then
 * parsed. The parsing cases show that the parser's element table refuses some inputs before
 * ReadPrjHeader sees them, while ReadPrjHeader also checks the tag name itself. A file fault seam
 * makes opening or writing fail, and the test shows that no header file is left behind.
 */
#include "base/project/PrjHeader.h"

#include <gtest/gtest.h>

#include <string>

#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuStrPool.h"
#include "base/vusys/vuText.h"
#include "base/vuxml/vuXParser.h"
#include "tests/base/vuxml/vuXmlTestFiles.h"

namespace {

// FF FE, then the seven lines in UTF-16LE with CR LF line ends.
std::string expectedHeaderBytes(const char* language) {
    // The header text for one language value, with CR LF line ends. For "EN" it is 95 characters,
    // so the file holds 2 + 2 × 95 = 192 bytes, the size checked for code 1 below.
    const std::string text = std::string("<bwPROJECT\r\n    name=\"bwuser\"\r\n    language=\"") +
                             language + "\"\r\n    poi=\"bwuser.poi\"\r\n    >\r\n\r\n</bwPROJECT>\r\n";
    std::string bytes = "\xFF\xFE";
    // Every character here is ASCII, so its UTF-16LE unit is the byte itself followed by a zero
    // byte.
    for (char c : text) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

}  // namespace

TEST(PrjHeader, WritesTheHeaderByteForByteAndReadsItBack) {
    struct languageCase { int code; const char* text; int readBack; };
    // Codes 0, 1 and 7 all write "EN" and read back as English. Only 2 and 3 write CHT and CHS.
    const languageCase cases[] = {
        {0, "EN", prjLanguageEN}, {1, "EN", prjLanguageEN}, {2, "CHT", prjLanguageCHT},
        {3, "CHS", prjLanguageCHS}, {7, "EN", prjLanguageEN}};
    vuXmlScratch_C scratch;
    // The file already exists with other bytes, and every case writes over this same path, so each
    // exact byte comparison also shows that the previous contents were replaced whole.
    const std::u16string path = scratch.WriteBytes("bwuser.bwx", "an older file, replaced");
    for (const languageCase& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(WritePrjHeader(path.c_str(), c.code));
        const std::string bytes = vuXmlScratch_C::ReadBytes(path);
        EXPECT_EQ(expectedHeaderBytes(c.text), bytes);
        if (c.code == 1) {
            EXPECT_EQ(192u, bytes.size()) << "a new \"EN\" header";
        }

        vuXParser_C parser;
        // On a parse failure the parser's log is printed as UTF-8.
        ASSERT_TRUE(parser.ParseFile(path.c_str())) << vuUtf16ToUtf8(parser.GetLog().Str());
        const PrjHeader_S header = ReadPrjHeader(parser.GetRoot());
        EXPECT_TRUE(header.valid);
        // The header keeps the parser's root element itself, not a copy of it.
        EXPECT_EQ(parser.GetRoot(), header.root);
        EXPECT_EQ(std::u16string(u"bwuser"), header.name);
        EXPECT_EQ(std::u16string(u"bwuser.poi"), header.poi);
        EXPECT_EQ(c.readBack, header.language);
    }
    // A text editor that saved one stray byte (a newline) at the end leaves the header readable.
    ASSERT_TRUE(WritePrjHeader(path.c_str(), 2));
    // The CHT header is 2 + 2 × 96 = 194 bytes, so the copy is 195 bytes long. That odd length
    // leaves a trailing half of a UTF-16 unit that the parser must tolerate.
    const std::u16string edited = scratch.WriteBytes("edited.bwx", vuXmlScratch_C::ReadBytes(path) + "\n");
    vuXParser_C parser;
    ASSERT_TRUE(parser.ParseFile(edited.c_str())) << vuUtf16ToUtf8(parser.GetLog().Str());
    const PrjHeader_S header = ReadPrjHeader(parser.GetRoot());
    EXPECT_TRUE(header.valid);
    EXPECT_EQ(prjLanguageCHT, header.language);
}

TEST(PrjHeader, ChecksTheParsedHeader) {
    struct headerCase {
        const char* why;
        std::u16string text;
        bool parses;
        bool valid;
        int language;
    };
    // Language is read even when the header is refused: "no poi" still reports 2 for CHT. A
    // lower-case or unknown language leaves 1, the same value an absent language gives.
    const headerCase cases[] = {
        {"attributes in another order",
         u"<bwPROJECT poi=\"x.poi\" language=\"CHS\" name=\"n\"></bwPROJECT>", true, true, 3},
        {"no language: EN", u"<bwPROJECT name=\"n\" poi=\"p\"/>", true, true, 1},
        {"empty name and poi values still count as present",
         u"<bwPROJECT name=\"\" poi=\"\"/>", true, true, 1},
        {"language in lower case", u"<bwPROJECT name=\"n\" language=\"en\" poi=\"p\"/>", true,
         false, 1},
        {"an unknown language", u"<bwPROJECT name=\"n\" language=\"DE\" poi=\"p\"/>", true, false,
         1},
        {"no poi", u"<bwPROJECT name=\"n\" language=\"CHT\"/>", true, false, 2},
        {"no name", u"<bwPROJECT poi=\"p\"/>", true, false, 1},
        {"an extra attribute: the table refuses it already",
         u"<bwPROJECT name=\"n\" poi=\"p\" owner=\"x\"/>", false, false, 1},
        {"another root element", u"<PROJECT name=\"n\" poi=\"p\"/>", false, false, 1},
    };
    vuXmlScratch_C scratch;
    for (const headerCase& c : cases) {
        SCOPED_TRACE(c.why);
        const std::u16string path = scratch.WriteUtf16("bwuser.bwx", c.text);
        vuXParser_C parser;
        // A case the parser refuses still goes on to ReadPrjHeader with whatever root the parser
        // holds, and it must come out invalid.
        EXPECT_EQ(c.parses, parser.ParseFile(path.c_str())) << vuUtf16ToUtf8(parser.GetLog().Str());
        const PrjHeader_S header = ReadPrjHeader(parser.GetRoot());
        // valid is compared as nonzero, so it need not be a bool.
        EXPECT_EQ(c.valid, header.valid != 0);
        EXPECT_EQ(c.language, header.language);
    }
}

TEST(PrjHeader, RefusesARootOfAnotherNameAndNoRoot) {
    // Another table lets a root of another name through; the header check still refuses it.
    const vuXmlDtdRow_S table[] = {{u"bwproject", 0, nullptr, 2, u"name:S;poi:S", 0}, {}};
    vuXmlScratch_C scratch;
    const std::u16string path = scratch.WriteUtf16("h.bwx", u"<bwproject name=\"n\" poi=\"p\"/>");
    // The parser uses this table in place of its default one, so a lower-case root parses.
    vuXParser_C parser(nullptr, table);
    ASSERT_TRUE(parser.ParseFile(path.c_str()));
    EXPECT_FALSE(ReadPrjHeader(parser.GetRoot()).valid) << "the tag name is case-sensitive";
    // A null root is refused as well.
    EXPECT_FALSE(ReadPrjHeader(nullptr).valid);
}

TEST(PrjHeader, AFailedWriteLeavesNoHeader) {
    vuXmlScratch_C scratch;
    const std::u16string path = vuUtf8ToUtf16(scratch.Folder() + "/bwuser.bwx");
    // Opening fails in the first pass and writing in the second. Either way, no file, empty or
    // partial, may remain at the path.
    for (vuFileOp_E op : {vuFileOp_E::Open, vuFileOp_E::Write}) {
        vuScopedFileFault_C fault([op](vuFileOp_E o, std::u16string_view) { return o == op; });
        EXPECT_FALSE(WritePrjHeader(path.c_str(), 1));
        EXPECT_FALSE(vuFileExists(path));
    }
    // Without any fault, a path inside a folder that does not exist fails too.
    const std::u16string noFolder = vuUtf8ToUtf16(scratch.Folder() + "/missing/bwuser.bwx");
    EXPECT_FALSE(WritePrjHeader(noFolder.c_str(), 1));
}
