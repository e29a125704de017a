// Operations that write many records are one change: the first failed write stops them, and
// memory and file are left exactly as they were, with a text that says what failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/projectdb/kwnColumns.h"
#include "base/projectdb/kwnObjLines.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/vusys/vuFileFault.h"
#include "tests/base/projectdb/kwnObjTestDB.h"

namespace {

// Everything the engine holds in memory: each table's counters and free chain, and every
// record's deleted flag, free link and fields.
std::string memoryDump(kwnDB_S* db) {
    // Built per catalog entry from 1 to typeCount. Each entry gets a header line with the table's
    // highest id, its row count in the file, and its freed count with the first freed id, then one
    // line per id up to the highest.
    std::string out;
    const kwnSchema_S* schema = db->schema;
    for (int i = 1; i <= schema->typeCount; ++i) {
        const kwnCatalogEntry_S& e = schema->catalog[i];
        const kwnTable_S* t = e.table;
        out += u8(e.name) + " " + std::to_string(t->highestId) + "/" + std::to_string(t->fileRows) + " freed " +
               std::to_string(t->freedCount) + "@" + std::to_string(t->firstFreed) + "\n";
        // The kind's column layout says which fields a record has and how to print each one, so
        // every table goes through the same loop.
        const kwnKindColumns_S* layout = kwnKindColumns(e.kind);
        for (int32_t id = 1; id <= t->highestId; ++id) {
            kwnRec_S* rec = t->FindRec(id);
            // A deleted record is marked "d" with its next freed id. The order of the free chain
            // is therefore part of the dump, and a rollback that reorders it shows as a
            // difference.
            out += " " + std::to_string(id) + (rec->deleted ? "d" + std::to_string(rec->nextFreed) : "") + ":";
            for (int c = 0; c < layout->count; ++c) {
                void* f = layout->columns[c].field(rec);
                switch (layout->columns[c].value) {
                    case kwnValue_E::Int:
                    case kwnValue_E::PixelDouble: out += std::to_string(*static_cast<int32_t*>(f)); break;
                    case kwnValue_E::Byte: out += std::to_string(*static_cast<uint8_t*>(f)); break;
                    case kwnValue_E::UShort: out += std::to_string(*static_cast<uint16_t*>(f)); break;
                    // std::to_string prints six decimals, so doubles that differ only beyond that
                    // compare equal here.
                    case kwnValue_E::Double: out += std::to_string(*static_cast<double*>(f)); break;
                    case kwnValue_E::Text: out += u8(*static_cast<const char16_t**>(f)); break;
                }
                out += ",";
            }
            out += "\n";
        }
    }
    return out;
}

// Every row of every table of the file, read past its indexes.
std::string fileDump(const std::string& path) {
    // Table names come from sqlite_master in name order, so two dumps of the same file list the
    // tables alike.
    rawDB_C raw(path);
    std::string out;
    for (const std::string& table : raw.Rows("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")) {
        out += table + "\n";
        // NOT INDEXED makes SQLite scan each table instead of going through an index, so a damaged
        // index cannot hide or repeat rows in the dump.
        for (const std::string& row : raw.Rows("SELECT * FROM " + table + " NOT INDEXED")) out += " " + row + "\n";
    }
    return out;
}

// Counts the write statements stepped while it lives and fails the failAt-th one (0: none).
class writeFault_C {
public:
    // Only statements starting with UPDATE or INSERT are counted. The count reaches 1 before any
    // comparison, so with failAt 0 nothing fails. writes_ is declared before fault_, so it is zero
    // before the seam is installed.
    explicit writeFault_C(int failAt)
        : fault_([this, failAt](std::u16string_view sql) {
              if (sql.rfind(u"UPDATE", 0) != 0 && sql.rfind(u"INSERT", 0) != 0) return false;
              return ++writes_ == failAt;
          }) {}
    int Writes() const { return writes_; }

private:
    int writes_ = 0;
    kwnScopedStatementFault_C fault_;
};

// Counts the statements compiled while it lives and fails the failAt-th one (0: none). Page
// cache settings are left out: they change nothing the file or memory hold.
class prepareFault_C {
public:
    explicit prepareFault_C(int failAt)
        : fault_([this, failAt](std::u16string_view sql) {
              if (sql.rfind(u"PRAGMA", 0) == 0) return false;
              return ++prepares_ == failAt;
          }) {}
    int Prepares() const { return prepares_; }

private:
    int prepares_ = 0;
    kwnScopedPrepareFault_C fault_;
};

// SetUp builds one project file per test, and each trial runs on a fresh copy of it, so no trial's
// changes reach the next.
class kwnChangeTest : public dbScratch_C {
public:
    // A project with a type tree that carries fields, values with captions, a line with
    // waypoints and two maps with calibration points and POIs.
    void SetUp() override {
        template_ = PathOf("template.poi");
        kwnPrjDB_S prj;
        // The template is opened as a project, filled, and closed at the end of SetUp, so its file
        // is complete before any copy is taken.
        ASSERT_TRUE(kwnOpenPrjDB(&prj, vuUtf8ToUtf16(template_).c_str()));
        kwnDB_S* db = prj.db.get();
        // Root has children T, U and V, and S sits under T. Note is a field of Root, Phone and Fax
        // are fields of T, and U has a Phone of its own, so two fields share the name Phone.
        kwnTypeRec_S* root = kwnNewType(db, nullptr, u"Root", u"r.png");
        kwnTypeRec_S* t = kwnNewType(db, root, u"T", u"t.png");
        kwnTypeRec_S* s = kwnNewType(db, t, u"S", u"s.png");
        kwnTypeRec_S* u = kwnNewType(db, root, u"U", u"u.png");
        kwnNewType(db, root, u"V", u"v.png");
        kwnFieldDefRec_S* note = kwnAddTypeField(db, u"Note", root, 12);
        kwnFieldDefRec_S* phone = kwnAddTypeField(db, u"Phone", t, 5);
        kwnAddTypeField(db, u"Fax", t, 5);
        kwnAddTypeField(db, u"Phone", u, 5);
        kwnMapRec_S* plain = kwnNewMap(db, u"Plain", u"plain.jpg");
        kwnMapRec_S* calibrated = kwnNewMap(db, u"Cal", u"cal.jpg");
        // The calibrated flag is set in memory and then written with kwnSaveObj.
        calibrated->fBeCal = 1;
        kwnSaveObj(calibrated);
        // Each map gets one calibration point and one POI each of types T and S, named after their
        // types. Every name is thus held by two POIs, and Named returns the one with the lower id.
        for (kwnMapRec_S* m : {plain, calibrated}) {
            kwnNewCalibPnt(db, u"CP", m, kwnPixel_S{1, 2}, kwnLonLat_S{3, 4});
            for (kwnTypeRec_S* type : {t, s}) {
                kwnPoiRec_S* poi = kwnNewPoi(db, type->fName, type, m, kwnPixel_S{5, 6}, kwnLonLat_S{7, 8});
                kwnNewValue(db, poi, note, u"n");
                // Each POI holds a Note value and a Phone value, and the Phone value carries a
                // caption.
                EXPECT_TRUE(kwnSetObjAnnotation(kwnNewValue(db, poi, phone, u"123"), u"caption"));
            }
        }
        // kwnCreateRec takes a lambda that fills the new record's fields.
        kwnLineRec_S* line = kwnCreateRec<kwnLineRec_S>(db, kwnObjLine, [&](kwnLineRec_S* l) {
            l->fName = kwnDBInternText(db, u"L");
            l->fTypeID = t->id;
        });
        kwnWayPntRec_S* prev = nullptr;
        // The three waypoints are linked both ways. Each new one points back to the previous, the
        // previous is saved with a forward link, and the first one's id goes into the line's
        // fWPID.
        for (int i = 0; i < 3; ++i) {
            kwnWayPntRec_S* wp = kwnCreateRec<kwnWayPntRec_S>(db, kwnObjWP, [&](kwnWayPntRec_S* w) {
                w->fParentID = line->id;
                w->fTypeID = t->id;
                w->fPrevID = prev ? prev->id : 0;
            });
            if (prev) {
                prev->fNextID = wp->id;
                kwnSaveObj(prev);
            } else {
                line->fWPID = wp->id;
                kwnSaveObj(line);
            }
            prev = wp;
        }
        // A freed id on the free chain, so that a rollback must keep the chain as it was.
        kwnDeleteType(kwnNewType(db, nullptr, u"Gone", u"g.png"));
        kwnClosePrjDB(&prj);
    }

    // Opens a fresh copy of the template as the database of one trial.
    kwnDB_S* Trial() {
        // The previous trial's database is released before its file is overwritten with the
        // template.
        db_.reset();
        file_ = PathOf("trial.poi");
        std::filesystem::copy_file(template_, file_, std::filesystem::copy_options::overwrite_existing);
        db_ = std::make_unique<kwnDB_S>();
        EXPECT_TRUE(kwnOpenDB(db_.get(), vuUtf8ToUtf16(file_).c_str()));
        // The returned pointer stays valid only until the next call to Trial.
        return db_.get();
    }
    template <typename R>
    R* Named(uint8_t type, const char16_t* name) {
        const kwnTable_S* t = kwnGetTable(db_->schema, type);
        for (int32_t id = 1; id <= t->highestId; ++id) {
            kwnRec_S* rec = kwnGetLiveObj(db_.get(), type, id);
            if (rec && std::u16string(kwnGetObjName(rec) ? kwnGetObjName(rec) : u"") == name) return static_cast<R*>(rec);
        }
        ADD_FAILURE() << "no record " << u8(name);
        return nullptr;
    }

    std::string template_;
    std::string file_;
    std::unique_ptr<kwnDB_S> db_;
};

}  // namespace

// Each operation runs once with every one of its writes failing in turn: it reports the failure
// with a text, and memory and file equal what they were. Without a fault it succeeds.
TEST_F(kwnChangeTest, EveryFailedWriteLeavesMemoryAndFileAsTheyWere) {
    using op_F = std::function<bool(kwnChangeTest&)>;
    const std::vector<std::pair<const char*, op_F>> ops = {
        {"delete type", [](kwnChangeTest& c) { return kwnDeleteType(c.Named<kwnTypeRec_S>(kwnObjTypeD, u"T")); }},
        {"delete root type",
         [](kwnChangeTest& c) { return kwnDeleteType(c.Named<kwnTypeRec_S>(kwnObjTypeD, u"Root")); }},
        {"new type",
         [](kwnChangeTest& c) {
             return kwnNewType(c.db_.get(), c.Named<kwnTypeRec_S>(kwnObjTypeD, u"Root"), u"N", u"n.png") != nullptr;
         }},
        {"move type",
         [](kwnChangeTest& c) {
             return kwnMoveType(c.Named<kwnTypeRec_S>(kwnObjTypeD, u"V"), nullptr);
         }},
        {"change POI type",
         [](kwnChangeTest& c) {
             return kwnChangePoiType(c.Named<kwnTypeRec_S>(kwnObjTypeD, u"U"), c.Named<kwnPoiRec_S>(kwnObjPOI, u"S"));
         }},
        {"add field",
         [](kwnChangeTest& c) {
             return kwnAddTypeField(c.db_.get(), u"New", c.Named<kwnTypeRec_S>(kwnObjTypeD, u"T"), 1) != nullptr;
         }},
        {"move field",
         [](kwnChangeTest& c) { return kwnMoveTypeField(c.Named<kwnFieldDefRec_S>(kwnObjValD, u"Fax"), nullptr); }},
        {"remove field",
         [](kwnChangeTest& c) { return kwnRemoveTypeField(c.Named<kwnFieldDefRec_S>(kwnObjValD, u"Phone")); }},
        {"delete POI", [](kwnChangeTest& c) { return kwnDeletePoi(c.Named<kwnPoiRec_S>(kwnObjPOI, u"T")); }},
        {"delete line", [](kwnChangeTest& c) { return kwnDeleteLine(c.Named<kwnLineRec_S>(kwnObjLine, u"L")); }},
        {"delete map with contents",
         [](kwnChangeTest& c) { return kwnDeleteMap(c.Named<kwnMapRec_S>(kwnObjMap, u"Plain"), true); }},
        {"delete calibrated map",
         [](kwnChangeTest& c) { return kwnDeleteMap(c.Named<kwnMapRec_S>(kwnObjMap, u"Cal"), false); }},
        {"move map", [](kwnChangeTest& c) { return kwnMoveMap(c.Named<kwnMapRec_S>(kwnObjMap, u"Cal"), nullptr); }},
        {"set map extent",
         [](kwnChangeTest& c) {
             return kwnSetMapExtent(c.Named<kwnMapRec_S>(kwnObjMap, u"Plain"),
                                    kwnMapExtent_S(120, 22, 120, 23, 121, 23, 121, 22));
         }},
        {"recompute POI positions",
         [](kwnChangeTest& c) {
             kwnMapRec_S* map = c.Named<kwnMapRec_S>(kwnObjMap, u"Cal");
             kwnObjList_S pois;
             kwnGetMapPois(map, &pois);
             std::vector<kwnPoiLonLat_S> positions;
             double lon = 120.25;
             // lon is raised before each use, so Cal's two POIs get 120.5 and 120.75 degrees. The
             // size check fails the operation if Cal does not hold exactly two POIs.
             for (kwnPoiRec_S* poi : kwnListRecs<kwnPoiRec_S>(pois)) positions.push_back({poi, {lon += 0.25, 22.5}});
             return positions.size() == 2 &&
                    kwnSetMapCalibration(map, positions, kwnMapExtent_S(120, 23, 120, 22, 121, 22, 121, 23));
         }},
        {"move calibration point",
         [](kwnChangeTest& c) {
             return kwnSetCalibPntPos(kwnPixel_S{9, 9}, c.Named<kwnCalibPntRec_S>(kwnObjCP, u"CP"),
                                      kwnLonLat_S{9, 9});
         }},
    };
    // Each operation first runs unfaulted to count its writes, then once per write with that write
    // failing, each run on its own fresh copy.
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        int writes = 0;
        {
            // The counting run leaves its copy changed, so every faulted run below opens another
            // copy.
            Trial();
            writeFault_C count(0);
            EXPECT_TRUE(op(*this));
            writes = count.Writes();
        }
        EXPECT_GE(writes, 2) << "a change of more than one record";
        for (int failAt = 1; failAt <= writes; ++failAt) {
            SCOPED_TRACE("write " + std::to_string(failAt) + " of " + std::to_string(writes) + " fails");
            kwnDB_S* db = Trial();
            // The snapshots are taken after opening, so they include whatever opening the file
            // sets up in memory.
            const std::string memory = memoryDump(db);
            const std::string file = fileDump(file_);
            bool ok = true;
            {
                writeFault_C fault(failAt);
                ok = op(*this);
                // An INSERT that fails may be retried once as an UPDATE of the same row.
                EXPECT_LE(fault.Writes(), failAt + 1) << "no write after the failed one";
            }
            EXPECT_FALSE(ok);
            // The failure must be reported, and its text must name a write.
            EXPECT_NE(std::string::npos, u8(db->lastError.c_str()).find("Cannot write")) << u8(db->lastError.c_str());
            EXPECT_EQ(memory, memoryDump(db));
            EXPECT_EQ(file, fileDump(file_));
            // The database goes on working: the same operation now succeeds, with no text left.
            EXPECT_TRUE(op(*this));
            EXPECT_TRUE(db->lastError.empty()) << u8(db->lastError.c_str());
        }
    }
}

// SQLite's own disk writes fail in turn (journal, pages, truncation, the journal's removal):
// the operation either lands whole, or fails with memory and file as they were before it.
TEST_F(kwnChangeTest, EveryFailedDiskWriteOfSQLiteLeavesMemoryAndFileAsTheyWere) {
    using op_F = std::function<bool(kwnChangeTest&)>;
    const std::vector<std::pair<const char*, op_F>> ops = {
        {"delete map with contents",
         [](kwnChangeTest& c) { return kwnDeleteMap(c.Named<kwnMapRec_S>(kwnObjMap, u"Plain"), true); }},
        {"recompute POI positions",
         [](kwnChangeTest& c) {
             kwnMapRec_S* map = c.Named<kwnMapRec_S>(kwnObjMap, u"Cal");
             kwnObjList_S pois;
             kwnGetMapPois(map, &pois);
             std::vector<kwnPoiLonLat_S> positions;
             for (kwnPoiRec_S* poi : kwnListRecs<kwnPoiRec_S>(pois)) positions.push_back({poi, {120.5, 22.5}});
             return kwnSetMapCalibration(map, positions, kwnMapExtent_S(120, 23, 120, 22, 121, 22, 121, 23));
         }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        int calls = 0;
        std::string memoryAfter, fileAfter;
        {
            kwnDB_S* db = Trial();
            {
                // The comma expression counts the disk call and returns false, so the counting run
                // fails nothing.
                vuScopedFileFault_C count([&](vuFileOp_E, std::u16string_view) { return ++calls, false; });
                EXPECT_TRUE(op(*this));
            }
            // The results of the unfaulted run are kept. A faulted run that still succeeds must
            // match them.
            memoryAfter = memoryDump(db);
            fileAfter = fileDump(file_);
        }
        EXPECT_GE(calls, 3) << "SQLite's writes go through the seam";
        int failed = 0;
        for (int failAt = 1; failAt <= calls; ++failAt) {
            SCOPED_TRACE("disk call " + std::to_string(failAt) + " of " + std::to_string(calls) + " fails");
            kwnDB_S* db = Trial();
            const std::string memory = memoryDump(db);
            const std::string file = fileDump(file_);
            bool ok = true;
            {
                int n = 0;
                vuScopedFileFault_C fault([&](vuFileOp_E, std::u16string_view) { return ++n == failAt; });
                ok = op(*this);
            }
            // A failed disk call need not fail the operation. When the operation still succeeds,
            // its result must equal the unfaulted run's; when it fails, nothing may have changed.
            if (ok) {
                EXPECT_EQ(memoryAfter, memoryDump(db));
                EXPECT_EQ(fileAfter, fileDump(file_));
            } else {
                ++failed;
                EXPECT_FALSE(db->lastError.empty());
                EXPECT_EQ(memory, memoryDump(db));
                EXPECT_EQ(file, fileDump(file_));
            }
        }
        // At least one disk call must be one whose failure reaches the operation.
        EXPECT_GT(failed, 0);
    }
}

// Each operation runs once with every statement it compiles, queries included, failing to
// compile in turn: the change fails whole with a text, and memory and file equal what they
// were. A query that cannot run is no empty answer: a type's POIs are not left on it, a map's
// POIs are not deleted for want of the global map.
TEST_F(kwnChangeTest, EveryFailedPrepareFailsTheChangeWhole) {
    using op_F = std::function<bool(kwnChangeTest&)>;
    const std::vector<std::pair<const char*, op_F>> ops = {
        {"delete type", [](kwnChangeTest& c) { return kwnDeleteType(c.Named<kwnTypeRec_S>(kwnObjTypeD, u"T")); }},
        {"delete root type",
         [](kwnChangeTest& c) { return kwnDeleteType(c.Named<kwnTypeRec_S>(kwnObjTypeD, u"Root")); }},
        {"delete calibrated map, its POIs moved to the global map",
         [](kwnChangeTest& c) { return kwnDeleteMap(c.Named<kwnMapRec_S>(kwnObjMap, u"Cal"), false); }},
        {"delete map with contents",
         [](kwnChangeTest& c) { return kwnDeleteMap(c.Named<kwnMapRec_S>(kwnObjMap, u"Plain"), true); }},
        {"move a POI to another type",
         [](kwnChangeTest& c) {
             return kwnChangePoiType(c.Named<kwnTypeRec_S>(kwnObjTypeD, u"U"), c.Named<kwnPoiRec_S>(kwnObjPOI, u"S"));
         }},
        {"move a POI up its type chain",
         [](kwnChangeTest& c) {
             // Root is an ancestor of T, the type of this POI S, so this moves the POI up its own
             // type chain.
             return kwnChangePoiType(c.Named<kwnTypeRec_S>(kwnObjTypeD, u"Root"), c.Named<kwnPoiRec_S>(kwnObjPOI, u"S"));
         }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        int prepares = 0;
        {
            Trial();
            prepareFault_C count(0);
            EXPECT_TRUE(op(*this));
            prepares = count.Prepares();
        }
        EXPECT_GE(prepares, 3) << "queries, writes and the transaction";
        for (int failAt = 1; failAt <= prepares; ++failAt) {
            SCOPED_TRACE("statement " + std::to_string(failAt) + " of " + std::to_string(prepares) + " fails to compile");
            kwnDB_S* db = Trial();
            const std::string memory = memoryDump(db);
            const std::string file = fileDump(file_);
            bool ok = true;
            {
                prepareFault_C fault(failAt);
                // Here the failing statement may be a query, a write or a transaction statement,
                // which is why only "Cannot " is required in the text below.
                ok = op(*this);
            }
            EXPECT_FALSE(ok);
            EXPECT_NE(std::string::npos, u8(db->lastError.c_str()).find("Cannot ")) << u8(db->lastError.c_str());
            EXPECT_EQ(memory, memoryDump(db));
            EXPECT_EQ(file, fileDump(file_));
            EXPECT_TRUE(op(*this)) << "the database goes on working";
        }
    }
}

// An operation refused for its arguments writes nothing and says why; the next operation that
// succeeds leaves no text.
TEST_F(kwnChangeTest, RefusedOperationsSayWhyUntilTheNextOne) {
    using op_F = std::function<bool(kwnChangeTest&)>;
    const std::vector<std::pair<const char*, op_F>> refused = {
        {"type after itself",
         [](kwnChangeTest& c) {
             return kwnMoveType(c.Named<kwnTypeRec_S>(kwnObjTypeD, u"V"), c.Named<kwnTypeRec_S>(kwnObjTypeD, u"V"));
         }},
        {"type after one of another parent",
         [](kwnChangeTest& c) {
             return kwnMoveType(c.Named<kwnTypeRec_S>(kwnObjTypeD, u"V"), c.Named<kwnTypeRec_S>(kwnObjTypeD, u"S"));
         }},
        {"map after itself",
         [](kwnChangeTest& c) {
             return kwnMoveMap(c.Named<kwnMapRec_S>(kwnObjMap, u"Plain"), c.Named<kwnMapRec_S>(kwnObjMap, u"Plain"));
         }},
        {"type without an icon", [](kwnChangeTest& c) { return kwnNewType(c.db_.get(), nullptr, u"N", nullptr) != nullptr; }},
        {"calibration with a POI of another map",
         [](kwnChangeTest& c) {
             kwnObjList_S pois;
             kwnGetMapPois(c.Named<kwnMapRec_S>(kwnObjMap, u"Cal"), &pois);
             // The first POI of Cal is offered for Plain's calibration, which must be refused.
             std::vector<kwnPoiLonLat_S> positions{{kwnListRecs<kwnPoiRec_S>(pois).front(), {1, 2}}};
             return kwnSetMapCalibration(c.Named<kwnMapRec_S>(kwnObjMap, u"Plain"), positions, kwnMapExtent_S());
         }},
    };
    for (const auto& [name, op] : refused) {
        SCOPED_TRACE(name);
        // Each refusal runs on a fresh copy and must leave memory and file as they were dumped
        // before it.
        kwnDB_S* db = Trial();
        const std::string memory = memoryDump(db);
        const std::string file = fileDump(file_);
        EXPECT_FALSE(op(*this));
        EXPECT_FALSE(db->lastError.empty());
        EXPECT_EQ(memory, memoryDump(db));
        EXPECT_EQ(file, fileDump(file_));
        // Moving V with nullptr succeeds here, and that success must clear the text left by the
        // refusal.
        EXPECT_TRUE(kwnMoveType(Named<kwnTypeRec_S>(kwnObjTypeD, u"V"), nullptr));
        EXPECT_TRUE(db->lastError.empty()) << u8(db->lastError.c_str());
    }
}

// Changes made inside another joins it: one failure undoes the outer change whole.
TEST_F(kwnChangeTest, NestedChangesLandOrFailTogether) {
    kwnDB_S* db = Trial();
    const std::string memory = memoryDump(db);
    const std::string file = fileDump(file_);
    {
        kwnChange_C outer(db);
        ASSERT_TRUE(outer.Begin());
        // This deletion succeeds inside the outer change, yet it must be undone when the change
        // fails.
        EXPECT_TRUE(kwnDeletePoi(Named<kwnPoiRec_S>(kwnObjPOI, u"S")));
        {
            // Only statements starting with UPDATE TypeD fail, so the type move fails inside the
            // outer change.
            kwnScopedStatementFault_C fail([](std::u16string_view sql) { return sql.rfind(u"UPDATE TypeD", 0) == 0; });
            EXPECT_FALSE(kwnMoveType(Named<kwnTypeRec_S>(kwnObjTypeD, u"V"), nullptr));
        }
        kwnChange_C inner(db);
        // Once a change has failed, a new change on the same database cannot begin.
        EXPECT_FALSE(inner.Begin()) << "a failed change takes no more work";
        // Committing the outer change fails too. Leaving the scope rolls everything back,
        // including the POI deletion.
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(memory, memoryDump(db));
    EXPECT_EQ(file, fileDump(file_));
}

// A file whose POI id index has one damaged byte opens; deleting the type of its POIs either
// fails with a text and changes nothing, or succeeds whole. No POI is left on a freed type.
TEST(kwnChangeFixture, DeleteTypeInAFileWithADamagedIndex) {
    // The fixture file under RAVLET_TEST_DATA_DIR is copied once per type, so each deletion starts
    // from the same damaged file.
    const std::filesystem::path source =
        std::filesystem::path(RAVLET_TEST_DATA_DIR) / "projectdb" / "delete-type-dangling-poi.project" / "bwuser.poi";
    testFolder_C folder("damaged");
    int failures = 0;
    for (int32_t typeId = 1; typeId <= 4; ++typeId) {
        SCOPED_TRACE("type " + std::to_string(typeId));
        const std::string path = (folder.Dir() / ("t" + std::to_string(typeId) + ".poi")).string();
        std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
        // Owner write permission is added so the database can write to the copy even if the source
        // file is read-only.
        std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        // The rows are taken before opening, through table scans, so the damaged index does not
        // shape the dump.
        const std::string file = fileDump(path);
        kwnDB_S db;
        ASSERT_TRUE(kwnOpenDB(&db, vuUtf8ToUtf16(path).c_str()));
        const std::string memory = memoryDump(&db);
        auto* type = static_cast<kwnTypeRec_S*>(kwnGetLiveObj(&db, kwnObjTypeD, typeId));
        ASSERT_NE(nullptr, type);
        // A failed deletion must say why and leave memory and file unchanged. A successful one is
        // not compared.
        if (!kwnDeleteType(type)) {
            ++failures;
            EXPECT_FALSE(db.lastError.empty());
            EXPECT_EQ(memory, memoryDump(&db));
            EXPECT_EQ(file, fileDump(path));
        }
        // Whatever the outcome, every live POI with a nonzero type id must point at a live type.
        for (int32_t id = 1; id <= kwnGetTable(db.schema, kwnObjPOI)->highestId; ++id) {
            auto* poi = static_cast<kwnPoiRec_S*>(kwnGetLiveObj(&db, kwnObjPOI, id));
            if (poi && poi->fTypeID != 0) {
                EXPECT_NE(nullptr, kwnGetLiveObj(&db, kwnObjTypeD, poi->fTypeID)) << "POI " << id;
            }
        }
        kwnCloseDB(&db);
    }
    EXPECT_GT(failures, 0) << "the damaged index makes a POI's write fail";
}

// Every setter that writes one record, run with each of its statement writes and then each of
// SQLite's disk writes failing in turn: it returns false with the database's text, and memory
// and file are as they were (the old code changed memory and said nothing). Without a fault it
// succeeds and changes what it names.
TEST_F(kwnChangeTest, EverySetterRefusesAFailedWriteWhole) {
    // The POI named T with the lower id, and below it that POI's Phone value.
    auto poi = [](kwnChangeTest& c) { return c.Named<kwnPoiRec_S>(kwnObjPOI, u"T"); };
    auto phone = [&poi](kwnChangeTest& c) {
        return kwnGetPoiFieldValue(poi(c), c.Named<kwnFieldDefRec_S>(kwnObjValD, u"Phone"));
    };
    using op_F = std::function<bool(kwnChangeTest&)>;
    const std::vector<std::pair<const char*, op_F>> ops = {
        {"map name", [](kwnChangeTest& c) { return kwnSetObjName(c.Named<kwnMapRec_S>(kwnObjMap, u"Plain"), u"B"); }},
        {"calibration point name",
         [](kwnChangeTest& c) { return kwnSetObjName(c.Named<kwnCalibPntRec_S>(kwnObjCP, u"CP"), u"North"); }},
        {"type icon", [](kwnChangeTest& c) { return kwnSetTypeIcon(c.Named<kwnTypeRec_S>(kwnObjTypeD, u"T"), u"x.png"); }},
        {"map size", [](kwnChangeTest& c) { return kwnSetMapSize(c.Named<kwnMapRec_S>(kwnObjMap, u"Plain"), {800, 600}); }},
        {"map widened",
         [](kwnChangeTest& c) {
             return kwnWidenMapExtent(kwnMapExtent_S(120, 23, 120, 22, 121, 22, 121, 23),
                                      c.Named<kwnMapRec_S>(kwnObjMap, u"Plain"));
         }},
        {"value text", [&phone](kwnChangeTest& c) { return kwnSetValueText(phone(c), u"555 0199"); }},
        {"value's field",
         [&phone](kwnChangeTest& c) {
             return kwnSetValueFieldDef(phone(c), c.Named<kwnFieldDefRec_S>(kwnObjValD, u"Fax"));
         }},
        {"caption changed", [&phone](kwnChangeTest& c) { return kwnSetObjAnnotation(phone(c), u"the door"); }},
        {"caption removed", [&phone](kwnChangeTest& c) { return kwnSetObjAnnotation(phone(c), nullptr); }},
        {"note added", [&poi](kwnChangeTest& c) { return kwnSetObjAnnotation(poi(c), u"closed on Mondays"); }},
        {"POI moved", [&poi](kwnChangeTest& c) { return kwnSetPoiPos(poi(c), {640, 480}, {121.5, 22.5}); }},
        {"POI moved, degrees kept",
         [&poi](kwnChangeTest& c) {
             // Both degrees are passed as NaN along with a new pixel position.
             const double nan = std::numeric_limits<double>::quiet_NaN();
             return kwnSetPoiPos(poi(c), {641, 481}, {nan, nan});
         }},
    };
    // Both seams count their calls while failAt is 0 and fail the failAt-th one otherwise.
    struct seam_S {
        const char* name;
        // Returning the guard as shared_ptr<void> lets both fault types share one signature. The
        // fault stays installed until the pointer is dropped.
        std::function<std::shared_ptr<void>(int failAt, int& calls)> install;
    };
    const seam_S seams[] = {
        {"statement write",
         [](int failAt, int& calls) {
             // calls is captured by reference, so the count can be read after the guard is gone.
             return std::make_shared<kwnScopedStatementFault_C>([failAt, &calls](std::u16string_view sql) {
                 if (sql.rfind(u"UPDATE", 0) != 0 && sql.rfind(u"INSERT", 0) != 0) return false;
                 return ++calls == failAt;
             });
         }},
        {"disk write",
         [](int failAt, int& calls) {
             return std::make_shared<vuScopedFileFault_C>(
                 [failAt, &calls](vuFileOp_E, std::u16string_view) { return ++calls == failAt; });
         }},
    };
    // Every setter is tried under both seams, each with a count of its own.
    for (const auto& [name, op] : ops) {
        for (const seam_S& seam : seams) {
            SCOPED_TRACE(std::string(name) + ", " + seam.name);
            int calls = 0;
            std::string memoryAfter;
            {
                kwnDB_S* db = Trial();
                const std::string before = memoryDump(db);
                // With failAt 0 the seam only counts. The guard lives until the block ends, after
                // the dump.
                auto counting = seam.install(0, calls);
                EXPECT_TRUE(op(*this)) << u8(db->lastError.c_str());
                memoryAfter = memoryDump(db);
                // The unfaulted setter must change memory; otherwise the faulted runs' comparison
                // with the earlier dump would prove nothing.
                EXPECT_NE(before, memoryAfter) << "the setter changes what it names";
            }
            ASSERT_GE(calls, 1);
            int failed = 0;
            for (int failAt = 1; failAt <= calls; ++failAt) {
                SCOPED_TRACE("call " + std::to_string(failAt) + " of " + std::to_string(calls) + " fails");
                kwnDB_S* db = Trial();
                const std::string memory = memoryDump(db);
                const std::string file = fileDump(file_);
                int n = 0;
                bool ok = true;
                {
                    // n restarts at zero for each trial, so failAt picks out the same call as in
                    // the counting run.
                    auto fault = seam.install(failAt, n);
                    ok = op(*this);
                }
                // A setter that survives the failed call must give the unfaulted result; the file
                // is not compared in that case.
                if (ok) {
                    EXPECT_EQ(memoryAfter, memoryDump(db));
                    continue;
                }
                ++failed;
                EXPECT_FALSE(db->lastError.empty());
                EXPECT_EQ(memory, memoryDump(db));
                EXPECT_EQ(file, fileDump(file_));
            }
            // At least one of the calls must be one whose failure the setter reports.
            EXPECT_GT(failed, 0) << "some failed write reaches the setter";
        }
    }
}
