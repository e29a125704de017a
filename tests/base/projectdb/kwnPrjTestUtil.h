// A project database opened through kwnOpenPrjDB in a scratch folder, for the tests of maps,
// POIs and searches.
#pragma once

#include <string>

#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnRecords.h"
#include "tests/base/projectdb/dbTestFiles.h"

class prjScratch_C : public dbScratch_C {
protected:
    void SetUp() override {
        dbScratch_C::SetUp();
        path_ = Path16("bwuser.poi");
        ASSERT_TRUE(kwnOpenPrjDB(&prj_, path_.c_str()));
    }
    void TearDown() override {
        kwnClosePrjDB(&prj_);
        dbScratch_C::TearDown();
    }
    // Closes and opens the file again: what the file holds is what comes back.
    void Reopen() {
        kwnClosePrjDB(&prj_);
        ASSERT_TRUE(kwnOpenPrjDB(&prj_, path_.c_str()));
    }
    kwnDB_S* db() { return prj_.db.get(); }
    std::string File() const { return PathOf("bwuser.poi"); }

    // The live record of an id, or none.
    template <typename R>
    R* Live(uint8_t objType, int32_t id) {
        kwnRec_S* rec = kwnGetObj(db(), objType, id);
        return rec && !rec->deleted ? static_cast<R*>(rec) : nullptr;
    }

    kwnPrjDB_S prj_;
    std::u16string path_;
};
