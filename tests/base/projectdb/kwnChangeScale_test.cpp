// Changes of many objects at scale: one transaction, all or nothing, memory and file alike, with
// the deletes gathered into runs and the counters written once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnSQLite.h"
#include "tests/base/projectdb/kwnObjTestDB.h"
#include "tests/base/projectdb/kwnPrjTestUtil.h"

namespace {

// Every table's counters and every record's bytes after the bucket link: what memory holds.
std::string memoryImage(kwnDB_S* db) {
    std::string out;
    for (int type = kwnObjTypeD; type <= kwnObjPropText; ++type) {
        const kwnTable_S* table = kwnGetTable(db->schema, static_cast<uint8_t>(type));
        out += std::to_string(type) + ":" + std::to_string(table->highestId) + "," +
               std::to_string(table->freedCount) + "," + std::to_string(table->firstFreed) + "," +
               std::to_string(table->fileRows) + ";";
        for (int32_t id = 1; id <= table->highestId; ++id) {
            const kwnRec_S* rec = table->FindRec(id);
            if (!rec) {
                out += "<missing " + std::to_string(id) + ">";
                continue;
            }
            const char* from = reinterpret_cast<const char*>(rec) + sizeof(kwnRec_S*);
            out.append(from, table->recSize - sizeof(kwnRec_S*));
        }
    }
    return out;
}

// Every row of every table, the summary first: what the file holds.
std::vector<std::string> fileImage(const std::string& path) {
    rawDB_C raw(path);
    std::vector<std::string> out = raw.Rows("SELECT * FROM BW_KWNLib");
    for (const char* table : {"TypeD", "ValD", "NTag", "Val", "CP", "POI", "Map", "PropText"}) {
        for (const std::string& row : raw.Rows(std::string("SELECT * FROM ") + table)) {
            out.push_back(std::string(table) + ":" + row);
        }
    }
    return out;
}

class kwnChangeScaleTest : public prjScratch_C {
protected:
    void SetUp() override {
        prjScratch_C::SetUp();
        type_ = kwnNewType(db(), nullptr, u"Shop", u"shop.png");
        kwnFieldDefRec_S* phone = kwnAddTypeField(db(), u"Phone", type_, 1);
        kwnFieldDefRec_S* hours = kwnAddTypeField(db(), u"Hours", type_, 1);
        map_ = kwnNewMap(db(), u"Harbour", u"Harbour.jpg");
        kwnNewCalibPnt(db(), u"CP1", map_, {1, 2}, {120.1, 22.1});
        kwnTagRec_S* tag = (kwnCreateRec<kwnTagRec_S>(
            db(), kwnObjTagD, [&](kwnTagRec_S* t) { t->fName = kwnDBInternText(db(), u"red"); }));
        for (int i = 0; i < 6; ++i) {
            kwnPoiRec_S* poi = kwnNewPoi(db(), u"Cafe", type_, map_, {i, i}, {120.5, 22.5});
            kwnValueRec_S* v = kwnNewValue(db(), poi, phone, u"555-0100");
            kwnNewValue(db(), poi, hours, u"9-5");
            EXPECT_TRUE(kwnSetObjAnnotation(v, u"caption"));
            if (i % 2 == 0) {
                EXPECT_TRUE(kwnSetObjAnnotation(poi, u"note"));
            }
            kwnCreateRec<kwnLinkRec_S>(db(), kwnObjNTag, [&](kwnLinkRec_S* l) {
                l->fStartType = kwnObjPOI;
                l->fStartID = poi->id;
                l->fEndType = kwnObjTagD;
                l->fEndID = tag->id;
            });
        }
        // Freed ids on the chains, so that their order must survive a rollback too.
        kwnPoiRec_S* gone = kwnNewPoi(db(), u"Gone", type_, map_, {0, 0}, {0, 0});
        kwnPoiRec_S* goneToo = kwnNewPoi(db(), u"Gone too", type_, nullptr, {0, 0}, {0, 0});
        ASSERT_TRUE(kwnDeletePoi(gone) && kwnDeletePoi(goneToo));
        ASSERT_TRUE(kwnDBFlushCounters(db()));
    }
    kwnTypeRec_S* type_ = nullptr;
    kwnMapRec_S* map_ = nullptr;
};

// The statements a successful deletion of the map writes, counted on a copy of the project.
TEST_F(kwnChangeScaleTest, FailedMapDeletionLeavesMemoryAndFileAsTheyWere) {
    const std::string memoryBefore = memoryImage(db());
    const std::vector<std::string> fileBefore = fileImage(File());

    // How many writes the deletion makes, from a run that is rolled back by a failing commit.
    int writes = 0;
    {
        kwnScopedStatementFault_C fault([&](std::u16string_view sql) {
            if (sql.rfind(u"UPDATE", 0) == 0 || sql.rfind(u"INSERT", 0) == 0) ++writes;
            return sql == u"END;";
        });
        EXPECT_FALSE(kwnDeleteMap(map_, true)) << "a failed commit is a failed deletion";
    }
    ASSERT_GE(writes, 8);
    EXPECT_EQ(memoryBefore, memoryImage(db())) << "after a failed commit";
    EXPECT_EQ(fileBefore, fileImage(File())) << "after a failed commit";

    // A write failing first, in the middle, and last; each time nothing may change.
    for (int failAt : {1, writes / 2, writes}) {
        SCOPED_TRACE("write " + std::to_string(failAt) + " of " + std::to_string(writes) + " fails");
        int n = 0;
        {
            kwnScopedStatementFault_C fault([&](std::u16string_view sql) {
                if (sql.rfind(u"UPDATE", 0) != 0 && sql.rfind(u"INSERT", 0) != 0) return false;
                return ++n == failAt;
            });
            EXPECT_FALSE(kwnDeleteMap(map_, true));
        }
        EXPECT_EQ(failAt, n) << "no write runs after the failed one";
        EXPECT_FALSE(map_->deleted);
        EXPECT_EQ(memoryBefore, memoryImage(db()));
        EXPECT_EQ(fileBefore, fileImage(File()));
    }

    // The same deletion without a fault lands whole, before it returns.
    EXPECT_TRUE(kwnDeleteMap(map_, true));
    rawDB_C raw(File());
    EXPECT_EQ("0", raw.One("SELECT COUNT(*) FROM POI WHERE fZero=0"));
    EXPECT_EQ("0", raw.One("SELECT COUNT(*) FROM Val WHERE fZero=0"));
    EXPECT_EQ("0", raw.One("SELECT COUNT(*) FROM NTag WHERE fZero=0"));
    EXPECT_EQ("0", raw.One("SELECT COUNT(*) FROM PropText WHERE fZero=0"));
    EXPECT_EQ("1", raw.One("SELECT COUNT(*) FROM Map WHERE fZero=0")) << "the global map stays";
    EXPECT_EQ("9|7|8|8|POI", raw.One("SELECT * FROM BW_KWNLib WHERE fUserType=9"))
        << "the counters land with the rows";
}

TEST_F(kwnChangeScaleTest, FailedCreationInsideAChangeTakesBackItsNewIds) {
    const std::string memoryBefore = memoryImage(db());
    const std::vector<std::string> fileBefore = fileImage(File());
    {
        kwnChange_C operation(db());
        ASSERT_TRUE(operation.Begin());
        // The two freed POI ids are reused, the third POI takes a new id.
        for (int i = 0; i < 3; ++i) ASSERT_NE(nullptr, kwnNewPoi(db(), u"New", type_, map_, {0, 0}, {0, 0}));
        kwnScopedStatementFault_C fault([](std::u16string_view sql) { return sql.rfind(u"INSERT INTO POI", 0) == 0; });
        EXPECT_EQ(nullptr, kwnNewPoi(db(), u"Refused", type_, map_, {0, 0}, {0, 0}));
        EXPECT_EQ(nullptr, kwnNewPoi(db(), u"After", type_, map_, {0, 0}, {0, 0})) << "nothing after a failure";
        EXPECT_FALSE(operation.Commit());
    }
    EXPECT_EQ(memoryBefore, memoryImage(db()));
    EXPECT_EQ(fileBefore, fileImage(File()));
    // The free chain came back in its order: the last freed id is handed out first.
    bool reused = false;
    kwnRec_S* rec = kwnNewRec(db(), kwnObjPOI, &reused);
    EXPECT_TRUE(reused);
    EXPECT_EQ(8, rec->id);
    kwnDeleteObj(db(), rec, true);
}

TEST_F(kwnChangeScaleTest, ChangesNestAndAnUncommittedOneRollsBack) {
    const std::string memoryBefore = memoryImage(db());
    {
        kwnChange_C outer(db());
        ASSERT_TRUE(outer.Begin());
        kwnObjList_S pois;
        kwnGetMapPois(map_, &pois);
        // kwnDeletePois begins a change of its own, which joins the outer one.
        EXPECT_TRUE(kwnDeletePois(kwnListRecs<kwnPoiRec_S>(pois)));
        EXPECT_TRUE(static_cast<kwnPoiRec_S*>(pois.GetHead())->deleted);
        // Leaving without Commit, as an exception or an early return would.
    }
    EXPECT_EQ(memoryBefore, memoryImage(db()));
    Reopen();
    kwnObjList_S pois;
    EXPECT_EQ(6, kwnGetMapPois(Live<kwnMapRec_S>(kwnObjMap, 2), &pois));
}

}  // namespace
