// The handheld's editors that write more than one record, killed after every disk-changing
// call: the next start finds the database as before, as after, or at the one step between
// (a note field made without its first note; a POI renamed but not yet retyped), never
// anything else, and it opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/handheld/ui/HhPoiEditModels.h"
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

// The fixture's records, found again in an opened copy.
struct records_S {
    kwnPoiRec_S* pier = nullptr;
    kwnTypeRec_S* cafe = nullptr;
};
records_S recordsOf(kwnDB_S* db) {
    records_S r;
    for (int32_t id = 1; id < 20; ++id) {
        if (auto* poi = kwnGetLive<kwnPoiRec_S>(db, kwnObjPOI, id); poi && std::u16string_view(poi->fName) == u"Pier")
            r.pier = poi;
        if (auto* t = kwnGetLive<kwnTypeRec_S>(db, kwnObjTypeD, id); t && std::u16string_view(t->fName) == u"Cafe")
            r.cafe = t;
    }
    return r;
}

using step_F = std::function<bool(kwnDB_S*, const records_S&)>;

class HhPoiEditCrash : public ::testing::Test {
protected:
    void SetUp() override {
        kwnPrjDB_S prj;
        ASSERT_TRUE(kwnOpenPrjDB(&prj, vuUtf8ToUtf16(fixture_).c_str()));
        kwnDB_S* db = prj.db.get();
        kwnTypeRec_S* place = kwnNewType(db, nullptr, u"Place", u"pin");
        kwnTypeRec_S* cafe = kwnNewType(db, place, u"Cafe", u"cup");
        kwnFieldDefRec_S* phone = kwnAddTypeField(db, u"Phone", place, 5);
        kwnMapRec_S* map = kwnNewMap(db, u"Harbour", u"harbour.jpg");
        ASSERT_TRUE(place && cafe && phone && map);
        kwnPoiRec_S* pier = kwnNewPoi(db, u"Pier", place, map, kwnPixel_S{1, 2}, kwnLonLat_S{});
        ASSERT_TRUE(pier && kwnNewValue(db, pier, phone, u"555"));
        kwnClosePrjDB(&prj);
    }

    // The database as the next start finds it.
    std::string read() {
        {
            kwnPrjDB_S prj;
            if (!kwnOpenPrjDB(&prj, vuUtf8ToUtf16(live_).c_str())) return "(does not open)";
        }
        return prjsnap::DumpDatabase(live_);
    }
    void reset() {
        fs::remove(live_ + "-journal");
        fs::copy_file(fixture_, live_, fs::copy_options::overwrite_existing);
    }
    // The state after step on a fresh copy, run here.
    std::string after(const step_F& step) {
        reset();
        {
            kwnPrjDB_S prj;
            EXPECT_TRUE(kwnOpenPrjDB(&prj, vuUtf8ToUtf16(live_).c_str()));
            EXPECT_TRUE(step(prj.db.get(), recordsOf(prj.db.get())));
        }
        return read();
    }

    // Sweeps op; every crash leaves the old state, a state of between, or the new one.
    void sweep(const step_F& op, const step_F& between) {
        static kwnPrjDB_S* childPrj = nullptr;
        const std::vector<std::string> allowed = {after([](kwnDB_S*, const records_S&) { return true; }),
                                                  after(between), after(op)};
        ASSERT_NE(allowed[0], allowed[2]) << "the operation changed nothing";
        crashPoint::sweep_S s;
        s.reset = [this] { reset(); };
        s.prepare = [this] {
            childPrj = new kwnPrjDB_S();  // never deleted: the child ends by a kill or _exit
            if (!kwnOpenPrjDB(childPrj, vuUtf8ToUtf16(live_).c_str())) crashPoint::ChildFailed("cannot open");
        };
        s.run = [&op] {
            kwnDB_S* db = childPrj->db.get();
            if (!op(db, recordsOf(db))) crashPoint::ChildFailed("the operation failed");
        };
        s.reset();
        const int total = crashPoint::CountCalls(s);
        ASSERT_GT(total, 0);
        s.check = [&](int n, bool finished) {
            const std::string got = read();
            if (finished) {
                EXPECT_EQ(allowed[2], got);
            } else {
                EXPECT_TRUE(got == allowed[0] || got == allowed[1] || got == allowed[2])
                    << "after call " << n << ": " << got.substr(0, 400);
            }
        };
        crashPoint::Sweep(s);
    }

    testFolder_C root_{"hhcrash", "/dev/shm"};
    std::string fixture_ = root_.Native("fixture.poi");
    std::string live_ = root_.Native("live.poi");
};

TEST_F(HhPoiEditCrash, FirstNoteOfTheProject) {
    sweep([](kwnDB_S*, const records_S& r) { return HhNoteModel_C(r.pier).Apply(u"Fresh fish", nullptr); },
          [](kwnDB_S* db, const records_S&) { return HhNoteModel_C::FindNoteField(db, true) != nullptr; });
}

TEST_F(HhPoiEditCrash, RenameAndRetype) {
    sweep([](kwnDB_S* db, const records_S& r) { return HhAddPoiModel_C(r.pier).Apply(u"Old Pier", r.cafe, nullptr) && db; },
          [](kwnDB_S*, const records_S& r) { return HhAddPoiModel_C(r.pier).Apply(u"Old Pier", kwnGetPoiType(r.pier), nullptr); });
}

}  // namespace
