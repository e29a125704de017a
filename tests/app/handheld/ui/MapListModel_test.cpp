/*
 * Tests the model of the dialog that lists the workspace's projects and their maps as one tree.
 * Project items have an empty map and parent -1, and map items point at their project's index.
 * FillTree adds every project and the open project's maps at once, then queues the other projects.
 * Each FillStep reads one queued project, and the shared PrjMapLists_C cache keeps what was read.
 * A later model therefore reads no database until the cache is marked changed. OnOK opens the
 * chosen project and map through the manager and the opener callback.
 */
#include "app/handheld/ui/MapListModel.h"

#include <gtest/gtest.h>

#include "app/handheld/workspace/PrjMapLists.h"
#include "base/projectdb/kwnRecords.h"
#include "tests/app/handheld/ui/hhUiTestProjects.h"

namespace {

using hhuitest::makeProject;

// Four projects: Alps with two maps, Coast with one, Tour with two and Empty with none.
class MapListTest : public hhuitest::workspaceTest {
protected:
    void SetUp() override {
        workspaceTest::SetUp();
        makeProject(s.Native("ws/Alps"), {{u"Summit", u"s.jpg"}, {u"Valley", u"v.jpg"}});
        makeProject(s.Native("ws/Coast"), {{u"Bay", u"b.jpg"}});
        makeProject(s.Native("ws/Tour"), {{u"Harbour", u"h.jpg"}, {u"Old town", u"o.jpg"}});
        makeProject(s.Native("ws/Empty"), {});
    }
    // The tree as "project" and "project/map" lines, in item order.
    static std::vector<std::string> tree(const MapListModel_C& m) {
        std::vector<std::string> out;
        for (int i = 0; i < m.GetItemCount(); ++i) {
            const auto& it = m.GetItem(i);
            // A non-negative parent marks a map item.
            if (it.parent >= 0) {
                EXPECT_EQ(it.prj, m.GetItem(it.parent).prj) << "a map item's parent is its project";
            }
            // Each line is "project" or "project/map".
            out.push_back(vuUtf16ToUtf8(it.prj) + (it.map.IsEmpty() ? "" : "/" + vuUtf16ToUtf8(it.map)));
        }
        return out;
    }
    // The maps the opener was asked to show.
    std::vector<std::string> opened;
    // Records the name of each map the model asks to show, in order.
    HhMapOpener_F opener = [this](kwnMapRec_S* map) { opened.push_back(vuUtf16ToUtf8(map->fName)); };
    // One cache is shared by every model made in a test, so a later model sees what an earlier one
    // read.
    handheld::PrjMapLists_C cache;
};

// The open project's maps at once, the others one project per step, then from the cache: the
// second opening reads no database (a project whose files went still shows its cached maps).
TEST_F(MapListTest, OpenProjectFirstOthersStepByStepThenCached) {
    PrjErr err = -1;
    ASSERT_NE(nullptr, mgr.OpenPrj(u"Tour", err));
    // The third argument names the map to select: Tour's "Old town".
    MapListModel_C first(mgr, cache, u"Old town");
    EXPECT_TRUE(first.FillTree());
    EXPECT_EQ((std::vector<std::string>{"Alps", "Coast", "Empty", "Tour", "Tour/Harbour", "Tour/Old town"}), tree(first));
    // Index 5 is "Tour/Old town" in the six items above.
    EXPECT_EQ(5, first.GetSelectItem()) << "the open map is selected";
    EXPECT_TRUE(first.FillStep());
    // The first step read Alps: 6 items plus its 2 maps make 8.
    EXPECT_EQ(8, first.GetItemCount()) << "one project per step";
    EXPECT_TRUE(first.FillStep());
    // The step that reads the last queued project (Empty) returns false.
    EXPECT_FALSE(first.FillStep()) << "the last queued project";
    EXPECT_FALSE(first.HasQueued());
    const std::vector<std::string> whole = {"Alps", "Alps/Summit", "Alps/Valley", "Coast", "Coast/Bay", "Empty",
                                            "Tour", "Tour/Harbour", "Tour/Old town"};
    std::vector<std::string> got = tree(first);
    // Maps read in steps are appended after the projects, so only the sorted contents are
    // compared.
    std::vector<std::string> sortedGot = got, sortedWhole = whole;
    std::sort(sortedGot.begin(), sortedGot.end());
    std::sort(sortedWhole.begin(), sortedWhole.end());
    EXPECT_EQ(sortedWhole, sortedGot);

    // Alps's database file is removed, yet the next model still lists Alps's maps from the cache.
    std::filesystem::remove(s.Native("ws/Alps/bwuser.poi"));
    MapListModel_C second(mgr, cache, u"Old town");
    EXPECT_FALSE(second.FillTree()) << "nothing left to read";
    // Built from the cache, the tree comes in full order, with each project followed by its maps.
    EXPECT_EQ(whole, tree(second));
    // "Tour/Old town" is now at index 8 in the full order.
    EXPECT_EQ(8, second.GetSelectItem());

    cache.MarkPrjListChanged();
    MapListModel_C changed(mgr, cache, u"");
    // FillTree reads the projects again and clears the cache's changed flag.
    EXPECT_TRUE(changed.FillTree()) << "a changed project set reads again";
    EXPECT_FALSE(cache.IsPrjListChanged());
    while (changed.FillStep()) {}
    // Alps now yields no maps (its file is gone) and Empty has none, so only Coast/Bay is appended
    // after Tour's maps.
    EXPECT_EQ((std::vector<std::string>{"Alps", "Coast", "Empty", "Tour", "Tour/Harbour", "Tour/Old town", "Coast/Bay"}),
              tree(changed)) << "the open project's maps at once, the others as they are read";
    // An empty map name selects nothing.
    EXPECT_EQ(-1, changed.GetSelectItem());
}

// OK: a map of another project closes the open one (the document hears it first) and shows
// that map; a project item shows its first map; a project that cannot be opened keeps the
// dialog open with the message; nothing selected just closes.
TEST_F(MapListTest, OkOpensTheProjectAndMap) {
    PrjErr err = -1;
    ASSERT_NE(nullptr, mgr.OpenPrj(u"Tour", err));
    MapListModel_C m(mgr, cache, u"");
    m.FillTree();
    while (m.FillStep()) {}
    const auto itemOf = [&m](const char* line) {
        for (int i = 0; i < m.GetItemCount(); ++i) {
            const auto& it = m.GetItem(i);
            if (vuUtf16ToUtf8(it.prj) + (it.map.IsEmpty() ? "" : "/" + vuUtf16ToUtf8(it.map)) == line) return i;
        }
        return -1;
    };
    // Opening Alps closes Tour first, which the document records under Tour's name.
    EXPECT_EQ(MapListModel_C::okClose, m.OnOK(itemOf("Alps/Valley"), &prompts, opener));
    EXPECT_EQ(u"Alps", mgr.GetPrjName().Str());
    EXPECT_EQ((std::vector<std::string>{"Tour"}), document.closed);
    EXPECT_EQ(MapListModel_C::okClose, m.OnOK(itemOf("Alps/Summit"), &prompts, opener));
    // Alps is already open, so it is not closed or opened again.
    EXPECT_EQ((std::vector<std::string>{"Tour"}), document.closed) << "the open project is not opened again";
    // A project item shows its first map: Coast shows Bay.
    EXPECT_EQ(MapListModel_C::okClose, m.OnOK(itemOf("Coast"), &prompts, opener));
    EXPECT_EQ(MapListModel_C::okClose, m.OnOK(itemOf("Empty"), &prompts, opener));
    EXPECT_EQ((std::vector<std::string>{"Valley", "Summit", "Bay"}), opened) << "a project without maps shows none";
    // With no item chosen, OnOK just closes.
    EXPECT_EQ(MapListModel_C::okClose, m.OnOK(-1, &prompts, opener));

    std::filesystem::remove(s.Native("ws/Tour/bwuser.poi"));
    // Tour's file is gone: the open project (Empty) is closed, opening fails, and the dialog stays
    // open with the message.
    EXPECT_EQ(MapListModel_C::okStayOpen, m.OnOK(itemOf("Tour/Harbour"), &prompts, opener));
    ASSERT_EQ(1u, prompts.shown.size());
    EXPECT_EQ(0u, prompts.shown[0].rfind("Can not open project Tour", 0)) << prompts.shown[0];
    EXPECT_FALSE(mgr.IsPrjOpen());
    EXPECT_EQ((std::vector<std::string>{"Tour", "Alps", "Coast", "Empty"}), document.closed);
    EXPECT_EQ(3u, opened.size());
}

TEST_F(MapListTest, EmptyWorkspaceInsertsNothing) {
    std::filesystem::remove_all(s.Native("ws"));
    std::filesystem::create_directories(s.Native("ws"));
    MapListModel_C m(mgr, cache, u"");
    // With no projects, nothing is queued, so FillTree returns false.
    EXPECT_FALSE(m.FillTree()) << "no timer";
    EXPECT_EQ(0, m.GetItemCount());
}

}  // namespace
