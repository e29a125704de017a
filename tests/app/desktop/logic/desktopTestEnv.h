// A real workspace in a scratch folder with the desktop document over it, and scripted
// surroundings: prompts, a frame and panes that record their calls, a map-view factory of plain
// views.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/logic/DocMapView.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnRecords.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/base/imaging/imgTestPictures.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/scratchWorkspace.h"

namespace dtest {

using prjtest::u16;
using prjtest::u8;

// The log of every view and factory call, as "verb title".
struct viewLog_S {
    std::vector<std::string> lines;
    void add(const std::string& verb, const std::u16string& title) { lines.push_back(verb + " " + u8(title)); }
};

class plainView : public DocMapView_V {
public:
    plainView(viewLog_S& log, std::u16string title) : log_(log), title_(std::move(title)) {}
    kwnMapRec_S* GetMapRec() const override { return map_; }
    void SetMapRec(kwnMapRec_S* map) override { map_ = map; }
    void ResetView() override {
        map_ = nullptr;
        image_ = false;
        zoom_ = 100;
        centre_ = {};
    }
    bool HasImage() const override { return image_; }
    bool LoadMapImage(std::u16string_view path) override {
        log_.add("load", title_);
        image_ = !path.empty();
        zoom_ = 100;  // a new picture shows whole-size at its centre
        centre_ = {20, 15};
        return image_;
    }
    void CreateGlobalImage() override { image_ = true; }
    void BuildGlobalCalibration() override { log_.add("calibrate", title_); }
    int GetCalibPointCount() const override { return calibPoints; }
    int GetZoom() const override { return zoom_; }
    void SetZoom(int z) override { zoom_ = z; }
    void ZoomIn() override { zoom_ += 10; }
    void ZoomOut() override { zoom_ -= 10; }
    void ZoomToFit() override { zoom_ = 33; }
    void ZoomInWrap() override { zoom_ = zoom_ >= 400 ? 10 : zoom_ * 2; }
    DocViewPlace_S GetPlace() const override { return {zoom_, centre_.first, centre_.second}; }
    void SetPlace(const DocViewPlace_S& place) override {
        zoom_ = place.zoom;
        centre_ = {place.centreX, place.centreY};
    }
    void OnUpdate(int what) override {
        EXPECT_FALSE(closed) << "a closed view was told";
        ++updates;
        notices.push_back(what);
        if (onUpdate) onUpdate(what);
    }
    void HidePOIInfoTip() override { ++tipHides; }
    const std::u16string& Title() const { return title_; }

    bool closed = false;  // the factory destroyed it (it stays in memory to catch late calls)
    std::function<void(int what)> onUpdate;  // what the view does with a notice, after recording it
    int calibPoints = 0;
    int updates = 0;
    int tipHides = 0;
    std::vector<int> notices;  // the document's, in order

private:
    viewLog_S& log_;
    std::u16string title_;
    kwnMapRec_S* map_ = nullptr;
    bool image_ = false;
    int zoom_ = 100;
    std::pair<int, int> centre_;
};

class plainFactory : public MapViewFactory_V {
public:
    DocMapView_V* CreateMapView(std::u16string_view title) override {
        views.push_back(std::make_unique<plainView>(log, std::u16string(title)));
        log.add("create", views.back()->Title());
        return views.back().get();
    }
    void ShowMapView(DocMapView_V* view) override {
        shown = view;
        log.add("show", view ? static_cast<plainView*>(view)->Title() : u"-");
    }
    void DestroyMapView(DocMapView_V* view) override {
        for (auto it = views.begin(); it != views.end(); ++it) {
            if (it->get() == view) {
                log.add("destroy", (*it)->Title());
                (*it)->closed = true;
                closed.push_back(std::move(*it));
                views.erase(it);
                return;
            }
        }
        ADD_FAILURE() << "destroyed twice or never made";
    }
    std::vector<std::u16string> Titles() const {
        std::vector<std::u16string> out;
        for (const auto& v : views) out.push_back(v->Title());
        return out;
    }
    viewLog_S log;
    std::vector<std::unique_ptr<plainView>> views;
    std::vector<std::unique_ptr<plainView>> closed;  // destroyed, kept to catch a late call
    DocMapView_V* shown = nullptr;
};

// The progress window: what one operation showed, and how many error boxes were up when it closed.
struct recordingProgress : DocProgress_V {
    std::u16string title;
    std::vector<int> percents;
    std::vector<std::u16string> texts;
    int opened = 0, closed = 0;
    size_t boxesAtClose = 0;
    const std::vector<std::string>* boxes = nullptr;  // the prompts' shown texts
    bool IsOpen() const { return opened > closed; }
    void BeginProgress(std::u16string_view t, std::u16string_view text) override {
        EXPECT_FALSE(IsOpen()) << "one window at a time";
        ++opened;
        title = t;
        percents.clear();
        texts = {std::u16string(text)};
    }
    void UpdateProgress(int percent, std::u16string_view text) override {
        EXPECT_TRUE(IsOpen()) << "updated while closed";
        percents.push_back(percent);
        texts.emplace_back(text);
    }
    void EndProgress() override {
        EXPECT_TRUE(IsOpen()) << "closed twice";
        ++closed;
        if (boxes) boxesAtClose = boxes->size();
    }
};

// The frame: its title, the busy cursor and the progress window.
struct recordingFrame : DocFrame_V {
    std::u16string title;
    int busy = 0;
    void OnTitleChanged(std::u16string_view t) override { title = t; }
    void BeginBusy() override { ++busy; }
    void EndBusy() override { --busy; }
    DocProgress_V* GetProgressWindow() override { return &progress; }
    recordingProgress progress;
};

// The project tree: the root's text and the items under it.
struct recordingTree : ProjectTreePane_V {
    std::u16string root;
    std::vector<std::u16string> items;
    void ResetProjectTree(std::u16string_view r) override {
        root = r;
        items.clear();
    }
    void SetProjectTreeRootText(std::u16string_view r) override { root = r; }
    void AddProjectTreeItem(kwnMapRec_S* m, std::u16string_view text, bool, bool global) override {
        if (global) {
            items.insert(items.begin(), std::u16string(text));
            maps.insert(maps.begin(), m);
        } else {
            items.emplace_back(text);
            maps.push_back(m);
        }
    }
    void RemoveProjectTreeItem(const kwnMapRec_S* m) override {
        for (size_t i = 0; i < maps.size(); ++i)
            if (maps[i] == m) {
                maps.erase(maps.begin() + static_cast<std::ptrdiff_t>(i));
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    std::vector<const kwnMapRec_S*> maps;  // of the items, in order
};

// The POI list: how often it was emptied and shown again.
struct recordingList : PoiListPane_V {
    int clears = 0, updates = 0;
    std::vector<int> notices;
    void Clear() override { ++clears; }
    void OnUpdate(int what) override {
        ++updates;
        notices.push_back(what);
    }
};

class docTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(t.Open(mgr, prompts));
        mgr.SetDocument(&doc);
        doc.SetFrame(&frame);
        doc.Panes().SetProjectTree(&tree);
        doc.Panes().SetPoiList(&list);
        doc.SetMapViewFactory(&views);
        frame.progress.boxes = &prompts.shown;
    }
    void TearDown() override {
        EXPECT_EQ(0, frame.busy) << "every busy cursor ends";
        EXPECT_FALSE(frame.progress.IsOpen()) << "every progress window closes";
        mgr.ClosePrj();
        doc.SetMapViewFactory(nullptr);
        doc.Panes().Reset();
        mgr.SetDocument(nullptr);
    }
    // A picture at src/{name}; its path.
    vuWString_C picture(const std::string& name) {
        t.write("src/.keep", "");
        std::u16string error;
        EXPECT_TRUE(imgSaveFile(t.w("src/" + name), testPicture(40, 30).View(), imgFormat_E::Png, error)) << u8(error);
        return vuWString_C(t.w("src/" + name));
    }
    // A saved project with maps of these names, closed again.
    void makeProjectWithMaps(const std::u16string& name, const std::vector<std::string>& maps) {
        ASSERT_TRUE(doc.NewPrj(name, u""));
        std::vector<vuWString_C> paths;
        for (const std::string& m : maps) paths.push_back(picture(m + ".png"));
        doc.InsertMapFiles(paths);
        ASSERT_TRUE(doc.SavePrj());
        ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    }

    scratchWorkspace_C t;
    PrjWorkspaceMgr_C mgr;
    prjtest::scriptPrompts prompts;
    CLomzoDoc doc{mgr, prompts};
    recordingFrame frame;
    recordingTree tree;
    recordingList list;
    plainFactory views;
};

}  // namespace dtest
