// A project database in a scratch folder with two tiled maps and the fakes the map view model
// talks to: a host that records timers, redraws and menus, and dialogs that record calls.
//   map "A"  file "a.jpg"  1000 x 1000, calibrated: lon = 10 + x / 1000, lat = 50 - y / 1000
//   map "B"  file "b.jpg"  4800 x 2400, not calibrated
// Both have an "index" in {folder}/grid/{file}/. The global map then spans A's box.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/handheld/tileview/AreaMapModel.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"
#include "base/tiles/TileIndex.h"
#include "base/vusys/vuText.h"
#include "tests/app/handheld/tileview/tileTestCanvas.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/testFolder.h"

class fakeHost_C : public AreaMapHost_V {
public:
    std::vector<std::string> calls;  // timers and menus, in order
    int redraws = 0;
    bool overview = false;
    std::u16string gridRoot;

    void StartTimer(int id, int ms) override { calls.push_back("start " + std::to_string(id) + " " + std::to_string(ms)); }
    void StopTimer(int id) override { calls.push_back("stop " + std::to_string(id)); }
    void Redraw() override { ++redraws; }
    void ShowMenu(int menuId, pxPoint_S at) override {
        calls.push_back("menu " + std::to_string(menuId) + " " + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    bool IsOverviewOn() const override { return overview; }
    vuWString_C MapGridFolder(kwnMapRec_S* map) override {
        return vuWString_C(gridRoot + std::u16string(map->fFile) + u"/");
    }
    PrjPrompts_V* Prompts() override { return &prompts; }
    prjtest::scriptPrompts prompts;
};

class fakeDialogs_C : public AreaMapDialogs_V {
public:
    std::vector<std::string> calls;
    std::function<void(kwnPoiRec_S*)> onPage;  // runs inside ShowPoiPage (the page may delete it)

    void ShowPoiPage(kwnPoiRec_S* poi, amPageMode_E mode) override {
        calls.push_back("page " + std::to_string(poi->id) + " " + std::to_string(int(mode)));
        if (onPage) onPage(poi);
    }
    void ShowNoteSummary() override { calls.push_back("notes"); }
    void AddPoi(kwnMapRec_S* map, kwnPixel_S p, kwnLonLat_S ll) override {
        char buf[120];
        std::snprintf(buf, sizeof buf, "add %d %d,%d %.3f,%.3f", map->id, p.x, p.y, ll.lon, ll.lat);
        calls.push_back(buf);
    }
    void TakeNote(kwnPoiRec_S* poi) override { calls.push_back("note " + std::to_string(poi->id)); }
};

class areaMapProject_C : public ::testing::Test {
protected:
    void SetUp() override {
        dbPath_ = folder_.File("bwuser.poi");
        ASSERT_TRUE(kwnOpenPrjDB(&prj_, dbPath_.c_str()));
        host_.gridRoot = folder_.Path() + u"grid/";
        CreateFolderTree();
        a_ = kwnNewMap(prj_.db.get(), u"A", u"a.jpg");
        b_ = kwnNewMap(prj_.db.get(), u"B", u"b.jpg");
        ASSERT_TRUE(a_ && b_);
        EXPECT_TRUE(kwnSetMapSize(a_, {1000, 1000}));
        EXPECT_TRUE(kwnSetMapSize(b_, {4800, 2400}));
        const kwnLonLat_S corners[4] = {{10.0, 50.0}, {10.0, 49.0}, {11.0, 49.0}, {11.0, 50.0}};
        const kwnPixel_S pixels[4] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
        for (int i = 0; i < 4; ++i) ASSERT_NE(nullptr, kwnNewCalibPnt(prj_.db.get(), u"c", a_, pixels[i], corners[i]));
        kwnSetMapExtent(a_, kwnMapExtent_S::FromCorners(corners[0], corners[1], corners[2], corners[3]));
        global_ = kwnFindGlobalMap(&prj_);
        ASSERT_NE(nullptr, global_);
        model_.Viewport().SetClientSize(240, 268);
        model_.SetProject(&prj_);
    }
    void TearDown() override { kwnClosePrjDB(&prj_); }

    void CreateFolderTree() {
        std::filesystem::create_directories(folder_.Native("grid/a.jpg"));
        std::filesystem::create_directories(folder_.Native("grid/b.jpg"));
        std::u16string error;
        ASSERT_TRUE(prjWriteTileIndex(host_.gridRoot + u"a.jpg", {39, 3, 240, 1000, 1000}, error));
        ASSERT_TRUE(prjWriteTileIndex(host_.gridRoot + u"b.jpg", {274, 5, 240, 4800, 2400}, error));
    }

    // A POI on map at pixel; on A its longitude/latitude follow A's calibration.
    kwnPoiRec_S* Poi(kwnMapRec_S* map, int x, int y, const char16_t* name = u"p") {
        kwnLonLat_S ll;
        if (map == a_) ll = {10.0 + x / 1000.0, 50.0 - y / 1000.0};
        return kwnNewPoi(prj_.db.get(), name, nullptr, map, {x, y}, ll);
    }
    // Reopens the database: what the file holds comes back.
    kwnPoiRec_S* Reread(int32_t id) {
        model_.OnPrjClosed();
        kwnClosePrjDB(&prj_);
        EXPECT_TRUE(kwnOpenPrjDB(&prj_, dbPath_.c_str()));
        return kwnGetLive<kwnPoiRec_S>(prj_.db.get(), kwnObjPOI, id);
    }

    testFolder_C folder_{"tileview"};
    std::u16string dbPath_;
    kwnPrjDB_S prj_;
    kwnMapRec_S* a_ = nullptr;
    kwnMapRec_S* b_ = nullptr;
    kwnMapRec_S* global_ = nullptr;
    fakeHost_C host_;
    fakeDialogs_C dialogs_;
    fakeLoader_C loader_;
    AreaMapModel_C model_{host_, dialogs_, loader_, false};
};
