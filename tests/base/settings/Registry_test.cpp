#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuText.h"
#include "base/settings/Registry.h"
#include "tests/support/testFolder.h"

#include <wx/debug.h>
#include <wx/string.h>

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view optionsKey = u"Software\\Brenwick Applications\\Ravlet\\OptionsSetting";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_) ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
    }
    std::string confPath() const { return root_ + "/config/ravlet/ravlet.conf"; }
    std::string savedBytes() const {
        std::ifstream in(confPath(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    testFolder_C folder_{"registry"};
    const std::string root_ = folder_.Native();
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace

TEST_F(RegistryTest, SetGetAcrossInstancesAndCase) {
    EXPECT_EQ(vuUtf8ToUtf16(confPath()), RegSettingsFilePath(RegRoot_E::Desktop));
    {
        CRegistry reader(0);
        EXPECT_FALSE(reader.Open(optionsKey)) << "a missing key is not made without mode 1";
        EXPECT_FALSE(reader.GetLastError().empty());
        EXPECT_FALSE(reader[u"Workspace_Location"].HasValue());
    }
    const std::u16string longValue = std::u16string(5000, u'w') + u"\u00E9";
    {
        CRegistry writer(CRegistry::modeCreate);
        ASSERT_TRUE(writer.Open(optionsKey));
        EXPECT_TRUE(writer[u"Workspace_Location"].SetString(u"/home/u/Documents/Ravlet_Workspace"));
        EXPECT_TRUE(writer[u"Long"].SetString(longValue));
        EXPECT_TRUE(writer[u"Odd"].SetString(u"  $HOME/x \\ \"q\"\nline two  "));
        EXPECT_TRUE(writer[u"AppViewOptions_ShowCalibPoint"].SetNumber(1));
        EXPECT_EQ(&writer[u"long"], &writer[u"LONG"]) << "one entry whatever the case";
    }
    CRegistry reader(0);
    ASSERT_TRUE(reader.Open(u"software/brenwick applications/RAVLET/optionssetting"))
        << "key parts compare without case";
    EXPECT_EQ(u"/home/u/Documents/Ravlet_Workspace", reader[u"WORKSPACE_location"].GetString());
    EXPECT_EQ(longValue, reader[u"long"].GetString()) << "a long value comes back whole";
    EXPECT_EQ(u"  $HOME/x \\ \"q\"\nline two  ", reader[u"odd"].GetString()) << "no expansion, no trimming";
    EXPECT_EQ(u"1", reader[u"AppViewOptions_ShowCalibPoint"].GetString());
    EXPECT_EQ(1u, reader[u"AppViewOptions_ShowCalibPoint"].GetNumber());
    EXPECT_FALSE(reader[u"NotThere"].HasValue());

    // The file on disk holds the writes (another process would read them).
    std::ifstream in(confPath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("[Software/Brenwick\\ Applications/Ravlet/OptionsSetting]"));
    EXPECT_NE(std::string::npos, text.str().find("Long=" + std::string(5000, 'w') + "\xC3\xA9\n"));

    // A write in another letter case replaces the value rather than adding a second one.
    CRegistry again(CRegistry::modeCreate);
    ASSERT_TRUE(again.Open(optionsKey));
    again[u"workspace_LOCATION"].SetString(u"/new");
    CRegistry fresh(0);
    ASSERT_TRUE(fresh.Open(optionsKey));
    EXPECT_EQ(u"/new", fresh[u"Workspace_Location"].GetString());
    EXPECT_EQ(4, fresh.GetEntryCount());
}

TEST_F(RegistryTest, RereadModeAndUnwritableNames) {
    CRegistry watcher(CRegistry::modeCreate | CRegistry::modeReread);
    ASSERT_TRUE(watcher.Open(u"Software\\Brenwick\\Ravlet", RegRoot_E::Handheld));
    EXPECT_EQ(u"", watcher[u"Workspace"].GetString());
    CRegistry writer(CRegistry::modeCreate);
    ASSERT_TRUE(writer.Open(u"\\Software\\Brenwick\\Ravlet", RegRoot_E::Handheld));
    writer[u"workspace"].SetString(u"/media/u/card/Ravlet_Workspace");
    EXPECT_EQ(u"/media/u/card/Ravlet_Workspace", watcher[u"Workspace"].GetString()) << "mode 4 reads again";
    EXPECT_TRUE(fs::exists(root_ + "/config/ravlet/handheld.conf"));
    EXPECT_FALSE(fs::exists(confPath())) << "the two programs keep separate files";

    EXPECT_FALSE(writer[u"a/b"].SetString(u"x")) << "a slash would name a group";
    EXPECT_NE(std::u16string::npos, writer.GetLastError().find(u"a/b"));
    EXPECT_FALSE(writer[u""].SetString(u"x"));
    EXPECT_FALSE(writer.GetLastError().empty());
    CRegistry bad(CRegistry::modeCreate);
    EXPECT_FALSE(bad.Open(u"Software\\..\\Other"));
    EXPECT_NE(std::u16string::npos, bad.GetLastError().find(u".."));
    {
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Write; });
        EXPECT_FALSE(writer[u"x"].SetString(u"y")) << "a file that cannot be written is reported";
        EXPECT_NE(std::u16string::npos, writer.GetLastError().find(u"handheld.conf")) << vuUtf16ToUtf8(writer.GetLastError());
    }
    CRegistry closed(0);
    EXPECT_FALSE(closed[u"x"].SetString(u"y")) << "no key open";
    EXPECT_FALSE(closed.GetLastError().empty());
    EXPECT_EQ(u"y", closed[u"x"].GetString()) << "the entry still holds the value";
}

TEST_F(RegistryTest, AByteThatIsNotUtf8LosesNoOtherSetting) {
    // One hand-edited Latin-1 byte once made the whole file read as empty, and the next write
    // then replaced every other setting with nothing.
    fs::create_directories(root_ + "/config/ravlet");
    std::ofstream(confPath(), std::ios::binary)
        << "[Software/Ravlet]\nWorkspace_Location=/home/u/ws\nCity=Z\xFCrich\n";
    CRegistry reg(CRegistry::modeCreate);
    ASSERT_TRUE(reg.Open(u"Software\\Ravlet"));
    EXPECT_EQ(u"/home/u/ws", reg[u"Workspace_Location"].GetString());
    ASSERT_TRUE(reg[u"New"].SetString(u"x"));
    std::ifstream in(confPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ("[Software/Ravlet]\nWorkspace_Location=/home/u/ws\nCity=Z\xFCrich\nNew=x\n", text.str())
        << "the byte goes back as it was";
}

// Names the file cannot hold are refused with a text rather than written and lost; line breaks
// in a value come back as they were; a NUL in a value is refused, since it would end the file
// there (and every setting after it with it).
namespace {

// Makes the next access read the settings file again, as a new process would.
void reloadSettings() { RegResetSettingsFiles(); }

}  // namespace

TEST_F(RegistryTest, NamesAndValuesTheFileCannotHoldAreRefused) {
    CRegistry writer(CRegistry::modeCreate);
    ASSERT_TRUE(writer.Open(u"Software\\Ravlet"));
    ASSERT_TRUE(writer[u"Before"].SetString(u"kept"));
    for (const std::u16string& part : {std::u16string(u"A\0B", 3), std::u16string(u"A\rB"), std::u16string(u"A\nB")}) {
        CRegistry key(CRegistry::modeCreate);
        EXPECT_FALSE(key.Open(u"Software\\" + part)) << vuUtf16ToUtf8(part);
        EXPECT_FALSE(key.GetLastError().empty());
    }
    // A name ending in a blank would come back without it, as another name.
    for (const std::u16string& name : {std::u16string(u"A\0B", 3), std::u16string(u"A\rB"), std::u16string(u"Line\nFeed"),
                                       std::u16string(u"Form\f"), std::u16string(u"Tab\t"), std::u16string(u"Blank ")}) {
        EXPECT_FALSE(writer[name].SetString(u"x")) << vuUtf16ToUtf8(name);
        EXPECT_NE(std::u16string::npos, writer.GetLastError().find(u"cannot be stored"));
    }
    EXPECT_FALSE(writer[u"Nul"].SetString(std::u16string(u"a\0b", 3)));
    EXPECT_NE(std::u16string::npos, writer.GetLastError().find(u"NUL"));
    EXPECT_TRUE(writer[u"Breaks"].SetString(u"a\r\nb\rc\n"));
    EXPECT_TRUE(writer.GetLastError().empty());

    // The file holds what was accepted, whole, and another reader gets it back.
    std::ifstream in(confPath(), std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ("[Software]\n[Software/Ravlet]\nBefore=kept\nBreaks=a\\r\\nb\\rc\\n\n", saved.str());
    reloadSettings();
    CRegistry reader(0);
    ASSERT_TRUE(reader.Open(u"Software\\Ravlet"));
    EXPECT_EQ(u"kept", reader[u"Before"].GetString());
    EXPECT_EQ(u"a\r\nb\rc\n", reader[u"Breaks"].GetString());
}

namespace {

// wx shows a failed assertion as a dialog in a GUI program; here it fails the test.
class assertFails_C {
public:
    assertFails_C() : old_(wxSetAssertHandler(&assertFails_C::onAssert)) {}
    ~assertFails_C() { wxSetAssertHandler(old_); }
    assertFails_C(const assertFails_C&) = delete;
    assertFails_C& operator=(const assertFails_C&) = delete;

private:
    static void onAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
        ADD_FAILURE() << "wx assertion " << file.utf8_str() << ":" << line << " " << cond.utf8_str() << " "
                      << msg.utf8_str();
    }
    wxAssertHandler_t old_;
};

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(RAVLET_TEST_DATA_DIR) + "/settings/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

// A damaged file (a group header given twice, a line "=x") is read without an assertion: the
// good lines are read, the others are not, and every byte of them goes back at the next save.
TEST_F(RegistryTest, ADamagedFileIsReadWithoutAssertingAndKeepsItsLines) {
    struct damaged_S {
        std::string why;
        std::string bytes;
        std::vector<std::pair<std::u16string, std::u16string>> read;  // "name=value"; no value: not read
        std::string saved;  // after writing New=n into group A
    };
    const std::vector<damaged_S> cases = {
        {"repeated-group.conf", fixture("repeated-group.conf"), {}, "[A]\nNew=n\n[A]\n"},
        {"empty-name.conf", fixture("empty-name.conf"), {}, "[A]\nNew=n\n=x\n"},
        {"a repeated header in another case, with its section, and nameless entries",
         "[A]\nk=1\n[B]\nb=2\n [a/]\ny=3\n=x\n[C]\n = z\nc=4\n#ravlet-unread:a comment\n",
         {{u"A", u"k=1"}, {u"B", u"b=2"}, {u"C", u"c=4"}, {u"A", u"y="}, {u"B", u"y="}},
         "[A]\nk=1\nNew=n\n[B]\nb=2\n [a/]\ny=3\n=x\n[C]\n = z\nc=4\n#ravlet-unread:a comment\n"},
        {"lines ended by CR", "[A]\r[A]\r=x\r", {}, "[A]\nNew=n\n[A]\n=x\n"},
        {"backslash-empty-name.conf: a name that unescapes to nothing", fixture("backslash-empty-name.conf"), {},
         "[A]\nNew=n\n\\ =x\n"},
        {"names that come to nothing after the unchangeable mark, and names that keep a character",
         "[A]\n!=x\n!\\ =y\n\\\\=z\n", {{u"A", u"\\=z"}}, "[A]\n!=x\n!\\ =y\n\\\\=z\nNew=n\n"},
    };
    ASSERT_EQ("[A]\n[A]\n", cases[0].bytes);
    ASSERT_EQ("[A]\n=x\n", cases[1].bytes);
    assertFails_C asserts;
    for (const damaged_S& c : cases) {
        SCOPED_TRACE(c.why);
        fs::create_directories(root_ + "/config/ravlet");
        std::ofstream(confPath(), std::ios::binary | std::ios::trunc) << c.bytes;
        reloadSettings();
        CRegistry reg(CRegistry::modeCreate);
        ASSERT_TRUE(reg.Open(u"A"));
        for (const auto& [group, value] : c.read) {
            CRegistry g(0);
            ASSERT_TRUE(g.Open(group)) << vuUtf16ToUtf8(group);
            const size_t eq = value.find(u'=');
            const std::u16string name = value.substr(0, eq), text = value.substr(eq + 1);
            EXPECT_EQ(!text.empty(), g[name].HasValue()) << vuUtf16ToUtf8(value);
            EXPECT_EQ(text, g[name].GetString());
        }
        ASSERT_TRUE(reg[u"New"].SetString(u"n"));
        std::ifstream in(confPath(), std::ios::binary);
        std::stringstream saved;
        saved << in.rdbuf();
        // Every line of the file is still there, in its place; the new value joins its group.
        EXPECT_EQ(c.saved, saved.str());
    }
}

// A value whose bytes a lenient reader decodes beyond U+10FFFF reads without an assertion, its
// other characters kept; the bytes read as the stand-ins of bytes that are not text, and go back
// into the file as they were, whether the value is left alone or written again.
TEST_F(RegistryTest, BytesBeyondUnicodeReadWithoutAssertingAndSurviveASave) {
    const std::string bytes = fixture("beyond-unicode.conf");
    ASSERT_EQ("p=\xF5\xA4\xBE\xA2\n", bytes);
    // U+100000 + byte stands for a byte that is not text.
    const std::u16string standIns = u"\U001000F5\U001000A4\U001000BE\U001000A2";
    assertFails_C asserts;
    fs::create_directories(root_ + "/config/ravlet");
    std::ofstream(confPath(), std::ios::binary | std::ios::trunc) << bytes << "[A]\nq=a\xF5\xA4\xBE\xA2" "b\n";
    reloadSettings();
    CRegistry root(CRegistry::modeCreate);
    ASSERT_TRUE(root.Open(u""));
    EXPECT_EQ(standIns, root[u"p"].GetString());
    CRegistry a(CRegistry::modeCreate);
    ASSERT_TRUE(a.Open(u"A"));
    EXPECT_EQ(u"a" + standIns + u"b", a[u"q"].GetString()) << "the text around them is kept";
    ASSERT_TRUE(a[u"New"].SetString(u"n"));
    ASSERT_TRUE(a[u"q"].SetString(a[u"q"].GetString()));
    std::ifstream in(confPath(), std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ("p=\xF5\xA4\xBE\xA2\n[A]\nq=a\xF5\xA4\xBE\xA2" "b\nNew=n\n", saved.str());
}

// A well-formed character whose code point is one of the stand-ins for bytes (U+100080 to
// U+1000FF) was read as that stand-in and written back as one byte: a save without an edit
// changed the value. Every byte goes back as it was, whether the value is left alone or
// written again as read; the characters beside that range read as themselves.
TEST_F(RegistryTest, CharactersAtTheStandInsCodePointsSurviveASave) {
    struct charCase {
        std::string utf8;
        bool readAsItself;
        const char* why;
    };
    const charCase cases[] = {
        {"\xF4\x80\x82\x80", false, "U+100080, the first stand-in"},
        {"\xF4\x80\x83\xBF", false, "U+1000FF, the last stand-in"},
        {"\xF4\x80\x81\xBF", true, "U+10007F, just before them"},
        {"\xF4\x80\x84\x80", true, "U+100100, just after them"},
    };
    for (const charCase& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string bytes = "[A]\nk=a" + c.utf8 + "b\nother=1\n";
        fs::create_directories(root_ + "/config/ravlet");
        std::ofstream(confPath(), std::ios::binary | std::ios::trunc) << bytes;
        reloadSettings();
        CRegistry reg(0);
        ASSERT_TRUE(reg.Open(u"A"));
        const std::u16string value = reg[u"k"].GetString().Str();
        if (c.readAsItself) {
            EXPECT_EQ(u"a" + vuUtf8ToUtf16(c.utf8) + u"b", value);
        }
        ASSERT_TRUE(reg[u"other"].SetString(u"2"));
        EXPECT_EQ("[A]\nk=a" + c.utf8 + "b\nother=2\n", savedBytes()) << "a save of another value";
        ASSERT_TRUE(reg[u"k"].SetString(value));
        EXPECT_EQ("[A]\nk=a" + c.utf8 + "b\nother=2\n", savedBytes()) << "the value written again as read";
    }
}

// An entry marked unchangeable in the file ("!Language=EN") takes a write all the same: the line
// becomes an ordinary entry with the new value, which a new reader gets back.
TEST_F(RegistryTest, AWriteOverAnUnchangeableEntrySticks) {
    fs::create_directories(root_ + "/config/ravlet");
    std::ofstream(confPath(), std::ios::binary | std::ios::trunc) << fixture("immutable-entry.conf");
    reloadSettings();
    {
        CRegistry reg(CRegistry::modeCreate);
        ASSERT_TRUE(reg.Open(optionsKey));
        EXPECT_EQ(u"EN", reg[u"Language"].GetString());
        EXPECT_TRUE(reg[u"Language"].SetString(u"DE")) << vuUtf16ToUtf8(reg.GetLastError());
        EXPECT_EQ(u"DE", reg[u"Language"].GetString());
    }
    reloadSettings();
    CRegistry reader(0);
    ASSERT_TRUE(reader.Open(optionsKey));
    EXPECT_EQ(u"DE", reader[u"Language"].GetString());
    EXPECT_EQ(u"/home/u/ws", reader[u"WorkspacePath"].GetString());
    std::ifstream in(confPath(), std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(std::string::npos, saved.str().find("!Language")) << saved.str();
    EXPECT_NE(std::string::npos, saved.str().find("\nLanguage=DE\n")) << saved.str();
}

// Files the reader once misread: every value reads under its own group and name, a write
// sticks, nothing asserts, and a save gives back every byte it did not change.
TEST_F(RegistryTest, FilesTheReaderMisreadKeepTheirValuesAndBytes) {
    const std::string fe = "\xFE\x82\x80\x80\x80\x80\x80";  // a lead byte and six continuation bytes
    const std::u16string beyond = u"G\U001000F5\U001000A4\U001000BE\U001000A2";  // the bytes' stand-ins
    struct fileCase {
        std::string why;
        std::string bytes;
        std::u16string group, name, value;  // what reads before the write
        std::u16string written;             // then written under the same name
        std::string saved;
    };
    const fileCase cases[] = {
        {"\"[./B]\" names the group \".B\" as \"[.B]\" does: the second header is not read",
         "[.B]\nx=1\n[./B]\nx=2\n", u".B", u"x", u"1", u"3", "[.B]\nx=3\n[./B]\nx=2\n"},
        {"the same the other way round", "[./B]\nx=1\n[.B]\nx=2\n", u".B", u"x", u"1", u"3", "[./B]\nx=3\n[.B]\nx=2\n"},
        {"an entry given twice: the last one reads, and the write changes it",
         "[A]\nk=1\nk=2\n", u"A", u"k", u"2", u"3", "[A]\nk=1\nk=3\n"},
        {"an entry given twice in two spellings", "[A]\nSize=1\nsize=2\n", u"A", u"SIZE", u"2", u"3",
         "[A]\nSize=1\nSize=3\n"},
        {"a group whose name holds bytes beyond Unicode", "[G\xF5\xA4\xBE\xA2]\nv=3\n", beyond, u"v", u"3", u"4",
         "[G\xF5\xA4\xBE\xA2]\nv=4\n"},
        {"a lead byte with six continuation bytes in a value, left alone",
         "q=" + fe + "\n[A]\nk=1\n", u"A", u"k", u"1", u"2", "q=" + fe + "\n[A]\nk=2\n"},
        {"the same in a group's name", "[A" + fe + "]\nq=3\n[B]\nk=1\n", u"B", u"k", u"1", u"2",
         "[A" + fe + "]\nq=3\n[B]\nk=2\n"},
    };
    assertFails_C asserts;
    for (const fileCase& c : cases) {
        SCOPED_TRACE(c.why);
        fs::create_directories(root_ + "/config/ravlet");
        std::ofstream(confPath(), std::ios::binary | std::ios::trunc) << c.bytes;
        reloadSettings();
        {
            CRegistry reg(0);
            ASSERT_TRUE(reg.Open(c.group));
            EXPECT_EQ(c.value, reg[c.name].GetString());
            EXPECT_TRUE(reg[c.name].SetString(c.written)) << vuUtf16ToUtf8(reg.GetLastError());
        }
        EXPECT_EQ(c.saved, savedBytes());
        reloadSettings();
        CRegistry reader(0);
        ASSERT_TRUE(reader.Open(c.group));
        EXPECT_EQ(c.written, reader[c.name].GetString()) << "the write sticks";
    }
}

// A write that fails leaves the file as it was, also at the next save of another value.
TEST_F(RegistryTest, AFailedWriteIsNotSavedLater) {
    CRegistry writer(CRegistry::modeCreate);
    ASSERT_TRUE(writer.Open(u"Software\\Ravlet"));
    ASSERT_TRUE(writer[u"Size"].SetString(u"1"));
    {
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Write; });
        EXPECT_FALSE(writer[u"Size"].SetString(u"2"));
        EXPECT_FALSE(writer[u"Gone"].SetString(u"x"));
    }
    ASSERT_TRUE(writer[u"Other"].SetString(u"3"));
    EXPECT_EQ("[Software]\n[Software/Ravlet]\nSize=1\nOther=3\n", savedBytes());
    reloadSettings();
    CRegistry reader(0);
    ASSERT_TRUE(reader.Open(u"Software\\Ravlet"));
    EXPECT_EQ(u"1", reader[u"Size"].GetString());
    EXPECT_FALSE(reader[u"Gone"].HasValue());
}

// A value that the file gives again after an unchangeable entry ("!k=1" then "k=2") reads as
// the first; a write over it could not stick (the later line would win at the next read), so it
// is refused with a text, and the file stays as it was.
TEST_F(RegistryTest, AWriteOverAValueGivenAgainAfterAnUnchangeableOneIsRefused) {
    fs::create_directories(root_ + "/config/ravlet");
    const std::string bytes = "[A]\n!k=1\nK=2\nother=3\n";
    std::ofstream(confPath(), std::ios::binary | std::ios::trunc) << bytes;
    reloadSettings();
    {
        CRegistry reg(CRegistry::modeCreate);
        ASSERT_TRUE(reg.Open(u"A"));
        EXPECT_EQ(u"1", reg[u"k"].GetString());
        EXPECT_FALSE(reg[u"k"].SetString(u"9"));
        EXPECT_NE(std::u16string::npos, reg.GetLastError().find(u"more than once")) << vuUtf16ToUtf8(reg.GetLastError());
        EXPECT_TRUE(reg[u"other"].SetString(u"4")) << "the other values still take writes";
    }
    EXPECT_EQ("[A]\n!k=1\nK=2\nother=4\n", savedBytes());
    reloadSettings();
    CRegistry reader(0);
    ASSERT_TRUE(reader.Open(u"A"));
    EXPECT_EQ(u"1", reader[u"k"].GetString());
}

// One reader of numbers for both programs: what reads as a number, and what reads as the default.
TEST(RegEntryNumber, TextsReadAsANumberOrTheDefault) {
    constexpr int64_t def = 42, none = def;
    struct numberCase {
        const char16_t* stored;  // null: no value
        int64_t unsignedValue;   // GetNumber(def): 0 to 2^32-1
        int64_t signedValue;     // GetNumber(def, INT32_MIN, UINT32_MAX), as the desktop's flags read
        const char* why;
    };
    for (const numberCase& c : {
             numberCase{nullptr, none, none, "no value"},
             numberCase{u"", none, none, "empty"},
             numberCase{u" \t ", none, none, "blanks only"},
             numberCase{u"7", 7, 7, "digits"},
             numberCase{u"0", 0, 0, "zero is a number, not the default"},
             numberCase{u" \t12", 12, 12, "leading blanks"},
             numberCase{u"12  ", 12, 12, "trailing blanks"},
             numberCase{u"+3", 3, 3, "plus sign"},
             numberCase{u"-1", none, -1, "minus sign: outside 0 and up"},
             numberCase{u"-0", 0, 0, "minus zero"},
             numberCase{u"-", none, none, "a sign alone"},
             numberCase{u"- 1", none, none, "a blank after the sign"},
             numberCase{u"0x1A", none, none, "no hexadecimal: the store writes decimal"},
             numberCase{u"1abc", none, none, "trailing junk"},
             numberCase{u"1 2", none, none, "a blank between digits"},
             numberCase{u"1.5", none, none, "no fraction"},
             numberCase{u"off", none, none, "a word"},
             numberCase{u"4294967295", 4294967295, 4294967295, "largest 32-bit value"},
             numberCase{u"4294967296", none, none, "one past 32 bits"},
             numberCase{u"-2147483648", none, INT32_MIN, "smallest signed 32-bit value"},
             numberCase{u"-2147483649", none, none, "one below it"},
             numberCase{u"99999999999999999999999999", none, none, "past 64 bits"},
             numberCase{u"-99999999999999999999999999", none, none, "past 64 bits below 0"},
             numberCase{u"000000000000000000000001", 1, 1, "leading zeros are no overflow"},
             numberCase{u"\u0661", none, none, "a digit of another script"},
         }) {
        SCOPED_TRACE(c.why);
        CRegEntry entry(nullptr, u"Probe");
        if (c.stored) {
            ASSERT_TRUE(entry.SetString(c.stored));
        }
        EXPECT_EQ(c.unsignedValue, entry.GetNumber(def));
        EXPECT_EQ(c.signedValue, entry.GetNumber(def, INT32_MIN, UINT32_MAX));
        EXPECT_EQ(c.unsignedValue == def ? 0u : static_cast<uint32_t>(c.unsignedValue), entry.GetNumber())
            << "without a default: 0";
    }
    // A number value stored as one is held to the range too.
    CRegEntry number(nullptr, u"Probe");
    ASSERT_TRUE(number.SetNumber(4000000000u));
    EXPECT_EQ(4000000000, number.GetNumber(def));
    EXPECT_EQ(def, number.GetNumber(def, 0, INT32_MAX));
}
