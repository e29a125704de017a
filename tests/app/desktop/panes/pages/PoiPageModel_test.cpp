/*
 * Tests the page helpers for points of interest: writing a built page to a rotating temporary
 * file, sizing and placing the tip balloon, routing links between the page, a pane and an external
 * handler, and the desktop environment when no project is open. The file test passes an
 * environment that gives only a program folder. Link routing is observed through callbacks that
 * append their label and URL to a log string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/panes/pages/PoiPageModel.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/support/testFolder.h"
#include "tests/support/u8.h"

namespace {

// Environment with a program folder only: no attachment or icon paths, a picture width of −1 and
// no project database.
class emptyEnv_C : public POIPageEnv_V {
public:
    std::u16string ProgramFolder() const override { return u"/opt/rv/"; }
    std::u16string AttachFilePath(std::u16string_view) const override { return {}; }
    std::u16string IconPath(std::u16string_view) const override { return {}; }
    int PictureWidthPx(std::u16string_view) override { return -1; }
    kwnDB_S* ProjectDB() const override { return nullptr; }
};

TEST(PoiPageModelTest, PageFilesRotateThroughFiveNamesInTheFolder) {
    testFolder_C dir("pagefiles");
    emptyEnv_C env;
    // Restarting the counter makes the names start at 0 whatever earlier tests wrote.
    ResetPoiPageFileNumber();
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        const poiPageFile_S file = WritePoiPageFile(env, nullptr, dir.Path());
        EXPECT_EQ("", u8(file.error));
        names.push_back(u8(file.path.substr(dir.Path().size())));
        EXPECT_EQ(u8(u"file://" + file.path), u8(file.url));
    }
    // Five names in turn, so the sixth write reuses poiTempFile0.htm.
    EXPECT_EQ((std::vector<std::string>{"poiTempFile0.htm", "poiTempFile1.htm", "poiTempFile2.htm",
                                        "poiTempFile3.htm", "poiTempFile4.htm", "poiTempFile0.htm"}),
              names);
    // UTF-16 with its mark, the page as built.
    const std::string bytes = dir.ReadBytes("poiTempFile0.htm");
    // At least the two-byte mark plus one UTF-16 unit.
    ASSERT_GE(bytes.size(), 4u);
    // FF FE is the little-endian UTF-16 byte order mark.
    EXPECT_EQ("\xFF\xFE", bytes.substr(0, 2));
    // The bytes after the mark are read as char16_t units; halving the count drops any trailing
    // odd byte.
    std::u16string text(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(0u, text.find(u"<html>\n"));

    // A file that cannot be written: the text says why, the URL is still given.
    const poiPageFile_S failed = WritePoiPageFile(env, nullptr, dir.Path() + u"missing/");
    // The folder does not exist, so the write fails, yet the URL is still built from the path.
    EXPECT_FALSE(failed.error.empty());
    EXPECT_FALSE(failed.url.empty());
    const poiPageFile_S noProject = WritePoiPageFile(env, nullptr, u"");
    EXPECT_FALSE(noProject.error.empty());
}

TEST(PoiPageModelTest, TipSizeFollowsThePageLength) {
    // 500 characters is the longest page that keeps the 200 x 100 size; one more gives 400 x 300.
    EXPECT_EQ(200, PoiTipContentSize(std::u16string(500, u'x')).width);
    EXPECT_EQ(100, PoiTipContentSize(std::u16string(500, u'x')).height);
    EXPECT_EQ(400, PoiTipContentSize(std::u16string(501, u'x')).width);
    EXPECT_EQ(300, PoiTipContentSize(std::u16string(501, u'x')).height);
}

// The tail's point always lands inside the POI's square; the balloon turns away from the
// work area's left and top edges.
TEST(PoiPageModelTest, TipBalloonPointsAtThePoiAndStaysOnTheScreen) {
    const poiTipRect_S work{0, 0, 1280, 800};
    struct row { poiTipRect_S anchor; bool tailLeft, below; const char* why; };
    const row rows[] = {
        {{600, 400, 616, 416}, false, false, "room everywhere: above and left"},
        {{100, 400, 116, 416}, true, false, "near the left edge: opens to the right"},
        {{600, 60, 616, 76}, false, true, "near the top: below"},
        {{20, 20, 36, 36}, true, true, "top-left corner: right and below"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        // Every row asks for 200 x 100 content, so only the side and direction change between
        // rows.
        const poiTipLayout_S t = PlacePoiTip({200, 100}, r.anchor, work);
        EXPECT_EQ(r.tailLeft, t.tailLeft);
        EXPECT_EQ(r.below, t.below);
        // 224 is the 200 content width plus 12 on each side, matching the content rectangle
        // checked below.
        EXPECT_EQ(224, t.window.Width());
        EXPECT_EQ(170, t.window.Height());
        EXPECT_EQ((poiTipRect_S{12, t.body.top + 10, 212, t.body.top + 110}), t.content);
        // tail[1] is the tail's point in window coordinates; adding the window origin gives screen
        // coordinates, which must fall strictly inside the anchor.
        const int pointX = t.window.left + t.tail[1].x, pointY = t.window.top + t.tail[1].y;
        EXPECT_TRUE(pointX > r.anchor.left && pointX < r.anchor.right) << pointX;
        EXPECT_TRUE(pointY > r.anchor.top && pointY < r.anchor.bottom) << pointY;
        EXPECT_GE(t.window.left, work.left);
        EXPECT_GE(t.window.top, work.top);
        // Below, the window starts at or under the anchor's top; above, it ends at or over the
        // anchor's bottom.
        if (r.below) {
            EXPECT_GE(t.window.top, r.anchor.top);
        } else {
            EXPECT_LE(t.window.bottom, r.anchor.bottom);
        }
    }
}

TEST(PoiPageModelTest, LinksGoToTheViewTheBrowserOrNowhere) {
    std::string log;
    // note(label) makes a callback that records the label and URL, so the log shows which callback
    // ran and for what.
    auto note = [&log](const char* what) { return [&log, what](std::u16string_view url) { log += std::string(what) + " " + u8(url) + ";"; }; };
    struct row { bool followHere; const char16_t* url; const char16_t* path; bool follow; const char* log; };
    const row rows[] = {
        {true, u"https://a.org/", nullptr, true, ""},
        {false, u"https://a.org/", nullptr, false, "pane https://a.org/;"},
        {true, u"mailto:ann@a.org", nullptr, false, "external mailto:ann@a.org;"},
        {true, u"file:///p/att/x.JPG", u"/p/att/x.JPG", true, ""},
        {false, u"file:///p/att/x.png", u"/p/att/x.png", false, "pane file:///p/att/x.png;"},
        {true, u"file:///p/att/menu.pdf", u"/p/att/menu.pdf", false, "external file:///p/att/menu.pdf;"},
        {false, u"file:///p/att/tune.mp3", u"/p/att/tune.mp3", false, "external file:///p/att/tune.mp3;"},
    };
    for (const row& r : rows) {
        log.clear();
        // The callbacks are given as pane, external, refused; no row here reaches refused.
        DesktopPageLinks_C links({r.followHere, note("pane"), note("external"), note("refused")});
        // Rows with a path open as files, the rest as web links. Web links follow in place when
        // followHere is set and otherwise go to the pane; mailto goes external; pictures, whatever
        // the case of the extension, behave like web links; PDF and MP3 go external either way.
        const bool follow = r.path ? links.OpenFile(r.path, r.url) : links.OpenWeb(r.url);
        EXPECT_EQ(r.follow, follow) << u8(r.url);
        EXPECT_EQ(r.log, log) << u8(r.url);
    }
}

TEST(PoiPageModelTest, WithoutAProjectOnlyTheProgramPicturesAreReachable) {
    testFolder_C dir("pageenv");
    PrjWorkspaceMgr_C mgr;
    mgr.Init(dir.Path());
    // The workspace manager is set up with the test folder only, so no project is open.
    DesktopPageEnv_C env(mgr);
    EXPECT_EQ(u8(dir.Path()), u8(env.ProgramFolder()));
    EXPECT_EQ(nullptr, env.ProjectDB());
    EXPECT_EQ("", u8(env.AttachFilePath(u"a.txt")));
    EXPECT_EQ("", u8(env.IconPath(u"pin")));
    const POIPageContext_S context = env.LinkContext(nullptr);
    // Without a project, links may reach files only under the program folder's Res/.
    ASSERT_EQ(1u, context.fileFolders.size());
    EXPECT_EQ(u8(dir.Path() + u"Res/"), u8(context.fileFolders[0]));
}

}  // namespace
