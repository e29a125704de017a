// A project database in a scratch folder with the surroundings of a map view scripted: the
// document's mark, the answers to questions, the Properties pane's rows and the pane calls.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/desktop/mapview/mainMapView.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/panes/properties/objPropertyStore.h"
#include "base/imaging/imgCodec.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"
#include "tests/app/desktop/mapview/mapViewTestUtil.h"
#include "tests/base/projectdb/kwnPrjTestUtil.h"

namespace mvtest {

class scriptedPrompts : public PrjPrompts_V {
public:
    // Questions take the next scripted answer (none left: No); messages are kept.
    answer_E Ask(const question_S& q) override {
        if (q.buttons == buttonsOk) {
            shown.emplace_back(q.text);
            return answerOk;
        }
        asked.emplace_back(q.text);
        if (answers.empty()) return answerNo;
        const answer_E a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<vuWString_C> ChooseFiles(fileChoice_S&) override { return {}; }
    std::deque<answer_E> answers;
    std::vector<std::u16string> asked, shown;
};

class flagDocument final : public PrjDocument_V {
public:
    bool IsModified() const override { return modified; }
    void SetModifiedFlag(bool m) override { modified = m; }
    void UpdateAllViews(int) override {}
    void PrjClosed() override {}
    bool modified = false;
};

// The pane's rows as text lines: "  " per depth, then the category name or the row kind.
class recordingStore final : public objPropertyStore_V {
public:
    void RemoveAll() override { cats.clear(), rows.clear(); }
    void SetName(std::u16string_view n) override { name = n; }
    int AddCategory(int parent, std::u16string_view n, std::u16string_view) override {
        cats.push_back({parent, std::u16string(n)});
        return static_cast<int>(cats.size());
    }
    void AddValue(int category, const objProp_S& v) override { rows.push_back({category, v}); }
    // Category path of a category id, "A/B/C".
    std::u16string PathOf(int id) const {
        if (id == 0) return u"";
        const auto& c = cats[static_cast<size_t>(id - 1)];
        const std::u16string up = PathOf(c.parent);
        return up.empty() ? c.name : up + u"/" + c.name;
    }
    struct cat { int parent; std::u16string name; };
    struct row { int category; objProp_S value; };
    std::u16string name;
    std::vector<cat> cats;
    std::vector<row> rows;
};

// The view's surroundings: the project, the document's mark, the prompts, and the panes and
// dialogs it talks to, each recording what it was told.
class testEnv : public mapViewEnv_V {
public:
    testEnv() {
        panes.SetProperties(&properties);
        panes.SetStatus(&status);
        panes.SetPoiList(&list);
        panes.SetProjectTree(&tree);
        panes.SetDialogs(&dialogs);
    }
    kwnPrjDB_S* GetPrjDB() override { return prj; }
    PrjDocument_V* GetDocument() override { return &doc; }
    PrjPrompts_V* GetPrompts() override { return &prompts; }
    DocPanes_C& Panes() override { return panes; }
    void OpenGlobalMapView() override { ++globalOpened; }
    std::u16string GetMapImagePath(const kwnMapRec_S* map) override {
        const auto own = mapPaths.find(map);
        return own != mapPaths.end() ? own->second : imagePath;
    }
    std::vector<AreaMapWnd_V*> GetMapViews() override { return views; }

    kwnPrjDB_S* prj = nullptr;
    kwnTypeRec_S* addType = nullptr;
    scriptedPrompts prompts;
    flagDocument doc;
    recordingStore store;
    std::vector<std::u16string> location;
    std::vector<bool> marks;
    std::deque<mapCalibPntInput_S> calibInputs;
    std::vector<AreaMapWnd_V*> views;  // the program's map views
    std::u16string imagePath;          // every map's picture; none by default
    std::map<const kwnMapRec_S*, std::u16string> mapPaths;  // a map's own picture instead
    int refills = 0, globalOpened = 0;
    std::vector<const void*> released;  // the views that let go of their rows

private:
    struct propertiesPane : PropertiesPane_V {
        explicit propertiesPane(testEnv& e) : env(e) {}
        objPropertyStore_V* GetPropertyStore() override { return &env.store; }
        void Release(const void* view) override { env.released.push_back(view); }
        testEnv& env;
    };
    struct statusPane : StatusPane_V {
        explicit statusPane(testEnv& e) : env(e) {}
        void SetLocationText(std::u16string_view t) override { env.location.emplace_back(t); }
        testEnv& env;
    };
    struct listPane : PoiListPane_V {
        explicit listPane(testEnv& e) : env(e) {}
        void RefillPOIList() override { ++env.refills; }
        testEnv& env;
    };
    struct treePane : ProjectTreePane_V {
        explicit treePane(testEnv& e) : env(e) {}
        void SetMapCalibratedMark(kwnMapRec_S*, bool on) override { env.marks.push_back(on); }
        testEnv& env;
    };
    struct dialogFactory : DesktopDialogs_V {
        explicit dialogFactory(testEnv& e) : env(e) {}
        // The Add POI dialog answers OK with a POI "Shop_1" of addType.
        bool RunAddPOIDialog(AreaMapWnd_V* view, const mvPoint_S& p) override {
            if (!env.addType) return false;
            return static_cast<mainMapView_C*>(view)->AddPOI(env.addType, u"Shop_1", p) != nullptr;
        }
        // The Calibration Point dialog answers OK with the next scripted values.
        bool RunCalibPntDialog(AreaMapWnd_V*, mapCalibPntInput_S& in) override {
            if (env.calibInputs.empty()) return false;
            const mvPoint_S image = in.pixel;
            in = env.calibInputs.front();
            in.pixel = image;
            env.calibInputs.pop_front();
            return true;
        }
        testEnv& env;
    };
    propertiesPane properties{*this};
    statusPane status{*this};
    listPane list{*this};
    treePane tree{*this};
    dialogFactory dialogs{*this};
    DocPanes_C panes;
};

class editorView : public mainMapView_C {
public:
    explicit editorView(mapViewEnv_V* env) : mainMapView_C(env) { SetHost(&host); }
    void GiveImage(int w, int h) { TakeImage(w, h, true); }
    fakeHost host;
};

// The project database "bwuser.poi" in a folder with the type "Shop" and the map "Harbour", whose
// 800 x 600 picture (blue up to column 200, yellow beyond) is written beside it as "Harbour.jpg"
// and is env's map picture. Open under ASSERT_NO_FATAL_FAILURE; the owner closes prj.
struct harbourProject {
    void Open(const std::string& folder, testEnv& env) {
        dbPath = folder + "/bwuser.poi";
        ASSERT_TRUE(kwnOpenPrjDB(&prj, vuUtf8ToUtf16(dbPath).c_str()));
        env.prj = &prj;
        type = kwnNewType(prj.db.get(), nullptr, u"Shop", u"shop.png");
        map = kwnNewMap(prj.db.get(), u"Harbour", u"Harbour.jpg");
        ASSERT_TRUE(type && map);
        imgImage_C img;
        ASSERT_TRUE(img.Create(800, 600));
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) img.SetPixel(x, y, x < 200 ? imgRgb_S{0, 0, 255} : imgRgb_S{255, 255, 0});
        env.imagePath = vuUtf8ToUtf16(folder + "/Harbour.jpg");
        std::u16string error;
        ASSERT_TRUE(imgSaveFile(env.imagePath, img.View(), imgFormat_E::Jpeg, error));
    }

    std::string dbPath;
    kwnPrjDB_S prj;
    kwnTypeRec_S* type = nullptr;
    kwnMapRec_S* map = nullptr;
};

// The view of width x height pixels on the map with its picture loaded, the picture's top-left
// at the window's; false when the picture does not load.
inline bool showMapFromTopLeft(mainMapView_C& v, kwnMapRec_S* map, const std::u16string& picture, int width, int height) {
    v.ResetView();
    v.OnSize(width, height);
    v.SetMapRec(map);
    if (!v.Image().LoadMapImage(picture)) return false;
    v.Viewport().SetVisibleRect(mvCenteredRect(width / 2, height / 2, width, height));
    return true;
}

// A project with one type and two maps of 1000 x 1000 pixels, a view on map A of 400 x 400
// client pixels showing the image's top-left at 100 %.
class mapViewProject : public prjScratch_C {
protected:
    void SetUp() override {
        prjScratch_C::SetUp();
        env.prj = &prj_;
        type = kwnNewType(db(), nullptr, u"Shop", u"shop.png");
        mapA = kwnNewMap(db(), u"A", u"A.jpg");
        mapB = kwnNewMap(db(), u"B", u"B.jpg");
        ASSERT_TRUE(type && mapA && mapB);
        view = std::make_unique<editorView>(&env);
        Show(*view, mapA);
    }
    void TearDown() override {
        view.reset();
        prjScratch_C::TearDown();
    }
    void Show(editorView& v, kwnMapRec_S* map) {
        v.ResetView();
        v.OnSize(400, 400);
        v.SetMapRec(map);
        v.GiveImage(1000, 1000);
        v.Viewport().SetVisibleRect({0, 0, 400, 400});
    }
    kwnPoiRec_S* Poi(const char16_t* name, kwnMapRec_S* map, int x, int y, kwnLonLat_S ll = {}) {
        return kwnNewPoi(db(), name, type, map, {x, y}, ll);
    }
    // Two points: the image's top-left at (10 E, 50 N), its bottom-right at (11 E, 49 N).
    void Calibrate(editorView& v) {
        v.CalibEdits().AddCalibPnt({0, 0}, u"NW", 10.0, 50.0);
        v.CalibEdits().AddCalibPnt({1000, 1000}, u"SE", 11.0, 49.0);
    }

    testEnv env;
    kwnTypeRec_S* type = nullptr;
    kwnMapRec_S* mapA = nullptr;
    kwnMapRec_S* mapB = nullptr;
    std::unique_ptr<editorView> view;
};

}  // namespace mvtest
