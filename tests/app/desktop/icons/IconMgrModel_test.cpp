// The Icon Manager's rules against the real store's pools in a scratch workspace, with scripted
// prompts.
#include "app/desktop/icons/IconMgrModel.h"

#include <gtest/gtest.h>

#include "base/vusys/vuText.h"
#include "base/workspace/IconMgr.h"
#include "tests/app/desktop/logic/desktopTestEnv.h"

namespace {

using namespace dtest;
using P = PrjPrompts_V;
using S = IconMgrModel_C;
using strings = std::vector<std::string>;

// Reads the whole file as raw bytes. A file that cannot be opened reads as an empty string.
std::string readPath(const vuWString_C& path) {
    std::ifstream in(vuUtf16ToUtf8(path.Str()), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fails every file operation on a path that contains part and ends with suffix.
vuFileFault_F failAt(std::string part, std::string suffix) {
    // Matches on the UTF-8 path: it must contain part and end with suffix. An empty suffix matches
    // any ending, so ("/prog/icon/", "") fails every operation under that folder.
    return [part, suffix](vuFileOp_E, std::u16string_view path) {
        const std::string p = vuUtf16ToUtf8(path);
        return p.find(part) != std::string::npos && p.size() >= suffix.size() &&
               p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
}

class IconMgrModelTest : public docTest {
protected:
    void SetUp() override {
        docTest::SetUp();
        // changes counts each time the model reports that the project's icons changed. The tests
        // check it only goes up when the project's list is altered.
        model.SetProjectIconsChanged([this] { ++changes; });
    }
    void openProject() {
        ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
        // The project starts unmodified, so IsModified afterwards reflects only what the model
        // did.
        doc.SetModifiedFlag(false);
    }
    strings icons(S::side_E side) const {
        strings out;
        for (const vuWString_C& n : model.Icons(side)) out.push_back(u8(n.Str()));
        return out;
    }
    // Turns names into their rows in the model's current list, in the order given. A name not in
    // the list fails the test fatally before any selection is set.
    void select(S::side_E side, const strings& names) {
        const strings all = icons(side);
        std::vector<int> rows;
        for (const std::string& n : names) {
            const auto it = std::find(all.begin(), all.end(), n);
            ASSERT_NE(all.end(), it) << n;
            rows.push_back(int(it - all.begin()));
        }
        model.SetSelection(side, rows);
    }
    // A picture file outside the pools; its path.
    vuWString_C source(const std::string& name, const std::string& content) {
        t.write("src/" + name, content);
        return vuWString_C(t.w("src/" + name));
    }
    // The project icon manager is a single shared instance, so the model and the test see the same
    // project icons.
    ProjectIconMgr& project = ProjectIconMgr::GetInstance();
    IconMgrModel_C model{doc};
    int changes = 0;
};

TEST_F(IconMgrModelTest, ButtonsFollowTheSelectionsAndTheOpenProject) {
    t.write("prog/icon/Bus.png", "bus");
    t.write("prog/icon/Tram.png", "tram");
    model.Fill();
    EXPECT_EQ((strings{"Bus", "Tram"}), icons(S::poolSide));
    EXPECT_TRUE(icons(S::projectSide).empty()) << "no project: its list stays empty";
    select(S::poolSide, {"Bus"});
    EXPECT_TRUE(model.CanDeletePoolIcons());
    EXPECT_FALSE(model.CanAddToProject()) << "'<' needs an open project";
    EXPECT_FALSE(model.AddToProject());

    openProject();
    model.Fill();
    // Fill rereads both lists and drops both selections, so the pool selection made before the
    // project opened is gone.
    EXPECT_FALSE(model.CanAddToProject()) << "a fill clears the selections";
    select(S::poolSide, {"Bus", "Tram"});
    EXPECT_TRUE(model.CanAddToProject());
    EXPECT_FALSE(model.CanDeleteProjectIcons());
    EXPECT_FALSE(model.CanCopyToPool());
    ASSERT_TRUE(model.AddToProject());
    select(S::projectSide, {"Tram"});
    EXPECT_TRUE(model.CanDeleteProjectIcons());
    EXPECT_TRUE(model.CanCopyToPool());
    // Rows 7 and -1 both fall outside the two-row project list and are ignored, which leaves no
    // selection.
    model.SetSelection(S::projectSide, {7, -1});
    EXPECT_FALSE(model.CanCopyToPool()) << "rows outside the list are no selection";
}

TEST_F(IconMgrModelTest, AddToProjectTakesAFreeNameAndMarksTheDocument) {
    t.write("prog/icon/Bus.png", "system bus");
    openProject();
    // A second add of the same pool icon takes the next free name, Bus1, so the model's add must
    // find Bus2.
    ASSERT_EQ(u"Bus", project.AddIconFromPool(u"Bus").Str());
    ASSERT_EQ(u"Bus1", project.AddIconFromPool(u"Bus").Str());
    model.Fill();

    select(S::poolSide, {"Bus"});
    ASSERT_TRUE(model.AddToProject());
    EXPECT_EQ((strings{"Bus", "Bus1", "Bus2"}), icons(S::projectSide));
    // The project's Bus2 is a copy of the pool's file, content included.
    EXPECT_EQ("system bus", readPath(project.GetIconPath(u"Bus2")));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(1, changes);
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(IconMgrModelTest, FailedCopiesAreShownAndTheOthersGoOn) {
    t.write("prog/icon/Bus.png", "bus");
    t.write("prog/icon/Tram.png", "tram");
    openProject();
    model.Fill();
    select(S::poolSide, {"Bus", "Tram"});
    {
        // Only the project's copy of Bus fails. Tram is still copied, and the call as a whole
        // reports success.
        vuSetFileFault(failAt("/ActiveProject/", "Bus.png"));
        EXPECT_TRUE(model.AddToProject());
        // The fault is cleared right away so later file operations in the test run normally.
        vuSetFileFault({});
    }
    EXPECT_EQ((std::vector<std::u16string>{u"Failed to copy file - Bus!"}), prompts.errors);
    EXPECT_EQ((strings{"Tram"}), icons(S::projectSide));

    select(S::projectSide, {"Tram"});
    vuSetFileFault(failAt("/prog/icon/", ""));
    EXPECT_TRUE(model.CopyToPool());
    vuSetFileFault({});
    EXPECT_EQ(u"Failed to copy file - Tram!", prompts.errors.back()) << "the store reports a failed copy as no name";
}

TEST_F(IconMgrModelTest, CopyToPoolReplacesThePoolsFileOfThatName) {
    t.write("prog/icon/Bus.png", "old system bus");
    openProject();
    ASSERT_EQ(u"Bus", project.AddIconFromPool(u"Bus").Str());
    // The project's copy is overwritten, so the pool's file can only end up with "project bus" if
    // CopyToPool replaced it.
    std::ofstream(vuUtf16ToUtf8(project.GetIconPath(u"Bus").Str()), std::ios::binary) << "project bus";
    model.Fill();
    select(S::projectSide, {"Bus"});
    ASSERT_TRUE(model.CopyToPool());
    EXPECT_EQ("project bus", t.read("prog/icon/Bus.png"));
    EXPECT_EQ((strings{"Bus"}), icons(S::poolSide));
    EXPECT_EQ(0, changes) << "the project did not change";
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(IconMgrModelTest, ProjectRemovalsAreMarkedUntilTheSave) {
    t.write("prog/icon/Bus.png", "bus");
    openProject();
    ASSERT_EQ(u"Bus", project.AddIconFromPool(u"Bus").Str());
    // The project is saved so the icon exists on disk before it is removed.
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.SavePrj());
    ASSERT_TRUE(t.exists("ws/Tour/icon/Bus.png"));
    model.Fill();
    select(S::projectSide, {"Bus"});
    ASSERT_TRUE(model.DeleteProjectIcons());
    EXPECT_TRUE(prompts.asked.empty()) << "nothing is asked: the removal waits for the save";
    EXPECT_TRUE(icons(S::projectSide).empty());
    EXPECT_TRUE(t.exists("ws/Tour/icon/Bus.png")) << "the project's file stays until the save";
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(1, changes);
    ASSERT_TRUE(doc.SavePrj());
    EXPECT_FALSE(t.exists("ws/Tour/icon/Bus.png"));
}

TEST_F(IconMgrModelTest, PoolDeletionAsksFirst) {
    t.write("prog/icon/Bus.png", "bus");
    t.write("prog/icon/Tram.png", "tram");
    model.Fill();
    select(S::poolSide, {"Bus"});
    // No keeps the file, and DeletePoolIcons then returns false.
    prompts.answers = {P::answerNo};
    EXPECT_FALSE(model.DeletePoolIcons());
    EXPECT_EQ((strings{"Delete icon 'Bus' from the icon pool?"}), prompts.asked);
    EXPECT_TRUE(t.exists("prog/icon/Bus.png")) << "No keeps the file";
    EXPECT_EQ(P::answerNo, prompts.log.back().defaultAnswer) << "unattended, nothing is deleted";

    select(S::poolSide, {"Bus", "Tram"});
    prompts.answers = {P::answerYes};
    ASSERT_TRUE(model.DeletePoolIcons());
    // With more than one icon selected, the question gives a count instead of a name.
    EXPECT_EQ("Delete 2 icons from the icon pool?", prompts.asked.back());
    EXPECT_TRUE(icons(S::poolSide).empty());
    EXPECT_FALSE(t.exists("prog/icon/Bus.png"));
    EXPECT_FALSE(t.exists("prog/icon/Tram.png"));
}

TEST_F(IconMgrModelTest, PoolDeletionFailureIsShownPerIcon) {
    t.write("prog/icon/Bus.png", "bus");
    t.write("prog/icon/Tram.png", "tram");
    model.Fill();
    select(S::poolSide, {"Bus", "Tram"});
    prompts.answers = {P::answerYes};
    // Only the removal of Bus.png fails. Tram is still deleted, and Bus stays listed.
    vuSetFileFault(prjtest::failOn(vuFileOp_E::Remove, "Bus.png"));
    ASSERT_TRUE(model.DeletePoolIcons());
    vuSetFileFault({});
    EXPECT_EQ((std::vector<std::u16string>{u"Failed to delete file - Bus!"}), prompts.errors);
    EXPECT_EQ((strings{"Bus"}), icons(S::poolSide)) << "Tram went all the same";
}

TEST_F(IconMgrModelTest, ImportAsksBeforeReplacingAndLeavesOneIconOfTheTitle) {
    // The pool has Bus as .bmp, and the imported Bus is .png. The shared title is enough to
    // trigger the question, and the replacement removes the .bmp.
    t.write("prog/icon/Bus.bmp", "old bus");
    t.write("prog/icon/Tram.png", "old tram");
    model.Fill();
    const vuWString_C bus = source("Bus.png", "new bus");
    const vuWString_C tram = source("Tram.png", "new tram");
    const vuWString_C ferry = source("Ferry.gif", "ferry");
    prompts.files = {{bus, tram, ferry}};
    // The answers are taken in the order the questions come: Ok replaces Bus and Cancel keeps
    // Tram. Ferry is new, so nothing is asked about it.
    prompts.answers = {P::answerOk, P::answerCancel};
    ASSERT_TRUE(model.Import());

    ASSERT_EQ(1u, prompts.fileCaptions.size());
    EXPECT_EQ((strings{"Icon " + u8(bus.Str()) + " is existing in icon pool.\nReplace it with the imported icon?",
                       "Icon " + u8(tram.Str()) + " is existing in icon pool.\nReplace it with the imported icon?"}),
              prompts.asked)
        << "asked once per file whose title the pool has, with its full path";
    EXPECT_EQ((std::set<std::string>{"Bus.png", "Tram.png", "Ferry.gif"}), t.list("prog/icon"))
        << "the replaced Bus.bmp went; Cancel kept the old Tram";
    EXPECT_EQ("new bus", t.read("prog/icon/Bus.png"));
    EXPECT_EQ("old tram", t.read("prog/icon/Tram.png"));
    EXPECT_EQ((strings{"Bus", "Ferry", "Tram"}), icons(S::poolSide));
    EXPECT_EQ(P::answerCancel, prompts.log.front().defaultAnswer) << "unattended, nothing is replaced";
}

TEST_F(IconMgrModelTest, ImportRefusesNamesTheStoreRefusesAndReportsFailedCopies) {
    model.Fill();
    // The ':' in "a:b" makes the store refuse the name before any copy. Bus.png passes the name
    // check and then fails on the faulted copy.
    const vuWString_C bad = source("a:b.png", "x");
    const vuWString_C good = source("Bus.png", "bus");
    prompts.files = {{bad, good}};
    vuSetFileFault(failAt("/prog/icon", ""));
    ASSERT_TRUE(model.Import());
    vuSetFileFault({});
    ASSERT_EQ(2u, prompts.errors.size());
    EXPECT_EQ(u"The name of " + bad.Str() + u" cannot be an icon name. Rename the file and import it again.",
              prompts.errors[0]);
    EXPECT_EQ(u"Failed to copy file - " + good.Str() + u"!", prompts.errors[1]);
    EXPECT_TRUE(t.list("prog/icon").empty());

    prompts.files.clear();
    EXPECT_FALSE(model.Import()) << "a cancelled file choice";
}

TEST_F(IconMgrModelTest, RenameRules) {
    t.write("prog/icon/Bus.png", "bus");
    t.write("prog/icon/Tram.png", "tram");
    openProject();
    ASSERT_EQ(u"Bus", project.AddIconFromPool(u"Bus").Str());
    ASSERT_EQ(u"Tram", project.AddIconFromPool(u"Tram").Str());
    model.Fill();
    // The modified flag is cleared after the setup adds, so only the renames below can set it.
    doc.SetModifiedFlag(false);

    struct row {
        S::side_E side;
        std::u16string oldName, newName;
        S::renameResult_E result;
        std::u16string error;  // empty: none
        const char* why;
    };
    // The rows run in order, and each works on the state the previous one left. Bus becomes Coach
    // in the pool while the project keeps its own Bus, and the project's Tram becomes Metro.
    const row rows[] = {
        {S::poolSide, u"Bus", u"", S::renameEditAgain, u"", "an empty name asks again, without a message"},
        {S::poolSide, u"Bus", u"Bus", S::renameAccepted, u"", "the unchanged name is no rename"},
        {S::poolSide, u"Bus", u"Tram", S::renameEditAgain, u"Icon 'Tram' exists.", "a name the pool has"},
        {S::poolSide, u"Bus", u"a/b", S::renameEditAgain,
         u"Name exists or is invaild. Please give another new name.", "a refused name"},
        {S::projectSide, u"Bus", u"Tram", S::renameEditAgain, u"Icon 'Tram' exists.", "a name the project has"},
        {S::projectSide, u"Bus", u"Tram:", S::renameEditAgain,
         u"Name exists or is invaild. Please give another new name.", "a refused project name"},
        {S::poolSide, u"Bus", u"Coach", S::renameAccepted, u"", "the pool's file moves"},
        {S::projectSide, u"Tram", u"Metro", S::renameAccepted, u"", "the project's icon"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        prompts.errors.clear();
        EXPECT_EQ(r.result, model.Rename(r.side, r.oldName, r.newName));
        EXPECT_EQ(r.error.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{r.error},
                  prompts.errors);
    }
    EXPECT_EQ((strings{"Coach", "Tram"}), icons(S::poolSide));
    EXPECT_EQ("bus", t.read("prog/icon/Coach.png"));
    EXPECT_EQ((strings{"Bus", "Metro"}), icons(S::projectSide));
    EXPECT_EQ("tram", readPath(project.GetIconPath(u"Metro"))) << "the project icon keeps its own picture";
    EXPECT_TRUE(doc.IsModified()) << "only the project's rename marks the document";
    // Of the renames, only the project's Tram to Metro changed the project's icons, so the count
    // is 1.
    EXPECT_EQ(1, changes);
}

}  // namespace
