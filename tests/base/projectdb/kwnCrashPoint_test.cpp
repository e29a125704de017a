// Operations of many records, killed after every disk-changing call SQLite makes: the next
// open (which rolls back what SQLite left in its journal) finds the database as it was before
// the operation or as it is after it, never a mix.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"
#include "tests/support/crashPoint.h"
#include "tests/support/dbSnapshot.h"
#include "tests/support/testFolder.h"

namespace {

namespace fs = std::filesystem;

class CrashPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        kwnPrjDB_S prj;
        ASSERT_TRUE(kwnOpenPrjDB(&prj, vuUtf8ToUtf16(fixture_).c_str()));
        kwnDB_S* db = prj.db.get();
        kwnTypeRec_S* type = kwnNewType(db, nullptr, u"Shop", u"shop.png");
        kwnFieldDefRec_S* phone = kwnAddTypeField(db, u"Phone", type, 5);
        kwnFieldDefRec_S* note = kwnAddTypeField(db, u"Note", type, 12);
        kwnMapRec_S* doomed = kwnNewMap(db, u"Doomed", u"doomed.jpg");
        kwnMapRec_S* kept = kwnNewMap(db, u"Kept", u"kept.jpg");
        ASSERT_TRUE(type && phone && note && doomed && kept);
        ASSERT_TRUE(kwnSetMapExtent(doomed, kwnMapExtent_S(120, 23, 120, 22, 121, 22, 121, 23)));
        kwnNewCalibPnt(db, u"CP", doomed, kwnPixel_S{1, 2}, kwnLonLat_S{120, 23});
        // Enough POIs that the deletion spans many pages of several tables.
        for (int i = 0; i < 300; ++i) {
            for (kwnMapRec_S* map : {doomed, kept}) {
                const std::u16string name = u"POI " + vuUtf8ToUtf16(std::to_string(i));
                kwnPoiRec_S* poi = kwnNewPoi(db, name.c_str(), type, map, kwnPixel_S{i, i}, kwnLonLat_S{120.5, 22.5});
                ASSERT_TRUE(poi && kwnNewValue(db, poi, phone, u"555 0100") && kwnNewValue(db, poi, note, u"a note"));
            }
        }
        kwnClosePrjDB(&prj);
    }

    // The database as the next start finds it: opened by the store (which rolls back a hot
    // journal; one that never got its header is no journal and stays unread), closed, and
    // read row by row.
    std::string read() {
        {
            kwnPrjDB_S prj;
            if (!kwnOpenPrjDB(&prj, vuUtf8ToUtf16(live_).c_str())) return "(does not open)";
        }
        return prjsnap::DumpDatabase(live_);
    }

    // Sweeps an operation on the opened live copy of the fixture.
    void sweep(const std::function<bool(kwnDB_S*)>& op) {
        static kwnPrjDB_S* childPrj = nullptr;
        crashPoint::sweep_S s;
        s.reset = [this] {
            fs::remove(live_ + "-journal");
            fs::copy_file(fixture_, live_, fs::copy_options::overwrite_existing);
        };
        s.prepare = [this] {
            childPrj = new kwnPrjDB_S();  // never deleted: the child ends by a kill or _exit
            if (!kwnOpenPrjDB(childPrj, vuUtf8ToUtf16(live_).c_str())) crashPoint::ChildFailed("cannot open");
        };
        s.run = [&op] {
            if (!op(childPrj->db.get())) crashPoint::ChildFailed("the operation failed");
        };
        s.reset();
        const std::string oldState = read();
        const int total = crashPoint::CountCalls(s);
        ASSERT_GT(total, 0);
        const std::string newState = read();
        ASSERT_NE(oldState, newState) << "the operation changed nothing";
        s.check = [&](int, bool finished) {
            const std::string got = read();
            if (finished) {
                EXPECT_TRUE(got == newState);
            } else {
                EXPECT_TRUE(got == oldState || got == newState) << got.substr(0, 400);
            }
        };
        crashPoint::Sweep(s);
        RecordProperty("crash_points", total);
    }

    // In memory where the machine has it: a kill keeps the page cache all the same.
    testFolder_C root_{"dbcrash", "/dev/shm"};
    std::string fixture_ = root_.Native("fixture.poi");
    std::string live_ = root_.Native("live.poi");
};

kwnMapRec_S* mapNamed(kwnDB_S* db, const char16_t* name) {
    kwnObjList_S maps;
    kwnQueryMaps(db, &maps, 1, 0, 0);
    for (kwnMapRec_S* m : kwnListRecs<kwnMapRec_S>(maps)) {
        if (std::u16string_view(m->fName) == name) return m;
    }
    return nullptr;
}

}  // namespace

TEST_F(CrashPointTest, DeleteMapWithItsPois) {
    sweep([](kwnDB_S* db) { return kwnDeleteMap(mapNamed(db, u"Doomed"), true); });
}

TEST_F(CrashPointTest, DeleteCalibratedMapHandingItsPoisToTheGlobalMap) {
    sweep([](kwnDB_S* db) { return kwnDeleteMap(mapNamed(db, u"Doomed"), false); });
}
