/*
 * Checks the models behind the POI dialogs on a propProject fixture with a project database and a
 * root type. addPoiModel_C proposes a name from a shared counter and the type chosen in a
 * typeTreeModel_C. attachImageApply and attachImageInit store and read back an image field's file
 * name and caption. addTypeFieldCheck returns a refusal text, empty when a field name is accepted,
 * while simpleTextResult and simpleTextUndo_C cover the plain text editor.
 */
#include "app/desktop/dialogs/poi/PoiDialogModels.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/desktop/panes/properties/FieldValues.h"
#include "base/projectdb/kwnSQLite.h"
#include "tests/app/desktop/panes/propTestProject.h"

namespace {

using namespace ptest;

class PoiDialogs : public propProject {};

TEST_F(PoiDialogs, AddPoiNumbersEveryOpeningAndFollowsTheTypeUntilTheNameIsTyped) {
    kwnNewType(db(), root, u"Cafe", u"c.png");
    // Counter() is shared by every addPoiModel_C, so it is set to 1 for known numbers; each
    // constructed model takes the next one: 1, 2, then 3 at the end.
    addPoiModel_C::Counter() = 1;
    typeTreeModel_C tree(env);
    tree.Init(u"Place");
    {
        addPoiModel_C first(tree);  // cancelled: its number is used up all the same
        EXPECT_EQ(u"Place_1", first.GetProposal());
    }
    addPoiModel_C second(tree);
    EXPECT_EQ(u"Place_2", second.GetProposal());
    tree.Select(1);  // Cafe
    // The box still holds the proposal, so the name follows the new type and keeps the number 2.
    std::u16string box = second.OnTypeSelected(u"Place_2");
    EXPECT_EQ(u"Cafe_2", box);
    box = u"Harbour cafe";
    tree.Select(0);
    EXPECT_EQ(u"Harbour cafe", second.OnTypeSelected(box)) << "a typed name stays";
    EXPECT_EQ(u"Place_3", addPoiModel_C(tree).GetProposal());
}

TEST_F(PoiDialogs, AttachImageStoresThePictureAndTheCaption) {
    kwnPoiRec_S* poi = Poi(u"Quay", root);
    kwnValueRec_S* v = Value(poi, root, u"Photo", poiFieldImage, u"");
    EXPECT_EQ(u"", attachImageInit(v, &mgr).path);
    t.write("src/quay.png", "png");
    // Only the file name is kept in the value; Init then gives the file's path in the project's
    // attach folder, not the source path.
    EXPECT_TRUE(attachImageApply(v, &mgr, t.w("src/quay.png"), u"At dusk", env));
    EXPECT_EQ(u"quay.png", std::u16string(v->fValue));
    attachImageFields_S f = attachImageInit(v, &mgr);
    EXPECT_EQ(std::u16string(mgr.GetAttachFilePath(u"quay.png").Str()), f.path);
    EXPECT_EQ(u"At dusk", f.caption);

    // OK without touching the path stores only the caption, an empty one too.
    EXPECT_TRUE(attachImageApply(v, &mgr, f.path, u"", env));
    EXPECT_EQ(u"quay.png", std::u16string(v->fValue));
    EXPECT_EQ(u"", std::u16string(kwnGetObjAnnotation(v)));
    // An empty caption still leaves an annotation record.
    EXPECT_NE(nullptr, kwnFindAnnotationProp(db(), v));

    // A caption of several lines is stored with CR LF line ends, as text values are, and shown
    // with plain ones.
    EXPECT_TRUE(attachImageApply(v, &mgr, f.path, u"At dusk\nfrom the pier", env));
    EXPECT_EQ(u"At dusk\r\nfrom the pier", std::u16string(kwnGetObjAnnotation(v)));
    EXPECT_EQ(u"At dusk\nfrom the pier", attachImageInit(v, &mgr).caption);

    // A path that names no file: no picture, the caption anyway, the user told.
    EXPECT_FALSE(attachImageApply(v, &mgr, t.w("src/none.png"), u"Lost", env));
    EXPECT_EQ(u"", std::u16string(v->fValue));
    EXPECT_EQ(u"Lost", std::u16string(kwnGetObjAnnotation(v)));
    EXPECT_EQ(1u, env.prompts.errors.size());
}

// A caption the project database refuses: OK fails, the caption stays as it was, and the
// store's text is shown.
TEST_F(PoiDialogs, ACaptionThatCannotBeStoredIsRefusedAndShown) {
    kwnPoiRec_S* poi = Poi(u"Quay", root);
    kwnValueRec_S* v = Value(poi, root, u"Photo", poiFieldImage, u"");
    // Sets the caption "At dusk" before any fault is made.
    ASSERT_TRUE(attachImageApply(v, &mgr, u"", u"At dusk", env));
    const size_t shown = env.prompts.errors.size();
    for (const char16_t* caption : {u"At dawn", u""}) {
        // While fail lives, each SQL statement starting with UPDATE fails; one is made per
        // caption, so the empty caption is refused too.
        kwnScopedStatementFault_C fail([](std::u16string_view sql) { return sql.rfind(u"UPDATE", 0) == 0; });
        EXPECT_FALSE(attachImageApply(v, &mgr, u"", caption, env));
    }
    EXPECT_EQ(u"At dusk", std::u16string(kwnGetObjAnnotation(v)));
    // One error is shown for each refused caption.
    ASSERT_EQ(shown + 2, env.prompts.errors.size());
    EXPECT_NE(std::u16string::npos, env.prompts.errors.back().find(u"Cannot write"));
}

TEST_F(PoiDialogs, ImageCellOpensTheDialogAndShowsThePoiAgain) {
    kwnPoiRec_S* poi = Poi(u"Quay", root);
    kwnValueRec_S* v = Value(poi, root, u"Photo", poiFieldImage, u"");
    t.write("src/quay.png", "png");
    // env.attach takes the dialog's place, attaching the picture with caption "c" when the row's
    // button is pressed.
    env.attach = [&](kwnValueRec_S* value) { return attachImageApply(value, &mgr, t.w("src/quay.png"), u"c", env); };
    auto row = CreateFieldValue(v, poi, poiFieldImage, &mgr);
    EXPECT_EQ(afterRefill, row->OnButton(env));
    EXPECT_EQ(1, env.paneRefills);
    EXPECT_TRUE(env.doc.modified);
    EXPECT_EQ(1, env.doc.updates) << "one notice of the change, which the tip follows";
}

TEST(AddTypeField, NeedsARealName) {
    EXPECT_EQ(u"You must give a name.", addTypeFieldCheck(u""));
    EXPECT_EQ(u"You must give a name.", addTypeFieldCheck(u"<Enter Name>"));
    // The placeholder is matched exactly, without trimming, so a trailing space makes it a name.
    EXPECT_EQ(u"", addTypeFieldCheck(u"<Enter Name> "));
    EXPECT_EQ(u"", addTypeFieldCheck(u"Stars"));
}

TEST_F(PoiDialogs, AddTypeFieldRefusesANameTheTypeChainHas) {
    kwnTypeRec_S* food = kwnNewType(db(), root, u"Food", u"f.png");
    kwnTypeRec_S* cafe = kwnNewType(db(), food, u"Cafe", u"c.png");
    kwnTypeRec_S* shop = kwnNewType(db(), root, u"Shop", u"s.png");
    kwnAddTypeField(db(), u"Phone", food, poiFieldTelephone);
    kwnAddTypeField(db(), u"Menu", cafe, poiFieldText);
    // Each case names a type and a field name, and a refused name must appear in the message. The
    // chain is the type and its parents: Cafe sees Food's Phone, but Food does not see Cafe's
    // Menu.
    struct {
        kwnTypeRec_S* type;
        const char16_t* name;
        bool refused;
        const char* why;
    } const cases[] = {
        {cafe, u"Phone", true, "the parent's field"},
        {cafe, u"Menu", true, "the type's own field"},
        {food, u"Phone", true, "the type's own field, one level up"},
        {food, u"Menu", false, "a sub-type's field is not in the chain"},
        {shop, u"Phone", false, "a sibling branch"},
        {cafe, u"phone", false, "names differ by case"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::u16string why = addTypeFieldCheck(c.name, c.type);
        EXPECT_EQ(c.refused, !why.empty());
        if (c.refused) {
            EXPECT_NE(std::u16string::npos, why.find(c.name));
        }
    }
}

TEST(SimpleTextEditor, OkWithoutTypingReturnsTheTextGivenIn) {
    // When nothing was typed, the text given in comes back with its CR LF line ends; once typed,
    // the box's text is returned as it is.
    EXPECT_EQ(u"a\r\nb", simpleTextResult(u"a\r\nb", u"a\nb", false));
    EXPECT_EQ(u"a\nc", simpleTextResult(u"a\r\nb", u"a\nc", true));
}

// Each row: the texts the box held after each change, then one Undo.
TEST(SimpleTextEditor, UndoTakesBackTheLastEdit) {
    struct row {
        std::vector<std::u16string> edits;
        std::u16string afterUndo;
        const char* why;
    } const rows[] = {
        {{u"Soupx", u"Soupxy", u"Soupxyz"}, u"Soup", "a run of typing is one edit"},
        {{u"Soup!", u"Sou!"}, u"Soup!", "a deletion after typing is an edit of its own"},
        {{u"XSoup", u"XSoupY"}, u"XSoup", "typing elsewhere starts a new edit"},
        {{u""}, u"Soup", "everything cut"},
        {{u"Soup\nTea"}, u"Soup", "a pasted line"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        // Each row starts from "Soup" with nothing to undo.
        simpleTextUndo_C undo(u"Soup");
        EXPECT_FALSE(undo.CanUndo());
        for (const std::u16string& e : r.edits) undo.OnEdited(e);
        ASSERT_TRUE(undo.CanUndo());
        EXPECT_EQ(r.afterUndo, undo.Undo());
        // A second Undo swaps back, so Undo toggles between the last two states.
        EXPECT_EQ(r.edits.back(), undo.Undo()) << "Undo again puts the edit back";
    }
}

}  // namespace
