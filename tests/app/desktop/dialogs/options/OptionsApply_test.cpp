/*
 * Checks ApplyWorkspaceFolder on the docTest fixture's manager, document and scripted prompts. A
 * folder that cannot be reached is refused; a different folder first asks the save question of an
 * open project and then closes it; the folder already in use changes nothing. Each call returns
 * one of optionsRefused, optionsCancelled and optionsApplied.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/desktop/dialogs/options/FolderHistory.h"
#include "tests/app/desktop/logic/desktopTestEnv.h"

namespace {

class OptionsApplyTest : public dtest::docTest {
protected:
    // The save step runs the document's save question through the scripted prompts; the store step
    // records the folder it gets in stored and reports success, so the tests see what would be
    // kept.
    optionsResult_E Apply(std::u16string_view folder) {
        optionsApply_S apply{mgr, [this] { return doc.SaveModified(); }, [this](std::u16string_view f) {
                                 stored = f;
                                 return true;
                             }};
        return ApplyWorkspaceFolder(apply, folder, message);
    }
    std::u16string message, stored;
};

TEST_F(OptionsApplyTest, AFolderThatIsNotThereIsRefusedAndNothingIsStored) {
    const vuWString_C before = mgr.GetWorkspace();
    EXPECT_EQ(optionsRefused, Apply(t.w("missing")));
    EXPECT_EQ(u"The workspace  location folder '" + t.w("missing") + u"' isn't accessible.", message);
    EXPECT_EQ(before, mgr.GetWorkspace());
    EXPECT_EQ(u"", stored);
}

TEST_F(OptionsApplyTest, MovingTheWorkspaceAsksTheSaveQuestionAndClosesTheProjectFirst) {
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    doc.SetModifiedFlag(true);
    const std::u16string other = t.folder("other");
    t.write("other/.keep", "");

    // Each question takes the next scripted answer, and asked records the question texts.
    prompts.answers = {PrjPrompts_V::answerCancel};
    EXPECT_EQ(optionsCancelled, Apply(other));
    EXPECT_TRUE(mgr.IsPrjOpen()) << "Cancel keeps the project open";
    EXPECT_NE(other, mgr.GetWorkspace().Str());
    ASSERT_EQ(1u, prompts.asked.size());
    EXPECT_EQ("Save changes to Tour?", prompts.asked[0]);

    prompts.answers = {PrjPrompts_V::answerNo};
    EXPECT_EQ(optionsApplied, Apply(other));
    EXPECT_FALSE(mgr.IsPrjOpen()) << "the project of the old workspace is closed";
    EXPECT_FALSE(doc.HasProject());
    EXPECT_EQ(other, mgr.GetWorkspace().Str());
    EXPECT_EQ(other, stored);
}

// A workspace kept elsewhere through a link to a folder is taken as the folder it is (it was
// refused as not accessible); a link to a file is still refused.
TEST_F(OptionsApplyTest, ALinkToAFolderIsAFolder) {
    t.write("elsewhere/.keep", "");
    t.write("file", "x");
    // Both links are made with POSIX symlink; the workspace afterwards is the link's own path, not
    // its target.
    ASSERT_EQ(0, ::symlink(t.p("elsewhere").c_str(), t.p("linked").c_str()));
    ASSERT_EQ(0, ::symlink(t.p("file").c_str(), t.p("file-link").c_str()));
    EXPECT_EQ(u"", CheckPickerFolder(t.w("linked")));
    EXPECT_EQ(optionsApplied, Apply(t.w("linked"))) << vuUtf16ToUtf8(message);
    EXPECT_EQ(t.folder("linked"), mgr.GetWorkspace().Str());
    EXPECT_EQ(t.folder("linked"), stored);
    EXPECT_NE(u"", CheckPickerFolder(t.w("file-link")));
    EXPECT_EQ(optionsRefused, Apply(t.w("file-link")));
    EXPECT_EQ(t.folder("linked"), mgr.GetWorkspace().Str());
}

TEST_F(OptionsApplyTest, TheSameWorkspaceKeepsTheProjectOpen) {
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    doc.SetModifiedFlag(true);
    // Applying the folder already in use asks nothing and leaves the modified project open.
    EXPECT_EQ(optionsApplied, Apply(mgr.GetWorkspace().Str()));
    EXPECT_TRUE(mgr.IsPrjOpen());
    EXPECT_TRUE(prompts.asked.empty());
}

}  // namespace
