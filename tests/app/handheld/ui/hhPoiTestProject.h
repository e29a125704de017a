// An open project of the handheld's workspace with typed POIs, for the page and editor models:
// root type "Place" (fields "Phone" Telephone, "Stars" Rating, "Price" Price Rating, "About"
// Text) with the sub-type "Cafe" ("Owner" String), POIs "Pier" (Place) and "Blue Cup" (Cafe)
// on the map "Harbour", and the attachment "menu.pdf".
#pragma once

#include <filesystem>
#include <fstream>

#include "base/projectdb/kwnObjTypes.h"
#include "tests/app/handheld/ui/hhUiTestProjects.h"

namespace hhuitest {

class poiProjectTest : public workspaceTest {
protected:
    void SetUp() override {
        workspaceTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeProject(s.Native("ws/Tour"), {{u"Harbour", u"harbour.jpg"}}, {{u"Pier", 0}, {u"Blue Cup", 0}}));
        std::filesystem::create_directories(s.Native("ws/Tour/attachfile"));
        std::ofstream(s.Native("ws/Tour/attachfile/menu.pdf")) << "menu";
        std::ofstream(s.Native("secret.txt")) << "secret";
        PrjErr err = -1;
        ASSERT_NE(nullptr, mgr.OpenPrj(u"Tour", err));
        db = mgr.GetPrjDBHandle()->db.get();
        place = kwnNewType(db, nullptr, u"Place", u"pin");
        cafe = kwnNewType(db, place, u"Cafe", u"cup");
        phone = kwnAddTypeField(db, u"Phone", place, 5);
        stars = kwnAddTypeField(db, u"Stars", place, 9);
        price = kwnAddTypeField(db, u"Price", place, 16);
        about = kwnAddTypeField(db, u"About", place, 12);
        owner = kwnAddTypeField(db, u"Owner", cafe, 1);
        pier = Find(u"Pier");
        cup = Find(u"Blue Cup");
        ASSERT_TRUE(pier && cup);
        ASSERT_TRUE(kwnChangePoiType(place, pier));
        ASSERT_TRUE(kwnChangePoiType(cafe, cup));
    }
    kwnPoiRec_S* Find(std::u16string_view name) {
        for (int32_t id = 1; id < 100; ++id) {
            auto* poi = kwnGetLive<kwnPoiRec_S>(db, kwnObjPOI, id);
            if (poi && std::u16string_view(poi->fName) == name) return poi;
        }
        return nullptr;
    }
    std::u16string ValueOf(kwnPoiRec_S* poi, kwnFieldDefRec_S* field) {
        const kwnValueRec_S* v = kwnGetPoiFieldValue(poi, field);
        return v && v->fValue ? std::u16string(v->fValue) : u"(none)";
    }

    kwnDB_S* db = nullptr;
    kwnTypeRec_S* place = nullptr;
    kwnTypeRec_S* cafe = nullptr;
    kwnFieldDefRec_S* phone = nullptr;
    kwnFieldDefRec_S* stars = nullptr;
    kwnFieldDefRec_S* price = nullptr;
    kwnFieldDefRec_S* about = nullptr;
    kwnFieldDefRec_S* owner = nullptr;
    kwnPoiRec_S* pier = nullptr;
    kwnPoiRec_S* cup = nullptr;
};

}  // namespace hhuitest
