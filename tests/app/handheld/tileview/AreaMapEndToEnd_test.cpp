// A project made and exported by the store, taken into a handheld workspace, opened, and a POI
// dragged on its global map: the move is in the database file afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/handheld/tileview/AreaMapModel.h"
#include "base/archive/ArchiveExtract.h"
#include "base/imaging/imgCodec.h"
#include "base/project/PrjDB.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/workspace/ProjectArchive.h"
#include "tests/app/handheld/tileview/areaMapTestProject.h"
#include "tests/support/testFolder.h"

namespace {

// Longitude 10 + x / 1000 and latitude 50 - y / 1000 on a 1000 x 800 harbour map.
constexpr int mapWidth = 1000, mapHeight = 800;
// Maps a harbour-map pixel to a longitude and latitude. For example, the POI pixel (200, 300)
// gives (10.2, 49.7), and the far corner (1000, 800) gives (11, 49.2).
kwnLonLat_S harbourGeo(int x, int y) { return {10.0 + x / 1000.0, 50.0 - y / 1000.0}; }

// Every question answers No, messages go nowhere.
struct silentPrompts_C : PrjPrompts_V {
    // Only a question whose buttons are just OK gets OK; every other question gets No. File
    // choices come back empty.
    answer_E Ask(const question_S& q) override { return q.buttons == buttonsOk ? answerOk : answerNo; }
    std::vector<vuWString_C> ChooseFiles(fileChoice_S&) override { return {}; }
};

TEST(AreaMapEndToEnd, ExportedProjectOpensAndAGlobalMapDragIsWritten) {
    testFolder_C folder("tileview-e2e");
    const std::u16string root = folder.Path();
    std::u16string why;

    // The desktop side: a project with one calibrated map and a POI, exported.
    {
        silentPrompts_C prompts;
        PrjWorkspaceMgr_C mgr;
        mgr.Init(root + u"prog/");
        ASSERT_EQ(prjErrOk, mgr.SetWorkspace(root + u"ws/"));
        mgr.SetPrompts(&prompts);
        // Starts as a non-OK value, so the assertion fails if CreatePrj never sets it.
        PrjErr err = -1;
        mgr.CreatePrj(u"Tour", err);
        ASSERT_EQ(prjErrOk, err);
        imgImage_C picture;
        ASSERT_TRUE(picture.Create(mapWidth, mapHeight));
        picture.Fill({30, 120, 200});
        ASSERT_TRUE(imgSaveFile(root + u"harbour.jpg", picture.View(), imgFormat_E::Jpeg, why));
        kwnMapRec_S* map = mgr.AddMapImage(root + u"harbour.jpg", err);
        ASSERT_NE(nullptr, map);
        kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
        const kwnPixel_S corners[4] = {{0, 0}, {0, mapHeight}, {mapWidth, mapHeight}, {mapWidth, 0}};
        // One calibration point at each image corner, each with the position harbourGeo gives, so
        // pixels and positions on this map agree linearly.
        for (const kwnPixel_S& c : corners) kwnNewCalibPnt(db, u"c", map, c, harbourGeo(c.x, c.y));
        kwnSetMapExtent(map, kwnMapExtent_S::FromCorners(harbourGeo(0, 0), harbourGeo(0, mapHeight),
                                                         harbourGeo(mapWidth, mapHeight), harbourGeo(mapWidth, 0)));
        ASSERT_NE(nullptr, kwnNewPoi(db, u"Pier", nullptr, map, {200, 300}, harbourGeo(200, 300)));
        // Everything above lives in this scope, so the manager is gone before the archive is
        // unpacked and read.
        ASSERT_EQ(prjErrOk, ExportPrj(mgr, u"Tour", root + u"Tour.bwm", nullptr, why)) << vuUtf16ToUtf8(why);
    }

    // The handheld side: the archive unpacked as it stands (tiles kept), the project opened.
    const std::u16string project = root + u"hh/Tour/";
    std::filesystem::create_directories(folder.Native("hh"));
    ASSERT_EQ(ArchiveErr_E::None, ExtractArchive(root + u"Tour.bwm", project, true, nullptr, why))
        << vuUtf16ToUtf8(why);
    // Kept outside the scope because record pointers do not outlive the first database; the id
    // finds the POI again after reopening.
    int32_t poiId = 0;
    {
        PrjDB_C prjDB;
        kwnPrjDB_S* prj = prjDB.Open(project.c_str());
        ASSERT_NE(nullptr, prj);
        fakeHost_C host;
        host.gridRoot = project + u"imagegrid/";
        fakeDialogs_C dialogs;
        imagingLoader_C loader;
        AreaMapModel_C model(host, dialogs, loader, false);
        model.SetClientSize(240, 268);
        model.SetProject(prj);

        kwnObjList_S maps;
        ASSERT_EQ(1, kwnQueryMaps(prj->db.get(), &maps, 1, 0, 0));
        kwnMapRec_S* harbour = static_cast<kwnMapRec_S*>(maps.GetHead());
        model.OpenMap(harbour);
        EXPECT_EQ(mapWidth, model.ImageWidth()) << "the exporter's index, read by the store";
        ASSERT_FALSE(model.Tiles().IsEmpty());
        ASSERT_NE(nullptr, model.Tiles().Thumbnail());
        model.SetCentre({200, 300});
        recordingCanvas_C canvas;
        const amPaintPlan_S plan = model.PaintPlan();
        model.Tiles().Draw(canvas, 0, 0, 240, 268, plan.visible.left, plan.visible.top, plan.visible.Width(),
                           plan.visible.Height(), true);
        // The canvas logs one operation besides the tile draws, which is left out of the count of
        // four.
        EXPECT_EQ(4u, canvas.ops.size() - 1) << "the view cuts four tiles of level 0";
        for (const std::string& op : canvas.ops) EXPECT_EQ(std::string::npos, op.find("BAD")) << op;
        ASSERT_EQ(1u, plan.pois.size());
        EXPECT_EQ(u"Pier", plan.pois[0].label);

        model.OpenMap(prj->globalMap);
        model.SetZoom(1.0f);
        model.SetCentre({200, 375});  // (10.2, 49.7) on the global plane of 10..11 x 49.2..50
        // (120, 134) is the middle of the 240 x 268 client, so at zoom 1 it hits global (200,
        // 375), where the Pier lies.
        ASSERT_TRUE(model.SelectPOIAt({120, 134}));
        ASSERT_NE(nullptr, model.Selected());
        poiId = model.Selected()->id;
        model.OnPenDown({120, 134});
        // A move of (20, 16) client pixels at zoom 1 carries the POI to global (220, 391) and
        // turns the tap into a drag.
        model.OnPenMove({140, 150});
        ASSERT_EQ(amPenState_E::DraggingPoi, model.State());
        model.OnPenUp({140, 150});
        // The project is closed while its database is still open; the drag must already be in the
        // file by then.
        model.OnPrjClosed();
    }
    PrjDB_C again;
    kwnPrjDB_S* prj = again.Open(project.c_str());
    ASSERT_NE(nullptr, prj);
    kwnPoiRec_S* poi = kwnGetLive<kwnPoiRec_S>(prj->db.get(), kwnObjPOI, poiId);
    ASSERT_NE(nullptr, poi);
    // Global (220, 391) on a 1000 x 1000 plane: longitude 10 + 220 / 1000 = 10.22, and latitude 50
    // - 391 x 0.0008, about 49.687.
    const kwnLonLat_S expected{10.22, 50.0 - 391 * 0.0008};
    EXPECT_NEAR(expected.lon, poi->fRealLong, 1e-6);
    EXPECT_NEAR(expected.lat, poi->fRealLati, 1e-6);
    // By harbourGeo that position is pixel (220, 312.8) on the harbour map, so the stored pixel
    // may be off by up to one.
    EXPECT_NEAR(220, poi->fLongitude, 1) << "the new pixel on its own map";
    EXPECT_NEAR(312, poi->fLatitude, 1);
}

}  // namespace
