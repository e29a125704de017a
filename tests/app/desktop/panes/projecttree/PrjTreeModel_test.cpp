/*
 * Checks the project tree model against a real scratch project. SetUp stores three maps and adds
 * them to the tree, then the tests compare the tree's item texts with the order the project
 * database keeps. Moves and label edits act on the index chosen with Select, while SetCalibrated
 * and RemoveItem take the map record itself. Reopen between steps shows whether a change reached
 * the file and not only the records in memory.
 */
#include "app/desktop/panes/projecttree/PrjTreeModel.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnSQLite.h"
#include "tests/base/projectdb/kwnPrjTestUtil.h"

namespace {

// Global Map, A, B as the document opens them: the global item inserted first.
class PrjTreeModelTest : public prjScratch_C {
protected:
    void SetUp() override {
        prjScratch_C::SetUp();
        global = kwnCreateMapRec(db(), u"Global Map", u"global.jpg", true);
        mapA = kwnNewMap(db(), u"A", u"A.jpg");
        mapB = kwnNewMap(db(), u"B", u"B.jpg");
        ASSERT_TRUE(global && mapA && mapB);
        tree.Reset(u"Tour");
        tree.AddItem(mapA, u"A", false, false);
        // The first flag gives B the calibrated image (treeImageCalibrated at index 2); A, with
        // false, gets treeImageMap.
        tree.AddItem(mapB, u"B", true, false);
        // The global map is added last on purpose, because the first test expects the model to
        // place it at index 0 whatever the insertion order.
        tree.AddItem(global, u"Global Map", false, true);
    }
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> out;
        for (const prjTreeItem_S& i : tree.Items()) out.push_back(i.text);
        return out;
    }
    // The maps' names in the project's order.
    std::vector<std::u16string> StoredOrder() {
        kwnObjList_S list;
        // Reads the database rather than the tree, so the result shows what moves and renames
        // actually stored; the global map is absent from every expected list here.
        kwnQueryMaps(db(), &list, 1, 0, 0);
        std::vector<std::u16string> out;
        for (kwnMapRec_S* m : kwnListRecs<kwnMapRec_S>(list)) out.emplace_back(m->fName);
        return out;
    }

    kwnMapRec_S *global = nullptr, *mapA = nullptr, *mapB = nullptr;
    prjTreeModel_C tree;
};

TEST_F(PrjTreeModelTest, GlobalMapStaysFirstAndMovesFollowTheRules) {
    ASSERT_EQ((std::vector<std::u16string>{u"Global Map", u"A", u"B"}), Texts());
    EXPECT_EQ(treeImageGlobal, tree.Items()[0].image);
    EXPECT_EQ(treeImageMap, tree.Items()[1].image);
    EXPECT_EQ(treeImageCalibrated, tree.Items()[2].image);
    struct row { int select; bool open; bool up; bool down; const char* why; };
    // Each row selects an index and gives the expected answers. rootIndex is the model's own
    // constant for the root item. The last row shows that a closed project turns off a move that
    // index 2 could otherwise make upward.
    const row cases[] = {
        {prjTreeModel_C::rootIndex, true, false, false, "the root moves nowhere"},
        {0, true, false, false, "the global map moves neither way"},
        {1, true, false, true, "A cannot go above the global map"},
        {2, true, true, false, "B is last"},
        {2, false, false, false, "nothing moves without an open project"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.why);
        tree.Select(c.select);
        EXPECT_EQ(c.up, tree.CanMoveMapUp(c.open));
        EXPECT_EQ(c.down, tree.CanMoveMapDown(c.open));
    }
}

TEST_F(PrjTreeModelTest, MovingDownPlacesTheMapAfterItsNextSiblingInTheProject) {
    tree.Select(1);
    // MoveMapDown returns the item's new index, here from 1 to 2, and the selection follows the
    // moved map.
    EXPECT_EQ(2, tree.MoveMapDown(true));
    EXPECT_EQ((std::vector<std::u16string>{u"Global Map", u"B", u"A"}), Texts());
    EXPECT_EQ(mapA, tree.SelectedMap()) << "A stays selected";
    // Only A and B are in the stored order, so swapping them in the tree must swap them in the
    // project too.
    EXPECT_EQ((std::vector<std::u16string>{u"B", u"A"}), StoredOrder());
    Reopen();
    EXPECT_EQ((std::vector<std::u16string>{u"B", u"A"}), StoredOrder()) << "the order is in the file";
}

TEST_F(PrjTreeModelTest, MovingUpToTheTopPlacesTheMapFirstAmongItsSiblings) {
    tree.Select(2);
    // B goes from index 2 to 1; a second move returns -1 because index 1 is the highest a
    // non-global map can reach.
    EXPECT_EQ(1, tree.MoveMapUp(true));
    EXPECT_EQ((std::vector<std::u16string>{u"Global Map", u"B", u"A"}), Texts());
    EXPECT_EQ((std::vector<std::u16string>{u"B", u"A"}), StoredOrder());
    EXPECT_EQ(-1, tree.MoveMapUp(true)) << "B is now right below the global map";
}

TEST_F(PrjTreeModelTest, LabelEditTable) {
    struct row { int select; const char16_t* oldText; const char16_t* newText; prjLabelEdit_E want; const char* why; };
    // Empty text asks for another edit for the root and for maps alike. Map names are compared
    // exactly, so "A" to "a" is a rename written at once, while a changed root text only reports
    // labelRenameProject and keeps the old text.
    const row cases[] = {
        {prjTreeModel_C::rootIndex, u"Tour", u"", labelEditAgain, "empty root text: edit again"},
        {1, u"A", u"", labelEditAgain, "empty map text: edit again"},
        {1, u"A", u"A", labelUnchanged, "same text"},
        {1, u"A", u"a", labelRenamedMap, "exact comparison: case counts"},
        {prjTreeModel_C::rootIndex, u"Tour", u"Walk", labelRenameProject, "root: the recorded rename, later"},
    };
    // The rows run in order against one model, so the fourth row's rename is what the checks after
    // the loop see.
    for (const row& c : cases) {
        SCOPED_TRACE(c.why);
        tree.Select(c.select);
        EXPECT_EQ(c.want, tree.EndLabelEdit(c.oldText, c.newText));
    }
    EXPECT_EQ(std::u16string(u"a"), mapA->fName) << "the map record is renamed at once";
    EXPECT_EQ(u"Tour", tree.RootText()) << "the root keeps its text until the rename has been done";
    Reopen();
    kwnObjList_S list;
    kwnQueryMaps(db(), &list, 1, 0, 0);
    EXPECT_EQ(std::u16string(u"a"), kwnListRecs<kwnMapRec_S>(list)[0]->fName) << "and written";
}

// A rename the project database refuses is refused whole: the item and the map keep "A", the
// file too, and the store's text is there to be shown. (The tree and memory used to say "B"
// while the file kept "A".)
TEST_F(PrjTreeModelTest, ARenameThatCannotBeStoredIsRefused) {
    tree.Select(1);
    {
        // The fault object hooks statements only until the closing brace; rfind at position 0 is a
        // prefix test, so every statement starting with UPDATE fails.
        kwnScopedStatementFault_C fail([](std::u16string_view sql) { return sql.rfind(u"UPDATE", 0) == 0; });
        EXPECT_EQ(labelRenameFailed, tree.EndLabelEdit(u"A", u"B"));
    }
    EXPECT_FALSE(tree.RenameError().empty());
    EXPECT_EQ(u"A", tree.Items()[1].text);
    EXPECT_EQ(std::u16string(u"A"), mapA->fName);
    Reopen();
    EXPECT_EQ((std::vector<std::u16string>{u"A", u"B"}), StoredOrder());
}

TEST_F(PrjTreeModelTest, RemovingAndMarkingItems) {
    tree.Select(2);
    // True for A, whose image becomes treeImageCalibrated, and false for the global map, which
    // keeps treeImageGlobal.
    EXPECT_TRUE(tree.SetCalibrated(mapA, true));
    EXPECT_EQ(treeImageCalibrated, tree.Items()[1].image);
    EXPECT_FALSE(tree.SetCalibrated(global, true)) << "the global map keeps its picture";
    // Removing A at index 1 shifts the selected B from 2 to 1; removing A again finds no item and
    // returns false.
    EXPECT_TRUE(tree.RemoveItem(mapA));
    EXPECT_EQ(1, tree.Selection()) << "B's index moved up with it";
    EXPECT_FALSE(tree.RemoveItem(mapA));
    tree.Clear();
    EXPECT_FALSE(tree.HasRoot());
    EXPECT_TRUE(tree.Items().empty());
}

}  // namespace
