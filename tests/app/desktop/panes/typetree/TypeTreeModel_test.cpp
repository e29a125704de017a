/*
 * Tests typeTreeModel_C against a propProject fixture. Each test builds types, fields and POIs
 * straight in the database with kwn calls, then calls Init to build the tree, and checks the tree,
 * the database and the fixture's env. The env stands in for the property pane, the prompts and the
 * document's modified flag. Init must come before any other tree call. Once the tree has a
 * selection, it fills env.pane and becomes the pane's command target, so commits and commands made
 * through the pane reach the tree.
 */
#include "app/desktop/panes/typetree/TypeTreeModel.h"

#include <gtest/gtest.h>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "tests/app/desktop/panes/propTestProject.h"

namespace {

using namespace ptest;

// Its helpers flatten the tree and the database into short strings so that each expectation is a
// single literal.
class TypeTree : public propProject {
protected:
    // The tree as "name(child,child)" lines, top level in order.
    std::string Shape(int node = -1) {
        // A node of -1 stands for the top level. Roots are joined by commas without brackets, and
        // a type's children go in brackets, so the fixture's Place with A and B plus a top-level
        // Other gives "Place(A,B),Other".
        const std::vector<int>& kids = node < 0 ? tree.Roots() : tree.Node(node).children;
        std::string out = node < 0 ? "" : u8(tree.Node(node).text);
        if (kids.empty()) return out;
        out += node < 0 ? "" : "(";
        for (size_t i = 0; i < kids.size(); ++i) out += (i ? "," : "") + Shape(kids[i]);
        return out + (node < 0 ? "" : ")");
    }
    // The database's order of the children of a type (none: top level).
    std::string DbShape(kwnTypeRec_S* type) {
        // For a null type it lists the top-level types, meaning those whose parent is 0. This
        // gives the stored order, which may differ from the order the tree shows.
        kwnObjList_S list;
        if (type) kwnGetChildTypes(type, &list);
        else kwnGetChildObjs(db(), kwnObjTypeD, &list, kwnObjTypeD, 0);
        std::string out;
        for (kwnTypeRec_S* child : kwnListRecs<kwnTypeRec_S>(list)) out += (out.empty() ? "" : ",") + u8(child->fName);
        return out;
    }
    int NodeNamed(const char16_t* name) {
        for (int i = 0; i < tree.NodeCount(); ++i) {
            // Only nodes that carry a type are matched, and the first match wins. It returns -1
            // when no node has that name.
            if (tree.Node(i).type && tree.Node(i).text == name) return i;
        }
        return -1;
    }
    // This member is built after the propProject base, so env already exists when the tree takes
    // it.
    typeTreeModel_C tree{env};
};

TEST_F(TypeTree, AnEmptyProjectGetsTheGenericType) {
    // With the fixture's root deleted the project has no type. Init then adds one type, named
    // "Generic Type" with the icon "Generic Type", as its only root and selects it.
    kwnDeleteType(root);
    tree.Init(u"");
    ASSERT_EQ(1u, tree.Roots().size());
    kwnTypeRec_S* generic = tree.GetSelectedType();
    ASSERT_TRUE(generic);
    EXPECT_EQ(u"Generic Type", std::u16string(generic->fName));
    EXPECT_EQ(u"Generic Type", std::u16string(generic->fIcon));
}

TEST_F(TypeTree, MovesFollowTheSiblingRules) {
    kwnTypeRec_S* a = kwnNewType(db(), root, u"A", u"a.png");
    kwnNewType(db(), root, u"B", u"b.png");
    kwnTypeRec_S* c = kwnNewType(db(), root, u"C", u"c.png");
    kwnNewType(db(), c, u"C1", u"c.png");
    kwnNewType(db(), nullptr, u"Other", u"o.png");
    tree.Init(u"");
    struct move { const char16_t* select; bool up; bool allowed; const char* shape; const char* why; };
    // The rows run in order, and each starts from the shape the row before it left. A refused row
    // must return false from both the query and the move, and it must leave the shape as it was.
    const move moves[] = {
        {u"Place", false, false, "Place(A,B,C(C1)),Other", "the first top-level type never moves"},
        {u"A", true, false, "Place(A,B,C(C1)),Other", "the first sibling cannot go up"},
        {u"C", true, true, "Place(A,C(C1),B),Other", "a type moves with its sub-types"},
        {u"C", true, true, "Place(C(C1),A,B),Other", "up to first place"},
        {u"B", false, false, "Place(C(C1),A,B),Other", "the last sibling cannot go down"},
        {u"C", false, true, "Place(A,C(C1),B),Other", "down past the next sibling"},
        {u"C1", true, false, "Place(A,C(C1),B),Other", "an only child stays"},
        {u"Other", true, true, "Other,Place(A,C(C1),B)", "a second top-level type may go up"},
    };
    for (const move& m : moves) {
        SCOPED_TRACE(m.why);
        tree.Select(NodeNamed(m.select));
        // The query is checked before the move, so it judges the state before the move.
        EXPECT_EQ(m.allowed, m.up ? tree.CanMoveUp() : tree.CanMoveDown());
        EXPECT_EQ(m.allowed, m.up ? tree.MoveUp() : tree.MoveDown());
        EXPECT_EQ(m.shape, Shape());
        // Every row checks this, refused moves included: a move never changes the selection.
        EXPECT_EQ(m.select, std::u16string(tree.GetSelectedType()->fName)) << "the moved type stays selected";
    }
    // The stored order must match the last row's shape: A,C,B under Place, and Other ahead of
    // Place at the top level.
    EXPECT_EQ("A,C,B", DbShape(root)) << "the database holds the tree's order";
    EXPECT_EQ("Other,Place", DbShape(nullptr));
    (void)a;
}

TEST_F(TypeTree, LabelEditsFollowTheNameRules) {
    kwnNewType(db(), root, u"Cafe", u"c.png");
    tree.Init(u"");
    // The new node takes its parent's icon, and the fixture's Place has place.png. It is marked
    // with the placeholder name, and adding it already marks the document modified.
    const int added = tree.AddType();
    ASSERT_GE(added, 0);
    EXPECT_EQ(u"<New Type>", tree.Node(added).text);
    EXPECT_EQ(u"place.png", tree.Node(added).icon) << "the parent's icon";
    EXPECT_TRUE(env.doc.modified);
    struct edit { const char16_t* text; bool accepted; const char* why; };
    const edit edits[] = {
        {u"<New Type>", false, "the placeholder is no name"},
        {u"", false, "empty"},
        {u"Cafe", false, "another type's name"},
        {u"Bar", true, "a free name"},
        {u"Bar", true, "its own name"},
        {u"Cafe", false, "still taken"},
    };
    // Each refused name shows exactly one prompt and an accepted one shows none. "Bar" is accepted
    // a second time because a type may keep its own name.
    for (const edit& e : edits) {
        SCOPED_TRACE(e.why);
        const size_t shown = env.prompts.shown.size();
        EXPECT_EQ(e.accepted ? typeTreeModel_C::labelAccepted : typeTreeModel_C::labelRefused, tree.EndLabelEdit(added, e.text));
        EXPECT_EQ(shown + (e.accepted ? 0 : 1), env.prompts.shown.size());
    }
    EXPECT_EQ(u"Bar", std::u16string(tree.Node(added).type->fName));
    // The prompt text is compared exactly as the model shows it.
    EXPECT_EQ("Name exists or is invaild. Please give another new name.", env.prompts.shown.back());

    // The page's Name goes through the same rules.
    tree.Select(added);
    // The page reference is taken once and read again after the commits, because they change the
    // same store.
    const propStore_C& page = env.pane.Shown();
    // Row 2 is the Name item. "Cafe" is refused and the type keeps "Bar". "Pub" is accepted, and
    // the tree node's text follows the new name.
    env.pane.Commit(2, {u"Cafe", false, -1}, env);
    EXPECT_EQ(u"Bar", std::u16string(tree.Node(added).type->fName));
    env.pane.Commit(2, {u"Pub", false, -1}, env);
    EXPECT_EQ(u"Pub", tree.Node(added).text);
    EXPECT_EQ(u"Name", page.Item(2)->name);
}

TEST_F(TypeTree, RemovingATypeSelectsItsParentAndTheRootStays) {
    kwnTypeRec_S* cafe = kwnNewType(db(), root, u"Cafe", u"c.png");
    kwnPoiRec_S* poi = Poi(u"Quay", cafe);
    // Init with a name selects that type. Removing Cafe moves its POI to the parent and selects
    // the parent.
    tree.Init(u"Cafe");
    EXPECT_TRUE(tree.RemoveType());
    EXPECT_EQ(root, tree.GetSelectedType());
    EXPECT_EQ(root, kwnGetPoiType(poi)) << "its POI moves up";
    // Place is then the only type left, and it can be neither removed nor left empty of a
    // selection.
    EXPECT_FALSE(tree.CanRemoveType());
    EXPECT_FALSE(tree.RemoveType());
    EXPECT_EQ("Place", Shape());
}

TEST_F(TypeTree, AThreeLevelPageShowsInheritedFieldsReadOnly) {
    kwnTypeRec_S* b = kwnNewType(db(), root, u"B", u"b.png");
    kwnTypeRec_S* h = kwnNewType(db(), b, u"H", u"h.png");
    kwnAddTypeField(db(), u"r1", root, poiFieldString);
    kwnAddTypeField(db(), u"b1", b, poiFieldDate);
    kwnAddTypeField(db(), u"h1", h, poiFieldRating);
    kwnAddTypeField(db(), u"h2", h, 13);
    env.icons = {u"b.png", u"h.png", u"x.png"};
    tree.Init(u"H");
    const propStore_C& page = env.pane.Shown();
    EXPECT_EQ(u"POI Type Properties", page.Name());
    std::vector<std::string> lines;
    // Page items are numbered from 1, and a parent of 0 ends the chain. For h1 the chain is [H],
    // [B], [Place], 0, which gives depth 3 and an indent of six spaces.
    for (int i = 1; i <= page.Count(); ++i) {
        const propItem_S* it = page.Item(i);
        int depth = 0;
        for (int up = it->parent; up; up = page.Item(up)->parent) ++depth;
        std::string line(static_cast<size_t>(depth) * 2, ' ');
        line += it->isCategory ? "[" + u8(it->name) + "]" : u8(it->name) + "=" + u8(it->value->Text());
        // Fields that come from Place or B are read-only. Only H's own fields, h1 and h2, are
        // editable and not fixed.
        if (!it->isCategory && it->value->IsReadOnly()) line += " ro";
        if (tree.IsFixedItem(i)) line += " fixed";
        lines.push_back(line);
    }
    const std::vector<std::string> want = {
        "[Type] fixed", "  Name=H fixed", "  Icon=h.png fixed",
        "[Place] fixed", "  r1=String ro fixed",
        "  [B] fixed", "    b1=Date ro fixed",
        "    [H] fixed", "      h1=Rating", "      h2=String",
    };
    EXPECT_EQ(want, lines);
    const propItem_S* icon = page.Item(3);
    // env.icons lists b.png, h.png and x.png. The choices put H's own h.png first and the rest
    // follow in list order, so index 1 is b.png.
    ASSERT_EQ(3u, icon->value->Choices().size()) << "own icon first, then the others";
    EXPECT_EQ(u"b.png", icon->value->Choices()[1].label);
    EXPECT_EQ(&tree, env.pane.GetCmdTarget());
}

TEST_F(TypeTree, FieldCommandsActOnlyOnOwnFields) {
    kwnTypeRec_S* b = kwnNewType(db(), root, u"B", u"b.png");
    kwnAddTypeField(db(), u"r1", root, poiFieldString);
    kwnAddTypeField(db(), u"b1", b, poiFieldString);
    kwnAddTypeField(db(), u"b2", b, poiFieldString);
    kwnAddTypeField(db(), u"b3", b, poiFieldString);
    tree.Init(u"B");
    // It returns the 1-based row of the first page item with that name, or 0 when there is none.
    auto item = [&](const char16_t* name) {
        for (int i = 1; i <= env.pane.Shown().Count(); ++i) {
            if (env.pane.Shown().Item(i)->name == name) return i;
        }
        return 0;
    };
    struct cmd { const char16_t* focus; int id; bool enabled; };
    // Remove is off for the inherited r1, the Name item and the category B. Up is off for the
    // first own field b1 and Down for the last one, b3. Add stays on even when the focus is on an
    // inherited field.
    const cmd cmds[] = {
        {u"r1", propCmdRemoveTypeField, false}, {u"Name", propCmdRemoveTypeField, false},
        {u"b1", propCmdMoveFieldUp, false},     {u"b1", propCmdRemoveTypeField, true},
        {u"b3", propCmdMoveFieldDown, false},   {u"b2", propCmdMoveFieldUp, true},
        {u"B", propCmdRemoveTypeField, false},  {u"r1", propCmdAddTypeField, true},
    };
    for (const cmd& c : cmds) EXPECT_EQ(c.enabled, env.pane.IsCommandEnabled(c.id, item(c.focus))) << u8(c.focus) << " " << c.id;

    // It joins the names of B's fields in stored order.
    auto order = [&] {
        kwnObjList_S l;
        kwnGetTypeFields(b, &l);
        std::string s;
        for (kwnFieldDefRec_S* f : kwnListRecs<kwnFieldDefRec_S>(l)) s += u8(f->fName);
        return s;
    };
    // b3 moves up twice to reach first place, then down once, and is then removed.
    env.pane.DoCommand(propCmdMoveFieldUp, item(u"b3"));
    EXPECT_EQ("b1b3b2", order());
    env.pane.DoCommand(propCmdMoveFieldUp, item(u"b3"));
    EXPECT_EQ("b3b1b2", order());
    env.pane.DoCommand(propCmdMoveFieldDown, item(u"b3"));
    EXPECT_EQ("b1b3b2", order());
    env.pane.DoCommand(propCmdRemoveTypeField, item(u"b3"));
    EXPECT_EQ("b1b2", order());
    // These env values answer the new-field prompt, and the new field is added after the existing
    // ones.
    env.newField = u"Stars";
    env.newFieldCode = poiFieldRating;
    env.pane.DoCommand(propCmdAddTypeField, item(u"b1"));
    EXPECT_EQ("b1b2Stars", order());
    EXPECT_TRUE(env.doc.modified);
    EXPECT_NE(0, item(u"Stars")) << "the page is shown again";
}

TEST_F(TypeTree, ChangingAFieldTypeKeepsTheStoredValues) {
    kwnFieldDefRec_S* f = kwnAddTypeField(db(), u"Size", root, poiFieldNumber);
    kwnValueRec_S* v = kwnNewValue(db(), Poi(u"Quay", root), f, u"12");
    tree.Init(u"Place");
    int row = 0;
    for (int i = 1; i <= env.pane.Shown().Count(); ++i) {
        if (env.pane.Shown().Item(i)->name == u"Size") row = i;
    }
    // The third value is a choice index, and index 3 selects Rating. The field's code changes but
    // its stored text stays as it was.
    env.pane.Commit(row, {u"", false, 3}, env);  // the fourth type: Rating
    EXPECT_EQ(poiFieldRating, f->fObjType);
    EXPECT_EQ(u"12", std::u16string(v->fValue));
    EXPECT_TRUE(env.doc.modified);
}

// When the tree is destroyed it empties the pane and stops being its command target.
TEST_F(TypeTree, AGoneTreeLeavesNoPageBehind) {
    {
        typeTreeModel_C dialogTree(env);
        dialogTree.Init(u"Place");
        EXPECT_EQ(&dialogTree, env.pane.GetCmdTarget());
        EXPECT_GT(env.pane.Shown().Count(), 0);
    }
    EXPECT_EQ(0, env.pane.Shown().Count());
    EXPECT_EQ(nullptr, env.pane.GetCmdTarget());

    // Emptied while its project closes: no type, no page, no command.
    tree.Init(u"Place");
    ASSERT_EQ(&tree, env.pane.GetCmdTarget());
    int rebuilt = 0;
    // Counts only the whole-tree notices, those with node -1. Empty must send exactly one of them.
    tree.onChanged = [&](int node) { rebuilt += node == -1; };
    tree.Empty();
    EXPECT_EQ(1, rebuilt) << "the window follows";
    EXPECT_EQ(0, tree.NodeCount());
    EXPECT_EQ(nullptr, tree.GetSelectedType());
    EXPECT_FALSE(tree.CanRemoveType());
    EXPECT_EQ(0, env.pane.Shown().Count());
    EXPECT_EQ(nullptr, env.pane.GetCmdTarget());
}

}  // namespace
