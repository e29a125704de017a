// ravlet-demo PROGRAM_FOLDER WORKSPACE: a project "Harbour Walk" in the workspace with one
// calibrated map (a drawn harbour), POI types with fields and a few POIs, saved. The museum's
// type has a field of every kind, each with a value.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "base/imaging/imgCodec.h"
#include "base/imaging/imgImage.h"
#include "base/project/PrjPrompts.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {

// The picture's size in pixels; it is used again as the map size and for the extent's corners.
constexpr int kWidth = 800, kHeight = 600;
// Longitude 10 + x / 1000, latitude 50 - y / 1000.
kwnLonLat_S geo(int x, int y) { return {10.0 + x / 1000.0, 50.0 - y / 1000.0}; }

// The land lies above a wavy coastline, with the sea below it. The streets are 6-pixel lines every
// 160 columns and every 120 rows, drawn on land only, and the park rectangle is drawn over them.
imgImage_C harbour() {
    imgImage_C image;
    image.Create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The coast swings between rows 360 and 480: at x = 0 it is at row 420, and near x =
            // 141 (90 times pi over 2) it reaches 480.
            const double coast = 420 + 60 * std::sin(x / 90.0);
            imgRgb_S c = y > coast ? imgRgb_S{70, 130, 190} : imgRgb_S{226, 220, 196};  // sea, land
            if (y <= coast && (x % 160 < 6 || y % 120 < 6)) c = {250, 250, 250};         // streets
            if (y <= coast && x > 480 && x < 620 && y > 150 && y < 300) c = {150, 190, 120};  // park
            image.SetPixel(x, y, c);
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with 2, and every other failure below exits with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: ravlet-demo PROGRAM_FOLDER WORKSPACE\n");
        return 2;
    }
    const std::u16string program = vuUtf8ToUtf16(argv[1]), workspace = vuUtf8ToUtf16(argv[2]);
    PrjDefaultPrompts_C prompts(stderr);
    PrjWorkspaceMgr_C mgr;
    CLomzoDoc doc(mgr, prompts);
    mgr.Init(program);
    mgr.SetDocument(&doc);
    mgr.SetPrompts(&prompts);
    // The project is created only after the manager has its program folder, its document and
    // prompts, and it has accepted the workspace.
    if (mgr.SetWorkspace(workspace) != prjErrOk || !doc.NewPrj(u"Harbour Walk", u"")) return 1;

    const std::u16string picture = program + u"/harbour.png";
    std::u16string error;
    // The picture is written into the program folder first, because AddMapImage takes it from a
    // file; the error text from the codec is printed.
    if (!imgSaveFile(picture, harbour().View(), imgFormat_E::Png, error)) {
        std::fprintf(stderr, "%s\n", vuUtf16ToUtf8(error).c_str());
        return 1;
    }
    PrjErr err = prjErrOk;
    kwnMapRec_S* map = mgr.AddMapImage(picture, err);
    if (!map) return 1;
    kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
    // The map is given the picture's pixel size before it is calibrated.
    if (!kwnSetMapSize(map, {kWidth, kHeight})) return 1;
    // Each calibration point is given the geo() of its own pixel, so the calibration matches the
    // extent. For example, (760, 40) gives longitude 10.76 and latitude 49.96.
    for (auto [x, y] : {std::pair{40, 40}, std::pair{760, 40}, std::pair{400, 560}})
        kwnNewCalibPnt(db, u"", map, {x, y}, geo(x, y));
    kwnMapExtent_S e;
    const kwnLonLat_S lb = geo(0, 0), lu = geo(0, kHeight), ru = geo(kWidth, kHeight), rb = geo(kWidth, 0);
    e.lbLon = lb.lon, e.lbLat = lb.lat, e.luLon = lu.lon, e.luLat = lu.lat;
    e.ruLon = ru.lon, e.ruLat = ru.lat, e.rbLon = rb.lon, e.rbLat = rb.lat;
    // Traced through geo: minLon 10.0 comes from (0, 0), minLat 49.4 from (0, 600), maxLon 10.8
    // from (800, 600), and maxLat 50.0 from (800, 0).
    e.minLon = lb.lon, e.minLat = lu.lat, e.maxLon = ru.lon, e.maxLat = rb.lat;
    kwnSetMapExtent(map, e);

    kwnTypeRec_S* food = kwnNewType(db, nullptr, u"Food", u"");
    // Cafe is created as a child of Food, while Sight and Ferry are top-level types.
    kwnTypeRec_S* cafe = kwnNewType(db, food, u"Cafe", u"");
    kwnTypeRec_S* sight = kwnNewType(db, nullptr, u"Sight", u"");
    kwnTypeRec_S* ferry = kwnNewType(db, nullptr, u"Ferry", u"");
    kwnFieldDefRec_S* phone = kwnAddTypeField(db, u"Phone", food, 1);
    struct poi_S { const char16_t* name; kwnTypeRec_S* type; int x, y; };
    for (const poi_S& p : {poi_S{u"Harbour Cafe", cafe, 210, 380}, poi_S{u"Fish Market", food, 350, 330},
                           poi_S{u"Lighthouse", sight, 700, 470}, poi_S{u"Old Town Hall", sight, 330, 130},
                           poi_S{u"City Park", sight, 550, 220}, poi_S{u"Ferry Pier", ferry, 90, 470}}) {
        kwnPoiRec_S* poi = kwnNewPoi(db, p.name, p.type, map, {p.x, p.y}, geo(p.x, p.y));
        // The phone value is set only on POIs whose type is exactly Cafe or Food, that is, Harbour
        // Cafe and Fish Market.
        if (poi && phone && (p.type == cafe || p.type == food)) kwnNewValue(db, poi, phone, u"+49 40 1234567");
    }
    // One field of every kind, in the order the Add New Type Field dialog lists them.
    kwnTypeRec_S* museum = kwnNewType(db, sight, u"Museum", u"");
    struct field_S { const char16_t* name; poiFieldCode_E code; const char16_t* value; };
    const field_S fields[] = {
        {u"Note", poiFieldString, u"Closed on Mondays"},
        {u"Rooms", poiFieldNumber, u"14"},
        {u"Step-free", poiFieldCheckbox, u"yes"},
        {u"Address", poiFieldAddress, u"Quay 7, Harbour Walk"},
        {u"Telephone", poiFieldTelephone, u"+49 40 7654321"},
        {u"Opens", poiFieldTime, u"10:00:00 AM"},
        {u"Founded", poiFieldDate, u"5/17/1905"},
        {u"Entry", poiFieldCurrency, u"12.50"},
        {u"Rating", poiFieldRating, u"4"},
        {u"Web site", poiFieldURL, u"https://museum.example.org/"},
        {u"Guide", poiFieldFile, u""},
        {u"Description", poiFieldText, u"Ships, charts and lamps\r\nof two hundred years"},
        {u"Photo", poiFieldImage, u""},
        {u"Price", poiFieldPriceRating, u"2"},
    };
    if (kwnPoiRec_S* poi = kwnNewPoi(db, u"Maritime Museum", museum, map, {620, 360}, geo(620, 360))) {
        for (const field_S& f : fields) {
            // Every field is defined on the Museum type, but a value is stored only when its text
            // is not empty, so Guide and Photo end up without one.
            if (kwnFieldDefRec_S* def = kwnAddTypeField(db, f.name, museum, f.code); def && *f.value)
                kwnNewValue(db, poi, def, f.value);
        }
    }
    // The document is marked as changed before the save.
    doc.SetModifiedFlag(true);
    if (mgr.SavePrj() != prjErrOk) return 1;
    mgr.ClosePrj();
    // The document is detached here because doc, declared after mgr, is destroyed before it.
    mgr.SetDocument(nullptr);
    std::printf("demo project: %s/Harbour Walk\n", argv[2]);
    return 0;
}
