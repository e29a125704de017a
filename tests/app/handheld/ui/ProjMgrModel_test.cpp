#include "app/handheld/ui/ProjMgrModel.h"

#include <gtest/gtest.h>

#include "app/handheld/workspace/PrjMapLists.h"
#include "base/projectdb/kwnRecords.h"
#include "tests/app/handheld/ui/hhUiTestProjects.h"

namespace {

using hhuitest::makeProject;

class ProjMgrTest : public hhuitest::workspaceTest {
protected:
    void SetUp() override {
        workspaceTest::SetUp();
        makeProject(s.Native("ws/Alps"), {{u"Summit", u"s.jpg"}, {u"Valley", u"v.jpg"}});
        makeProject(s.Native("ws/Tour"), {{u"Harbour", u"h.jpg"}});
        makeProject(s.Native("ws/Tour2"), {});
    }
    std::vector<std::string> opened;
    handheld::PrjMapLists_C cache;
    ProjMgrModel_C model{mgr, cache, &prompts, [this](kwnMapRec_S* map) { opened.push_back(vuUtf16ToUtf8(map->fName)); }};
};

TEST_F(ProjMgrTest, ListSelectsTheGivenProjectByPrefixElseTheFirst) {
    struct { std::u16string toSelect; int selected; } cases[] = {
        {u"", 0}, {u"Tour", 1}, {u"tour2", 2}, {u"AL", 0}, {u"Walk", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vuUtf16ToUtf8(c.toSelect));
        EXPECT_EQ(c.selected, model.FillList(c.toSelect));
    }
    EXPECT_EQ(3u, model.GetNames().size());
}

// Open shows the first map and closes; a project without maps stays; a failure says so and
// stays with no project open; no selection closes with no name. Each open closes the open
// project through the document first, also when it is the same one.
TEST_F(ProjMgrTest, OpenShowsTheFirstMap) {
    model.FillList(u"");
    EXPECT_EQ(ProjMgrModel_C::closeOk, model.Open(0));
    EXPECT_EQ((std::vector<std::string>{"Summit"}), opened);
    EXPECT_EQ(ProjMgrModel_C::closeOk, model.Open(0));
    EXPECT_EQ((std::vector<std::string>{"Alps"}), document.closed) << "the same project is closed and opened again";
    EXPECT_EQ(ProjMgrModel_C::stayOpen, model.Open(2));
    EXPECT_EQ(u"Tour2", mgr.GetPrjName().Str()) << "opened, though it has no map";
    EXPECT_EQ(ProjMgrModel_C::closeOk, model.Open(-1));
    EXPECT_TRUE(model.GetChosen().IsEmpty());

    std::filesystem::remove(s.Native("ws/Tour/bwuser.poi"));
    EXPECT_EQ(ProjMgrModel_C::stayOpen, model.Open(1));
    ASSERT_EQ(1u, prompts.shown.size());
    EXPECT_EQ(0u, prompts.shown[0].rfind("Can not open project Tour", 0)) << prompts.shown[0];
    EXPECT_FALSE(mgr.IsPrjOpen());
    EXPECT_EQ((std::vector<std::string>{"Alps", "Alps", "Tour2"}), document.closed);
}

// Delete: nothing without a selection or for a name that is no project any more; No keeps
// everything; Yes on the open project closes it (the document first) and removes the entry.
TEST_F(ProjMgrTest, DeleteAsksAndClosesTheOpenProjectFirst) {
    model.FillList(u"");
    EXPECT_FALSE(model.Delete(-1));
    EXPECT_FALSE(model.Delete(7));
    std::filesystem::rename(s.Native("ws/Tour2"), s.Native("ws/.gone"));
    EXPECT_FALSE(model.Delete(2)) << "no longer a project of the workspace";
    EXPECT_TRUE(prompts.asked.empty()) << "nothing was asked";
    std::filesystem::rename(s.Native("ws/.gone"), s.Native("ws/Tour2"));

    prompts.answers = {PrjPrompts_V::answerNo};
    EXPECT_FALSE(model.Delete(1));
    EXPECT_TRUE(std::filesystem::exists(s.Native("ws/Tour/bwuser.poi")));

    PrjErr err = -1;
    ASSERT_NE(nullptr, mgr.OpenPrj(u"Tour", err));
    prompts.answers = {PrjPrompts_V::answerYes};
    EXPECT_TRUE(model.Delete(1));
    EXPECT_EQ((std::vector<std::string>{"Are you sure you want to delete project Tour?",
                                        "Are you sure you want to delete project Tour?"}),
              prompts.asked);
    EXPECT_FALSE(std::filesystem::exists(s.Native("ws/Tour")));
    EXPECT_EQ((std::vector<std::string>{"Tour"}), document.closed);
    EXPECT_FALSE(mgr.IsPrjOpen());
    EXPECT_EQ((std::vector<vuWString_C>{vuWString_C(u"Alps"), vuWString_C(u"Tour2")}), model.GetNames());
    EXPECT_TRUE(cache.IsPrjListChanged());
}

// After the import dialog: a new project opens with its first map and the manager closes for
// good; nothing imported asks for a fresh manager.
TEST_F(ProjMgrTest, AfterImport) {
    EXPECT_EQ(ProjMgrModel_C::closeOk, model.AfterImport(u""));
    EXPECT_TRUE(model.IsShowAgain());
    EXPECT_TRUE(cache.IsPrjListChanged());
    cache.ClearPrjListChanged();

    ProjMgrModel_C again(mgr, cache, &prompts, [this](kwnMapRec_S* map) { opened.push_back(vuUtf16ToUtf8(map->fName)); });
    EXPECT_EQ(ProjMgrModel_C::closeOk, again.AfterImport(u"Alps"));
    EXPECT_FALSE(again.IsShowAgain());
    EXPECT_EQ(u"Alps", again.GetHandedBack().Str());
    EXPECT_EQ((std::vector<std::string>{"Summit"}), opened);
    EXPECT_TRUE(cache.IsPrjListChanged());

    ProjMgrModel_C noMap(mgr, cache, &prompts, {});
    EXPECT_EQ(ProjMgrModel_C::closeOk, noMap.AfterImport(u"Tour2")) << "closes without a map";
    EXPECT_EQ(u"Tour2", mgr.GetPrjName().Str());
}

}  // namespace
