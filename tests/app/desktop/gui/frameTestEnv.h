// The desktop program's real windows wired as the program wires them, for tests and pictures:
// the workspace manager on a program folder and a workspace, the document over it, the prompts,
// the command object, and a main frame (of any type derived from CMainFrame), with the real map
// views in its map area where a test asks for them. frameTest is the fixture of a scratch
// workspace with scripted prompts; frameEnv is the wiring alone; screenshotEnv puts it on the
// demo workspace for the pictures of scripts/screenshots, and FrameScreenshots is their fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <wx/app.h>
#include <wx/utils.h>

#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/mapview/DesktopMapViews.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/logic/PrjCmdObj.h"
#include "base/project/PrjPrompts.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/scratchWorkspace.h"
#include "tests/app/desktop/gui/watchedFrame.h"

namespace guitest {

// The map views a test puts in the frame's map area; null: the document keeps no view windows.
using mapViewMaker = std::function<std::unique_ptr<MapViewFactory_V>(wxWindow* mapArea)>;

// The wiring, made by open() and undone by close() (or the destructor) in reverse order. The
// frame is made but not shown. The prompts must outlive this, and so must whatever the map views
// were made with.
template <class Frame = CMainFrame>
class frameEnv {
public:
    explicit frameEnv(PrjPrompts_V& prompts) : doc(mgr, prompts), prompts_(prompts) {}
    frameEnv(const frameEnv&) = delete;
    frameEnv& operator=(const frameEnv&) = delete;
    ~frameEnv() { close(); }

    // A workspace that cannot be set fails the test fatally: call under ASSERT_NO_FATAL_FAILURE.
    void open(std::u16string_view programFolder, std::u16string_view workspace, const mapViewMaker& makeViews = {}) {
        ASSERT_NO_FATAL_FAILURE(openWorkspace(mgr, programFolder, workspace, prompts_));
        mgr.SetDocument(&doc);
        doc.SetRecording(true);
        frame = new Frame(&doc);
        if (makeViews) views = makeViews(frame->GetMainArea());
        if (views) doc.SetMapViewFactory(views.get());
    }
    void close() {
        doc.SetRecording(false);
        if (views) doc.CloseAllMapWnds();
        mgr.ClosePrj();
        if (views) {
            doc.SetMapViewFactory(nullptr);
            views.reset();
        }
        mgr.SetDocument(nullptr);
        mgr.SetPrompts(nullptr);
        if (frame) frame->Destroy();
        frame = nullptr;
    }

    PrjWorkspaceMgr_C mgr;  // this wiring's own, as the program's is its application's
    CLomzoDoc doc;
    Frame* frame = nullptr;  // destroyed by close()
    std::unique_ptr<MapViewFactory_V> views;

private:
    PrjPrompts_V& prompts_;
};

// The frame on a scratch workspace with scripted prompts, shown. A test that wants the real map views
// overrides makeMapViews.
template <class Frame = CMainFrame>
class frameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            env.open(t.ProgramFolder(), t.Workspace(), [this](wxWindow* mapArea) { return makeMapViews(mapArea); }));
        frame->Show();
        wxYield();
    }
    void TearDown() override {
        env.close();
        wxYield();
    }
    virtual std::unique_ptr<MapViewFactory_V> makeMapViews(wxWindow* /*mapArea*/) { return nullptr; }

    scratchWorkspace_C t;
    prjtest::scriptPrompts prompts;
    frameEnv<Frame> env{prompts};
    PrjWorkspaceMgr_C& mgr = env.mgr;
    CLomzoDoc& doc = env.doc;
    Frame*& frame = env.frame;
};

// Lets the windows draw and lay out before a picture: events run in rounds with short waits.
inline void settle() {
    for (int i = 0; i < 20; ++i) {
        wxYield();
        wxMilliSleep(25);
    }
}

// The whole virtual screen written to {dir}/desktop-{name}.png (the path printed); false when it
// could not be written.
inline bool shot(const std::string& dir, const char* name) {
    const std::string path = dir + "/desktop-" + name + ".png";
    // The path as one argument, whatever it holds. NODISABLE: a synchronous run otherwise
    // disables every window, and the picture may catch them greyed out.
    const char* const argv[] = {"import", "-window", "root", path.c_str(), nullptr};
    const long rc = wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE);
    if (rc == 0) std::printf("%s\n", path.c_str());
    return rc == 0;
}

// The pictures of scripts/screenshots: the folder they go to and the demo's folder (holding
// "prog" and "ws" as ravlet-demo made them), from the environment; empty when not run from there.
struct screenshotDirs_S {
    std::string out, demo;
};
inline screenshotDirs_S screenshotDirs() {
    const char* out = std::getenv("RAVLET_SCREENSHOT_DIR");
    const char* demo = std::getenv("RAVLET_DEMO_DIR");
    if (!out || !*out || !demo || !*demo) return {};
    return {out, demo};
}

// The frame on the demo workspace, at the size of the pictures, with the real map views and
// the prompts writing to stderr; closed again, and the screen settled, at the end.
template <class Frame = CMainFrame>
class screenshotEnv {
public:
    ~screenshotEnv() {
        const bool opened = env.frame != nullptr;
        env.close();
        if (opened) settle();
    }
    // Call under ASSERT_NO_FATAL_FAILURE.
    void open(const std::string& demoDir) {
        ASSERT_NO_FATAL_FAILURE(env.open(vuUtf8ToUtf16(demoDir + "/prog"), vuUtf8ToUtf16(demoDir + "/ws"),
                                         [this](wxWindow* mapArea) {
                                             return CreateDesktopMapViewFactory(mapArea, env.doc, options,
                                                                                env.frame->ProjectIconPictures());
                                         }));
        env.frame->SetSize(0, 0, 1280, 800);
        env.frame->ActivateFrame();
    }

    PrjDefaultPrompts_C prompts{stderr};
    ViewOptions_S options;
    frameEnv<Frame> env{prompts};
};

// The fixture of the pictures: skipped unless scripts/screenshots runs it, else the frame (its
// progress window watched) on the demo workspace; dir is the folder the pictures go to.
class FrameScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        const screenshotDirs_S dirs = screenshotDirs();
        if (dirs.out.empty()) GTEST_SKIP() << "pictures only for scripts/screenshots";
        dir = dirs.out;
        ASSERT_NO_FATAL_FAILURE(shots.open(dirs.demo));
    }
    // The demo's project open in the frame. Call under ASSERT_NO_FATAL_FAILURE.
    void OpenDemoProject() {
        ASSERT_TRUE(doc.OpenPrj(u"Harbour Walk"));
        settle();
    }

    std::string dir;
    screenshotEnv<watchedFrame> shots;
    CLomzoDoc& doc = shots.env.doc;
    watchedFrame*& frame = shots.env.frame;
};

// The pictures taken with a window manager on the display (scripts/screenshots runs them apart).
class FramePlacementScreenshots : public FrameScreenshots {};

}  // namespace guitest
