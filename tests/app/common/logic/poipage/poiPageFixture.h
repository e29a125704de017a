// A small project database for the page tests, and a page environment with fixed answers:
// program folder "/opt/rv/", attachments in "/prj/att/", the icon "pin" in "/prj/icon/".
#pragma once

#include <map>
#include <set>
#include <string>

#include "app/common/logic/poipage/POIPageEnv.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "tests/base/projectdb/kwnObjTestDB.h"

class fakePageEnv_C : public POIPageEnv_V {
public:
    std::u16string ProgramFolder() const override { return u"/opt/rv/"; }
    // Names starting "gone" have no file.
    std::u16string AttachFilePath(std::u16string_view name) const override {
        return name.starts_with(u"gone") ? std::u16string() : u"/prj/att/" + std::u16string(name);
    }
    std::u16string IconPath(std::u16string_view icon) const override {
        return icon == u"pin" ? u"/prj/icon/pin.png" : std::u16string();
    }
    // Icons are pictures of an allowed size unless named in largeIcons.
    bool IconPictureAllowed(std::u16string_view path) const override {
        return !largeIcons.count(std::u16string(path));
    }
    // The widths set in the test; any other picture cannot be loaded.
    int PictureWidthPx(std::u16string_view path) override {
        ++pictureLoads;
        const auto found = widths.find(std::u16string(path));
        return found == widths.end() ? -1 : found->second;
    }
    kwnDB_S* ProjectDB() const override { return db; }

    kwnDB_S* db = nullptr;
    std::map<std::u16string, int> widths;
    std::set<std::u16string> largeIcons;
    int pictureLoads = 0;
};

class poiPageTest : public objDBTest {
protected:
    void SetUp() override {
        objDBTest::SetUp();
        env.db = db();
        calibrated = kwnNewMap(db(), u"Harbour", u"harbour.jpg");
        calibrated->fBeCal = 1;
        ASSERT_TRUE(kwnSaveObj(calibrated));
        sketch = kwnNewMap(db(), u"Sketch", u"sketch.jpg");
    }
    kwnFieldDefRec_S* Field(kwnTypeRec_S* type, const char16_t* name, uint8_t code) {
        return kwnAddTypeField(db(), name, type, code);
    }
    kwnValueRec_S* Value(kwnPoiRec_S* poi, kwnFieldDefRec_S* field, const char16_t* text) {
        return kwnNewValue(db(), poi, field, text);
    }
    kwnPoiRec_S* Poi(const char16_t* name, kwnTypeRec_S* type, kwnMapRec_S* map) {
        return kwnNewPoi(db(), name, type, map, {10, 20}, {-122.25, 47.5});
    }

    fakePageEnv_C env;
    kwnMapRec_S* calibrated = nullptr;
    kwnMapRec_S* sketch = nullptr;
};
