/*
 * Tests PrjDB_C, which opens or creates a project from a folder holding a UTF-16 header
 * (bwuser.bwx) and an SQLite database (bwuser.poi). Each case checks the error code, state,
 * language, log text, returned database pointer and files on disk together. GlobalMaps reads the
 * database directly with SQLite, apart from PrjDB_C, to confirm that the global map was written.
 * The last two tests copy prepared damaged projects and check that a failing type delete and a
 * refused open change nothing. They check that delete through the kwn record functions, and that
 * open through PrjDBSession_C.
 */
#include "base/project/PrjDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/project/PrjDBSession.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "tests/support/testFolder.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuText.h"

namespace {

namespace fs = std::filesystem;

// A header as the programs write it, with CR LF line ends; {lang} and {attrs} are replaced.
std::string headerText(const std::string& attributes) {
    // The root element is spelt bwPROJECT. The matrix shows that bwProject is refused.
    return "<bwPROJECT\r\n" + attributes + "    >\r\n\r\n</bwPROJECT>\r\n";
}

// UTF-16LE bytes of an ASCII text, with or without the byte-order mark.
std::string utf16le(const std::string& text, bool bom) {
    // The bytes FF FE are the UTF-16LE byte-order mark. Appending a zero byte after each char is
    // only right for ASCII text.
    std::string out = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string fileBytes(const fs::path& path) {
    // The file is read in binary, so a comparison sees every byte, including the mark and each CR.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// dir_ is set from folder_, so folder_ must stay declared first; members are initialised in
// declaration order.
class PrjDBTest : public ::testing::Test {
protected:
    // A project folder holding a header of the given bytes (and no database yet).
    std::u16string Project(const std::string& name, const std::string& headerBytes) {
        const fs::path folder = dir_ / name;
        fs::create_directories(folder);
        // The header is written as raw bytes, so the cases can supply malformed or empty files.
        std::ofstream(folder / "bwuser.bwx", std::ios::binary) << headerBytes;
        return vuUtf8ToUtf16(folder.string());
    }

    // Live maps named "GLOBAL" with the global flag in the folder's database.
    static std::string GlobalMaps(const fs::path& folder) {
        sqlite3* raw = nullptr;
        sqlite3_open((folder / "bwuser.poi").string().c_str(), &raw);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM Map WHERE fZero=0 AND fMapGlobal=1 AND fName='GLOBAL'",
                           -1, &st, nullptr);
        std::string count = sqlite3_step(st) == SQLITE_ROW
                                ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                                : "<none>";
        sqlite3_finalize(st);
        sqlite3_close(raw);
        return count;
    }

    testFolder_C folder_{"prjdb"};

    fs::path dir_ = folder_.Dir();
};

// The attributes come in the order name, language, poi. Create is checked to write exactly these
// bytes.
const std::string newEnHeader = headerText(
    "    name=\"bwuser\"\r\n    language=\"EN\"\r\n    poi=\"bwuser.poi\"\r\n");

TEST_F(PrjDBTest, OpenMatrix) {
    struct openCase {
        std::string bytes;
        int code, state, language;
        const char* why;
    };
    // Every success gives code 0 and state 1, with language 1 for EN or no language, 2 for CHT and
    // 3 for CHS. Every failure gives 8950, state 2 and language 0.
    const openCase cases[] = {
        {utf16le(newEnHeader, true), 0, 1, 1, "the header a new project gets"},
        {utf16le(headerText("    poi=\"x.poi\"\r\n    language=\"CHT\"\r\n    name=\"other\"\r\n"), true),
         0, 1, 2, "attributes in another order; name and poi values are not compared"},
        {utf16le(headerText("    name=\"bwuser\"\r\n    poi=\"bwuser.poi\"\r\n"), true), 0, 1, 1,
         "no language: EN"},
        {utf16le(headerText("    name=\"bwuser\"\r\n    language=\"CHS\"\r\n    poi=\"bwuser.poi\"\r\n"), true),
         0, 1, 3, "CHS"},
        {utf16le(headerText("    name=\"bwuser\"\r\n    language=\"en\"\r\n    poi=\"bwuser.poi\"\r\n"), true),
         8950, 2, 0, "language texts are case-sensitive"},
        {utf16le(headerText("    name=\"bwuser\"\r\n    language=\"EN\"\r\n    poi=\"bwuser.poi\"\r\n"
                            "    owner=\"me\"\r\n"),
                 true),
         8950, 2, 0, "an extra attribute"},
        {utf16le(headerText("    name=\"bwuser\"\r\n    language=\"EN\"\r\n"), true), 8950, 2, 0, "no poi"},
        {utf16le("<bwProject name=\"bwuser\" poi=\"bwuser.poi\" ></bwProject>\r\n", true), 8950, 2, 0,
         "another root element"},
        {utf16le(newEnHeader, false), 8950, 2, 0, "no byte-order mark"},
        {"", 8950, 2, 0, "an empty file"},
    };
    int n = 0;
    for (const openCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets its own folder (p0, p1, ...), so a database created by one case cannot be
        // found by the next.
        const std::u16string folder = Project("p" + std::to_string(n++), c.bytes);
        PrjDB_C prj;
        kwnPrjDB_S* db = prj.Open(folder.c_str());
        EXPECT_EQ(c.code, prj.GetErrorCode());
        EXPECT_EQ(c.state, prj.GetState());
        EXPECT_EQ(c.language, prj.GetLanguage());
        EXPECT_EQ(c.code == 0, db != nullptr);
        const std::string log = vuUtf16ToUtf8(prj.GetLog().c_str());
        if (c.code == 0) {
            EXPECT_EQ(" Generate DB ... \nOpen successfully. \n", log);
            ASSERT_NE(nullptr, db->globalMap);
            EXPECT_EQ(1, db->state);
            EXPECT_EQ(prj.GetDatabase(), db);
            // The missing database was created, with its global map.
            EXPECT_EQ("1", GlobalMaps(fs::path(vuUtf16ToUtf8(folder))));
        } else {
            EXPECT_EQ(nullptr, prj.GetDatabase());
            EXPECT_TRUE(log.ends_with("Error: failed to parse. \n")) << log;
            // A header that fails to parse stops Open before any database file is made.
            EXPECT_FALSE(fs::exists(fs::path(vuUtf16ToUtf8(folder)) / "bwuser.poi"));
        }
    }
}

// The header here is valid and only the database is unreadable. This separates error 12531 from
// the 8950 of a bad header, while language 1 shows that the header was still read.
TEST_F(PrjDBTest, ADatabaseThatCannotBeOpenedFailsWith12531) {
    const std::u16string folder = Project("broken", utf16le(newEnHeader, true));
    std::ofstream(dir_ / "broken" / "bwuser.poi", std::ios::binary)
        << std::string(4096, 'x');  // not an SQLite file
    PrjDB_C prj;
    EXPECT_EQ(nullptr, prj.Open(folder.c_str()));
    EXPECT_EQ(12531, prj.GetErrorCode());
    EXPECT_EQ(2, prj.GetState());
    EXPECT_EQ(1, prj.GetLanguage()) << "the header was read";
    EXPECT_EQ(" Generate DB ... \nError: failed to generate DB. \n", vuUtf16ToUtf8(prj.GetLog().c_str()));
    EXPECT_EQ(std::string(4096, 'x'), fileBytes(dir_ / "broken" / "bwuser.poi")) << "left as it was";
}

// The folder is passed with a trailing slash. The header path must join it without adding a second
// one.
TEST_F(PrjDBTest, CreateWritesTheHeaderAndTheDatabase) {
    const fs::path folder = dir_ / "new";
    fs::create_directories(folder);
    PrjDB_C prj;
    const std::u16string folder16 = vuUtf8ToUtf16(folder.string() + "/");
    kwnPrjDB_S* db = prj.Create(folder16.c_str());
    ASSERT_NE(nullptr, db);
    EXPECT_EQ(0, prj.GetErrorCode());
    EXPECT_EQ(1, prj.GetState());
    EXPECT_EQ(1, prj.GetLanguage());
    EXPECT_EQ(" Create DB ... \nCreate successfully. \n", vuUtf16ToUtf8(prj.GetLog().c_str()));
    EXPECT_EQ(folder.string() + "/bwuser.bwx", vuUtf16ToUtf8(prj.GetHeaderPath())) << "no doubled slash";
    const std::string header = fileBytes(folder / "bwuser.bwx");
    // The header text is 95 ASCII characters: 12 + 19 + 19 + 22 + 9 + 14 for its six lines. As
    // UTF-16 that is 190 bytes, plus 2 for the mark, making 192.
    EXPECT_EQ(192u, header.size());
    EXPECT_EQ(utf16le(newEnHeader, true), header);
    EXPECT_EQ("1", GlobalMaps(folder));
    EXPECT_EQ(db->globalMap, kwnFindGlobalMap(db));

    // Create over an open object closes first; the log starts again.
    fs::create_directories(dir_ / "second");
    // The second folder has no trailing slash, so both path forms are covered.
    const std::u16string second = vuUtf8ToUtf16((dir_ / "second").string());
    ASSERT_NE(nullptr, prj.Create(second.c_str()));
    EXPECT_EQ(" Create DB ... \nCreate successfully. \n", vuUtf16ToUtf8(prj.GetLog().c_str()));
    EXPECT_EQ("1", GlobalMaps(dir_ / "second"));

    // And the project opens again.
    PrjDB_C again;
    // A fresh object opens the created project, which shows that Create wrote files that Open
    // accepts.
    ASSERT_NE(nullptr, again.Open(folder16.c_str()));
    EXPECT_EQ("1", GlobalMaps(folder));
}

TEST_F(PrjDBTest, CreateFailures) {
    {
        PrjDB_C prj;
        // A null folder fails before anything is logged, yet the state and language are set as 2
        // and 1.
        EXPECT_EQ(nullptr, prj.Create(nullptr));
        EXPECT_EQ(8436, prj.GetErrorCode());
        EXPECT_EQ(2, prj.GetState());
        EXPECT_EQ(1, prj.GetLanguage());
        EXPECT_TRUE(prj.GetLog().IsEmpty());
    }
    {
        fs::create_directories(dir_ / "nowrite");
        const std::u16string folder = vuUtf8ToUtf16((dir_ / "nowrite").string());
        // The filter selects only Write operations, so the header write fails while reads and
        // other operations pass.
        vuScopedFileFault_C fault([](vuFileOp_E op, std::u16string_view) { return op == vuFileOp_E::Write; });
        PrjDB_C prj;
        EXPECT_EQ(nullptr, prj.Create(folder.c_str()));
        EXPECT_EQ(8436, prj.GetErrorCode());
        EXPECT_TRUE(prj.GetLog().IsEmpty());
        EXPECT_FALSE(fs::exists(dir_ / "nowrite" / "bwuser.poi"));
        // Without a pool every later create fails at once, also after a close.
        prj.Close();
        EXPECT_EQ(nullptr, prj.Create(folder.c_str()));
        EXPECT_EQ(8436, prj.GetErrorCode());
    }
}

TEST_F(PrjDBTest, ASecondOpenAfterAFailedOneFailsWith8435) {
    const std::u16string bad = Project("bad", utf16le(newEnHeader, false));
    const std::u16string good = Project("good", utf16le(newEnHeader, true));
    // After a failed Open, the same object refuses any later Open with 8435, whether or not Close
    // ran in between. The log then holds only that one line.
    for (bool closeBetween : {false, true}) {
        SCOPED_TRACE(closeBetween ? "with close" : "without close");
        PrjDB_C prj;
        EXPECT_EQ(nullptr, prj.Open(bad.c_str()));
        EXPECT_EQ(8950, prj.GetErrorCode());
        if (closeBetween) prj.Close();
        EXPECT_EQ(nullptr, prj.Open(good.c_str()));
        EXPECT_EQ(8435, prj.GetErrorCode());
        EXPECT_EQ(2, prj.GetState());
        EXPECT_EQ("Error: init project failed. \n", vuUtf16ToUtf8(prj.GetLog().c_str()));
    }
    PrjDB_C prj;
    // A fresh object given a null folder also reports 8435.
    EXPECT_EQ(nullptr, prj.Open(nullptr));
    EXPECT_EQ(8435, prj.GetErrorCode());
}

TEST_F(PrjDBTest, CloseForgetsEverythingAndAllowsAnotherOpen) {
    const std::u16string first = Project("first", utf16le(headerText(
        "    name=\"bwuser\"\r\n    language=\"CHT\"\r\n    poi=\"bwuser.poi\"\r\n"), true));
    const std::u16string second = Project("second", utf16le(newEnHeader, true));
    PrjDB_C prj;
    ASSERT_NE(nullptr, prj.Open(first.c_str()));
    EXPECT_EQ(2, prj.GetLanguage());
    prj.Close();
    // After Close the state and language read 0. This differs from the 2 and 1 seen after a failed
    // Create.
    EXPECT_EQ(0, prj.GetState());
    EXPECT_EQ(0, prj.GetLanguage());
    EXPECT_EQ(nullptr, prj.GetDatabase());
    EXPECT_EQ(nullptr, prj.GetHeaderPath());
    EXPECT_TRUE(prj.GetLog().IsEmpty());
    ASSERT_NE(nullptr, prj.Open(second.c_str()));
    EXPECT_EQ(1, prj.GetLanguage());
    // Open from state 1 closes first: the first project's database is released.
    ASSERT_NE(nullptr, prj.Open(first.c_str()));
    EXPECT_EQ(2, prj.GetLanguage());
}

}  // namespace

// A project whose database has one damaged byte in the POI table's id index opens. Deleting
// the type of its POIs either fails with a text and leaves the POIs where they were, in memory
// and in the file, or succeeds whole; no POI is left on a freed type id.
TEST_F(PrjDBTest, DeletingATypeInAProjectWithADamagedIndexFailsWholeOrSucceedsWhole) {
    // The same damaged project is copied once per type id, so each delete starts from identical
    // files.
    const fs::path source = fs::path(RAVLET_TEST_DATA_DIR) / "projectdb" / "delete-type-dangling-poi.project";
    int failures = 0;
    for (int32_t typeId = 1; typeId <= 4; ++typeId) {
        SCOPED_TRACE("type " + std::to_string(typeId));
        const fs::path folder = dir_ / ("damaged" + std::to_string(typeId));
        fs::copy(source, folder, fs::copy_options::recursive);
        for (const auto& f : fs::directory_iterator(folder))
            fs::permissions(f.path(), fs::perms::owner_write, fs::perm_options::add);
        PrjDB_C prj;
        kwnPrjDB_S* prjDB = prj.Open(vuUtf8ToUtf16(folder.string()).c_str());
        ASSERT_NE(nullptr, prjDB) << vuUtf16ToUtf8(prj.GetLog().Str());
        kwnDB_S* db = prjDB->db.get();
        auto* type = static_cast<kwnTypeRec_S*>(kwnGetLiveObj(db, kwnObjTypeD, typeId));
        ASSERT_NE(nullptr, type);
        std::vector<int32_t> typeOfPoi;
        // highestId bounds the POI ids. typeOfPoi[id - 1] records each POI's type, or -1 where no
        // live POI has that id, for comparison after the delete.
        const int32_t pois = kwnGetTable(db->schema, kwnObjPOI)->highestId;
        for (int32_t id = 1; id <= pois; ++id) {
            auto* poi = static_cast<kwnPoiRec_S*>(kwnGetLiveObj(db, kwnObjPOI, id));
            typeOfPoi.push_back(poi ? poi->fTypeID : -1);
        }
        const std::string before = fileBytes(folder / "bwuser.poi");
        // On failure, the text, the file bytes, every POI's type and the type itself must all be
        // as they were before the call.
        if (!kwnDeleteType(type)) {
            ++failures;
            EXPECT_NE(std::string::npos, vuUtf16ToUtf8(db->lastError).find("Cannot write row"));
            EXPECT_EQ(before, fileBytes(folder / "bwuser.poi"));
            for (int32_t id = 1; id <= pois; ++id) {
                auto* poi = static_cast<kwnPoiRec_S*>(kwnGetLiveObj(db, kwnObjPOI, id));
                EXPECT_EQ(typeOfPoi[size_t(id - 1)], poi ? poi->fTypeID : -1) << "POI " << id;
            }
            EXPECT_NE(nullptr, kwnGetLiveObj(db, kwnObjTypeD, typeId)) << "the type is still there";
        }
        // Whether the delete failed or succeeded, every live POI with a nonzero type must point at
        // a live type.
        for (int32_t id = 1; id <= pois; ++id) {
            auto* poi = static_cast<kwnPoiRec_S*>(kwnGetLiveObj(db, kwnObjPOI, id));
            if (poi && poi->fTypeID != 0) {
                EXPECT_NE(nullptr, kwnGetLiveObj(db, kwnObjTypeD, poi->fTypeID)) << "POI " << id;
            }
        }
    }
    // At least one of the four type ids must fail, so the failure branch is known to have been
    // taken.
    EXPECT_GT(failures, 0) << "the damaged index makes a POI's write fail";
}

// A project whose POI table names its column fTypeID with one character changed (SQLite's own
// integrity check passes it) is refused at open, with a text that names the table and the
// column, and both files and the folder are left exactly as they were.
TEST_F(PrjDBTest, AProjectWhoseTableLacksAColumnIsRefusedAndLeftAsItWas) {
    const fs::path folder = dir_ / "renamed";
    fs::copy(fs::path(RAVLET_TEST_DATA_DIR) / "projectdb" / "renamed-column.project", folder, fs::copy_options::recursive);
    for (const auto& f : fs::directory_iterator(folder)) fs::permissions(f.path(), fs::perms::owner_write, fs::perm_options::add);
    // Both files are read before the open so that any change to either one can be detected.
    const std::string header = fileBytes(folder / "bwuser.bwx");
    const std::string database = fileBytes(folder / "bwuser.poi");

    PrjDBSession_C session;
    EXPECT_FALSE(session.Open(vuUtf8ToUtf16(folder.string())));
    const std::string text = vuUtf16ToUtf8(session.GetLastError());
    EXPECT_NE(std::string::npos, text.find("table POI has no column fTypeID")) << text;

    EXPECT_EQ(header, fileBytes(folder / "bwuser.bwx"));
    EXPECT_EQ(database, fileBytes(folder / "bwuser.poi"));
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(folder)) names.push_back(f.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before comparison. Exactly
    // these two names shows that the open left no journal or other file behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"bwuser.bwx", "bwuser.poi"}), names) << "no journal or other file left";
}
