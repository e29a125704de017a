#include "app/desktop/dialogs/poi/PoiDialogModels.h"

#include <gtest/gtest.h>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/desktop/panes/properties/FieldValues.h"
#include "base/projectdb/kwnSQLite.h"
#include "tests/app/desktop/panes/propTestProject.h"

namespace {

using namespace ptest;

class PoiDialogs : public propProject {};

TEST_F(PoiDialogs, AddPoiNumbersEveryOpeningAndFollowsTheTypeUntilTheNameIsTyped) {
    kwnNewType(db(), root, u"Cafe", u"c.png");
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
    EXPECT_TRUE(attachImageApply(v, &mgr, t.w("src/quay.png"), u"At dusk", env));
    EXPECT_EQ(u"quay.png", std::u16string(v->fValue));
    attachImageFields_S f = attachImageInit(v, &mgr);
    EXPECT_EQ(std::u16string(mgr.GetAttachFilePath(u"quay.png").Str()), f.path);
    EXPECT_EQ(u"At dusk", f.caption);

    // OK without touching the path stores only the caption, an empty one too.
    EXPECT_TRUE(attachImageApply(v, &mgr, f.path, u"", env));
    EXPECT_EQ(u"quay.png", std::u16string(v->fValue));
    EXPECT_EQ(u"", std::u16string(kwnGetObjAnnotation(v)));
    EXPECT_NE(nullptr, kwnFindAnnotationProp(db(), v));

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
    ASSERT_TRUE(attachImageApply(v, &mgr, u"", u"At dusk", env));
    const size_t shown = env.prompts.errors.size();
    for (const char16_t* caption : {u"At dawn", u""}) {
        kwnScopedStatementFault_C fail([](std::u16string_view sql) { return sql.rfind(u"UPDATE", 0) == 0; });
        EXPECT_FALSE(attachImageApply(v, &mgr, u"", caption, env));
    }
    EXPECT_EQ(u"At dusk", std::u16string(kwnGetObjAnnotation(v)));
    ASSERT_EQ(shown + 2, env.prompts.errors.size());
    EXPECT_NE(std::u16string::npos, env.prompts.errors.back().find(u"Cannot write"));
}

TEST_F(PoiDialogs, ImageCellOpensTheDialogAndShowsThePoiAgain) {
    kwnPoiRec_S* poi = Poi(u"Quay", root);
    kwnValueRec_S* v = Value(poi, root, u"Photo", poiFieldImage, u"");
    t.write("src/quay.png", "png");
    env.attach = [&](kwnValueRec_S* value) { return attachImageApply(value, &mgr, t.w("src/quay.png"), u"c", env); };
    auto row = CreateFieldValue(v, poi, poiFieldImage, &mgr);
    EXPECT_EQ(afterRefill, row->OnButton(env));
    EXPECT_EQ(1, env.paneRefills);
    EXPECT_TRUE(env.doc.modified);
    EXPECT_EQ(1, env.tipRefreshes);
}

TEST(AddTypeField, NeedsARealName) {
    EXPECT_EQ(u"You must give a name.", addTypeFieldCheck(u""));
    EXPECT_EQ(u"You must give a name.", addTypeFieldCheck(u"<Enter Name>"));
    EXPECT_EQ(u"", addTypeFieldCheck(u"<Enter Name> "));
    EXPECT_EQ(u"", addTypeFieldCheck(u"Stars"));
}

TEST(SimpleTextEditor, OkWithoutTypingReturnsTheTextGivenIn) {
    EXPECT_EQ(u"a\r\nb", simpleTextResult(u"a\r\nb", u"a\nb", false));
    EXPECT_EQ(u"a\nc", simpleTextResult(u"a\r\nb", u"a\nc", true));
}

}  // namespace
