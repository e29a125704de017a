/*
 * Tests the two icon pools: the system pool in prog/icon, and the project pool, which stages each
 * change in a working folder (act/W) and writes it to the project folder (ws/Tour) only at Commit.
 * SetUp resets the shared singletons, fills both folders with files whose contents name their
 * origin ("sys …" or "prj …"), points the system pool at prog and opens the project pool on act/W
 * and ws/Tour. A file read back therefore shows which folder a copy came from. reports() checks a
 * returned code together with the text the pool keeps for its last error.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/workspace/IconMgr.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/storeReset.h"

namespace {

using prjtest::tempTree;
using prjtest::u16;
using prjtest::u8;

// Passes when got is the expected code and the pool's text agrees: empty after a success, a
// text containing named after a failure.
::testing::AssertionResult reports(PrjErr expected, PrjErr got, const IconMgr& pool, const char16_t* named = u"") {
    // Read after the checked call has run, because that call is evaluated as an argument, so this
    // is the text that call left.
    const std::u16string& text = pool.GetLastErrorText();
    if (got != expected) return ::testing::AssertionFailure() << "code " << got << ", expected " << expected;
    // A success must leave the text empty, so a message left over from an earlier failure counts
    // against it.
    if (expected == prjErrOk && !text.empty()) return ::testing::AssertionFailure() << "a success left " << u8(text);
    // With the default empty named, find returns 0, so only a non-empty text is required.
    if (expected != prjErrOk && (text.empty() || text.find(named) == std::u16string::npos))
        return ::testing::AssertionFailure() << "the text \"" << u8(text) << "\" does not name " << u8(named);
    return ::testing::AssertionSuccess();
}

// System pool: Bus.png, Car.bmp, Bike.png. Project "Tour": Bus.png, Bus1.gif, bus.jpg.
class IconPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both pools are reached through GetInstance, so state left by an earlier test would carry
        // over without this reset.
        ResetStoreSingletons();
        for (const char* f : {"Bus.png", "Car.bmp", "Bike.png"}) t.write(std::string("prog/icon/") + f, std::string("sys ") + f);
        // Bus.png and bus.jpg are two separate icons: titles are compared case-sensitively.
        for (const char* f : {"Bus.png", "Bus1.gif", "bus.jpg"}) t.write(std::string("ws/Tour/icon/") + f, std::string("prj ") + f);
        ::mkdir(t.p("act").c_str(), 0755);
        ::mkdir(t.p("act/W").c_str(), 0755);
        SystemPoolIconMgr::GetInstance().SetFolder(t.folder("prog"));
        // The working folder comes first and the project folder second; act/W is created just
        // before so the pool can stage copies there.
        pool().OpenPrj(t.folder("act/W"), t.w("ws/Tour"));
    }
    static ProjectIconMgr& pool() { return ProjectIconMgr::GetInstance(); }
    std::set<std::string> live() {
        FileNameList list;
        pool().ListIcons(list);
        std::set<std::string> out;
        // Each shown icon becomes name plus extension, e.g. "Bus" and ".png" give "Bus.png"; a
        // removed icon is no longer listed.
        for (int i = 0; i < list.GetCount(); ++i) out.insert(u8(list.GetName(i)) + u8(list.GetExt(i)));
        return out;
    }
    tempTree t;
};

TEST_F(IconPoolTest, AddingAPoolIconFindsAFreeCaseSensitiveName) {
    EXPECT_EQ(u"Bus2", pool().AddIconFromPool(u"Bus").Str());  // Bus and Bus1 taken; bus is another icon
    // The copy lands in the working folder, not the project folder, and GetIconPath points there,
    // while the untouched bus still resolves to the project folder.
    EXPECT_EQ("sys Bus.png", t.read("act/W/icon/Bus2.png"));
    EXPECT_EQ(t.w("act/W/icon/Bus2.png"), pool().GetIconPath(u"Bus2").Str());
    EXPECT_EQ(t.w("ws/Tour/icon/bus.jpg"), pool().GetIconPath(u"bus").Str());
    EXPECT_TRUE(pool().IsDirty());
    // An icon the system pool does not have is refused, and nothing is recorded.
    EXPECT_TRUE(pool().AddIconFromPool(u"Tram").IsEmpty());
    // Three project icons plus Bus2; the refused Tram added no entry.
    EXPECT_EQ(4, pool().GetChangeList().GetCount());
}

TEST_F(IconPoolTest, RemovalHidesAtOnceAndDeletesOnlyAtCommit) {
    EXPECT_EQ(prjErrOk, pool().DeleteIcon(u"Bus1"));
    EXPECT_EQ((std::set<std::string>{"Bus.png", "bus.jpg"}), live());
    EXPECT_TRUE(pool().GetIconPath(u"Bus1").IsEmpty());
    // The file is still on disk: removal only hides the icon until Commit.
    EXPECT_TRUE(t.exists("ws/Tour/icon/Bus1.gif"));
    EXPECT_EQ(prjErrOk, pool().Commit());
    EXPECT_EQ((std::set<std::string>{"Bus.png", "bus.jpg"}), t.list("ws/Tour/icon"));
    EXPECT_FALSE(pool().IsDirty());
}

TEST_F(IconPoolTest, AddingAgainReusesTheRemovedEntry) {
    pool().DeleteIcon(u"Bus");
    EXPECT_EQ(u"Bus", pool().AddIconFromPool(u"Bus").Str());
    const FileNameList& changes = pool().GetChangeList();
    // Still three entries: the removed Bus entry is reused instead of a fourth being added.
    ASSERT_EQ(3, changes.GetCount());
    EXPECT_EQ(u"Bus", changes.GetName(0).Str());
    // State 1 marks that the picture now comes from the working folder.
    EXPECT_EQ(1, changes.GetState(0));
    EXPECT_EQ(t.w("act/W/icon/Bus.png"), pool().GetIconPath(u"Bus").Str());
}

// The picture an added icon replaces goes at commit, whatever its extension; the new one stays.
TEST_F(IconPoolTest, CommitReplacesTheOldPictureOfAReusedName) {
    struct row { const char* systemFile; std::set<std::string> expected; };
    const row rows[] = {
        {"Bus.png", {"Bus.png", "Bus1.gif", "bus.jpg"}},   // same extension: the new file stays
        {"Bus.bmp", {"Bus.bmp", "Bus1.gif", "bus.jpg"}},   // other extension: Bus.png goes
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.systemFile);
        tempTree local;
        local.write(std::string("prog/icon/") + r.systemFile, "new picture");
        for (const char* f : {"Bus.png", "Bus1.gif", "bus.jpg"}) local.write(std::string("ws/Tour/icon/") + f, "old");
        ::mkdir(local.p("W").c_str(), 0755);
        // Each row builds its own tree and points both singletons at it, so the rows do not share
        // files.
        SystemPoolIconMgr::GetInstance().SetFolder(local.folder("prog"));
        pool().OpenPrj(local.folder("W"), local.w("ws/Tour"));
        pool().DeleteIcon(u"Bus");
        ASSERT_EQ(u"Bus", pool().AddIconFromPool(u"Bus").Str());
        EXPECT_EQ(prjErrOk, pool().Commit());
        EXPECT_EQ(r.expected, local.list("ws/Tour/icon"));
        EXPECT_EQ("new picture", local.read(std::string("ws/Tour/icon/") + r.systemFile));
    }
}

TEST_F(IconPoolTest, CommitReportsFailuresAndCanBeRepeated) {
    pool().AddIconFromPool(u"Car");
    pool().DeleteIcon(u"Bus1");
    {
        // Copying Car.bmp into the project folder fails, so the commit stops with that file named.
        vuScopedFileFault_C fault(prjtest::failOn(vuFileOp_E::Copy, "Tour/icon/Car.bmp"));
        EXPECT_TRUE(reports(prjErrCopyFile, pool().Commit(), pool(), u"Car.bmp"));
    }
    EXPECT_TRUE(pool().IsDirty());
    // The project stays dirty and keeps every file, because removals run only after all copies
    // succeed.
    EXPECT_TRUE(t.exists("ws/Tour/icon/Bus1.gif"));  // nothing deleted before the copies are in
    {
        vuScopedFileFault_C fault(prjtest::failOn(vuFileOp_E::Remove, "Bus1.gif"));
        // On the second try the copy succeeds and the removal of Bus1.gif fails. The third try
        // then finishes and leaves the set below.
        EXPECT_TRUE(reports(prjErrDeleteFile, pool().Commit(), pool(), u"Bus1.gif"));
    }
    EXPECT_TRUE(pool().IsDirty());
    EXPECT_TRUE(reports(prjErrOk, pool().Commit(), pool()));
    EXPECT_EQ((std::set<std::string>{"Bus.png", "Car.bmp", "bus.jpg"}), t.list("ws/Tour/icon"));
}

// CopyTo: state 0 from the project, state 1 from the working copy, state 2 not at all.
TEST_F(IconPoolTest, CopyToTakesEachStateFromItsFolder) {
    pool().AddIconFromPool(u"Car");  // state 1
    pool().DeleteIcon(u"Bus");       // state 2
    EXPECT_EQ(prjErrOk, pool().CopyTo(t.folder("other/icon")));
    EXPECT_EQ((std::set<std::string>{"Bus1.gif", "Car.bmp", "bus.jpg"}), t.list("other/icon"));
    // The "prj" and "sys" prefixes show that state 0 came from the project folder and state 1 from
    // the working folder.
    EXPECT_EQ("prj Bus1.gif", t.read("other/icon/Bus1.gif"));
    EXPECT_EQ("sys Car.bmp", t.read("other/icon/Car.bmp"));

    ::unlink(t.p("ws/Tour/icon/bus.jpg").c_str());  // a listed icon whose file went missing
    // bus.jpg is still listed, so CopyTo tries it, fails to copy and names the file.
    EXPECT_TRUE(reports(prjErrCopyFile, pool().CopyTo(t.folder("third/icon")), pool(), u"bus.jpg"));
}

TEST_F(IconPoolTest, RenameCarriesTheProjectsOwnPicture) {
    // Names containing a path separator or ".." are refused, a taken title gives prjErrIconExists,
    // and an unknown source gives prjErrCreateFile.
    EXPECT_TRUE(reports(prjErrIconName, pool().RenameIcon(u"Bus1", u"a/b"), pool(), u"a/b"));
    EXPECT_TRUE(reports(prjErrIconName, pool().RenameIcon(u"Bus1", u".."), pool(), u".."));
    EXPECT_TRUE(reports(prjErrIconExists, pool().RenameIcon(u"Bus1", u"Bus"), pool(), u"Bus"));
    EXPECT_TRUE(reports(prjErrCreateFile, pool().RenameIcon(u"Nothing", u"Tram"), pool(), u"Nothing"));
    EXPECT_FALSE(pool().IsDirty());  // failures change nothing

    EXPECT_TRUE(reports(prjErrOk, pool().RenameIcon(u"Bus1", u"Tram"), pool()));
    // Renaming copies the project's own picture into the working folder under the new title and
    // keeps its extension.
    EXPECT_EQ("prj Bus1.gif", t.read("act/W/icon/Tram.gif"));
    EXPECT_EQ((std::set<std::string>{"Bus.png", "Tram.gif", "bus.jpg"}), live());
    EXPECT_EQ(prjErrOk, pool().Commit());
    EXPECT_EQ((std::set<std::string>{"Bus.png", "Tram.gif", "bus.jpg"}), t.list("ws/Tour/icon"));
}

// A name given up and taken again leaves the earlier picture in the working copy; the icon
// shows the picture its entry names, as the save and the copies write it.
TEST_F(IconPoolTest, AReusedNameShowsItsOwnPicture) {
    ASSERT_EQ(prjErrOk, pool().RenameIcon(u"Bus", u"Tram"));   // act/W/icon/Tram.png
    pool().DeleteIcon(u"Tram");
    ASSERT_EQ(prjErrOk, pool().RenameIcon(u"Bus1", u"Tram"));  // act/W/icon/Tram.gif
    // Tram.png from the first rename is still in the working folder, but the entry now names .gif,
    // so the path follows the entry.
    EXPECT_EQ(t.w("act/W/icon/Tram.gif"), pool().GetIconPath(u"Tram").Str());
    ::unlink(t.p("act/W/icon/Tram.gif").c_str());
    // There is no fallback to the older Tram.png.
    EXPECT_TRUE(pool().GetIconPath(u"Tram").IsEmpty());  // its file is missing
}

TEST_F(IconPoolTest, CopyToPoolImportsTheProjectIcon) {
    EXPECT_TRUE(pool().CopyIconToPool(SystemPoolIconMgr::GetInstance(), u"Bus1"));
    EXPECT_EQ("prj Bus1.gif", t.read("prog/icon/Bus1.gif"));
    EXPECT_FALSE(pool().CopyIconToPool(SystemPoolIconMgr::GetInstance(), u"Nothing"));
    // A failed copy names the missing icon in the error text.
    EXPECT_NE(std::u16string::npos, pool().GetLastErrorText().find(u"Nothing")) << u8(pool().GetLastErrorText());
}

TEST_F(IconPoolTest, SystemPoolFileOperations) {
    SystemPoolIconMgr& sys = SystemPoolIconMgr::GetInstance();
    t.write("elsewhere/Bus.jpg", "incoming");
    // A match is made on the title alone: Bus.jpg matches the pool's Bus.png, while bus.jpg
    // matches nothing.
    EXPECT_TRUE(IconMgr::HasIcon(sys, t.w("elsewhere/Bus.jpg")));  // extension does not matter
    EXPECT_FALSE(IconMgr::HasIcon(sys, t.w("elsewhere/bus.jpg")));

    t.write("elsewhere/Car.bmp", "replacement");
    // An icon with the same name overwrites the one in the pool, and its title is returned.
    EXPECT_EQ(u"Car", IconMgr::ImportIconFile(sys, t.w("elsewhere/Car.bmp")).Str());
    EXPECT_EQ("replacement", t.read("prog/icon/Car.bmp"));
    EXPECT_TRUE(IconMgr::ImportIconFile(sys, t.w("elsewhere/missing.png")).IsEmpty());
    EXPECT_NE(std::u16string::npos, sys.GetLastErrorText().find(u"missing.png")) << u8(sys.GetLastErrorText());

    // In the system pool a taken title is reported as prjErrIconName, not prjErrIconExists as in
    // the project pool.
    EXPECT_TRUE(reports(prjErrIconName, IconMgr::RenameIconFile(sys, u"Car", u"Bus"), sys, u"Bus"));     // title taken
    EXPECT_TRUE(reports(prjErrIconName, IconMgr::RenameIconFile(sys, u"Car", u"../x"), sys, u"../x"));  // refused name
    EXPECT_TRUE(reports(prjErrCreateFile, IconMgr::RenameIconFile(sys, u"Nothing", u"Tram"), sys, u"Nothing"));
    EXPECT_TRUE(reports(prjErrOk, IconMgr::RenameIconFile(sys, u"Car", u"Tram"), sys));
    EXPECT_EQ((std::set<std::string>{"Bike.png", "Bus.png", "Tram.bmp"}), t.list("prog/icon"));
    EXPECT_EQ(t.w("prog/icon/Tram.bmp"), sys.GetIconPath(u"Tram").Str());

    EXPECT_TRUE(reports(prjErrOk, sys.DeleteIcon(u"Tram"), sys));
    // A second delete finds no file and reports the title.
    EXPECT_TRUE(reports(prjErrDeleteFile, sys.DeleteIcon(u"Tram"), sys, u"Tram"));
    FileNameList list;
    // Bike and Bus remain.
    EXPECT_EQ(2, sys.ListIcons(list));
}

}  // namespace
