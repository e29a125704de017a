#include "app/handheld/ui/HhPoiEditModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/logic/poipage/POINoteField.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnSQLite.h"
#include "base/vusys/vuFileFault.h"
#include "tests/app/handheld/ui/hhPoiTestProject.h"

namespace {

using hhuitest::poiProjectTest;

std::string u8(std::u16string_view s) { return vuUtf16ToUtf8(s); }

// The tree as "name<parent" lines in insertion order.
std::vector<std::string> treeOf(const HhTypeTreeModel_C& tree) {
    std::vector<std::string> out;
    for (const auto& item : tree.Items()) {
        out.push_back(u8(item.type->fName) + "<" +
                      (item.parent < 0 ? "" : u8(tree.Items()[static_cast<size_t>(item.parent)].type->fName)));
    }
    return out;
}

class HhPoiEditTest : public poiProjectTest {
protected:
    void SetUp() override {
        poiProjectTest::SetUp();
        HhTypeTreeModel_C::ForgetLastChosen();
    }
};

// Two levels at once, deeper ones one parent per step; the first root type is the fallback
// selection, the type chosen last wins in the next tree, a preselected type wins over both.
TEST_F(HhPoiEditTest, TypeTreeFillsInSteps) {
    kwnTypeRec_S* bar = kwnNewType(db, cafe, u"Bar", u"pin");
    kwnTypeRec_S* pub = kwnNewType(db, bar, u"Pub", u"pin");
    kwnNewType(db, cafe, u"Bakery", u"pin");
    kwnTypeRec_S* shop = kwnNewType(db, nullptr, u"Shop", u"pin");
    HhTypeTreeModel_C tree(db);
    tree.Fill(nullptr);
    EXPECT_EQ((std::vector<std::string>{"Place<", "Shop<", "Cafe<Place"}), treeOf(tree));
    EXPECT_TRUE(tree.FillStep()) << "Cafe's children";
    EXPECT_EQ((std::vector<std::string>{"Place<", "Shop<", "Cafe<Place", "Bar<Cafe", "Bakery<Cafe"}), treeOf(tree));
    EXPECT_TRUE(tree.FillStep()) << "Bar's child";
    EXPECT_FALSE(tree.FillStep()) << "Pub and Bakery have none";
    EXPECT_FALSE(tree.IsFilling());
    ASSERT_EQ(6u, tree.Items().size());
    EXPECT_EQ(place, tree.Items()[static_cast<size_t>(tree.ItemToSelect())].type) << "the first root type";

    EXPECT_EQ(pub, tree.ChooseType(5));
    HhTypeTreeModel_C again(db);
    again.Fill(nullptr);
    while (again.FillStep()) {}
    EXPECT_EQ(pub, again.Items()[static_cast<size_t>(again.ItemToSelect())].type) << "the type chosen last";

    HhTypeTreeModel_C edit(db);
    edit.Fill(shop);
    while (edit.FillStep()) {}
    EXPECT_EQ(shop, edit.Items()[static_cast<size_t>(edit.ItemToSelect())].type) << "the preselected type";

    // A parent chain that loops adds nothing twice and ends.
    place->fParentID = pub->id;
    ASSERT_TRUE(kwnSaveObj(place));
    HhTypeTreeModel_C loop(db);
    loop.Fill(nullptr);
    int steps = 0;
    while (loop.FillStep() && steps < 100) ++steps;
    EXPECT_LT(steps, 100);
    EXPECT_EQ((std::vector<std::string>{"Shop<"}), treeOf(loop)) << "the looping branch has no root";
}

// New POIs: "Point%d" counts every dialog of the run, cancelled ones too; an empty name is one
// blank; no type keeps the dialog open with its message.
TEST_F(HhPoiEditTest, AddPoiNamesAndChecks) {
    kwnMapRec_S* map = kwnGetPoiMap(pier);
    HhAddPoiModel_C::NameCounter() = 1;
    HhAddPoiModel_C first(db, map, {10, 20}, {5.5, 52.25});
    EXPECT_EQ(u"Point1", first.InitialName());
    HhAddPoiModel_C second(db, map, {10, 20}, {});  // cancelled
    HhAddPoiModel_C third(db, map, {30, 40}, {5.5, 52.25});
    EXPECT_EQ(u"Point3", third.InitialName());

    EXPECT_FALSE(third.Apply(u"", nullptr, &prompts));
    EXPECT_EQ(std::vector<std::string>{"Please select type."}, prompts.shown);
    EXPECT_EQ(nullptr, third.Poi());
    ASSERT_TRUE(third.Apply(u"", cafe, &prompts));
    kwnPoiRec_S* made = third.Poi();
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(u" ", std::u16string(made->fName));
    EXPECT_EQ(cafe->id, made->fTypeID);
    EXPECT_EQ(map->id, made->fMapID);
    EXPECT_EQ(30, made->fLongitude);
    EXPECT_DOUBLE_EQ(52.25, made->fRealLati);
}

// Renaming keeps the type (rule 1): the tree preselects the POI's own type even when another
// type was chosen last in this run; another type chosen retypes and keeps shared values.
TEST_F(HhPoiEditTest, RenameNeverChangesTheType) {
    ASSERT_NE(nullptr, kwnNewValue(db, cup, phone, u"555"));
    ASSERT_NE(nullptr, kwnNewValue(db, cup, owner, u"Ann"));
    HhTypeTreeModel_C earlier(db);
    earlier.Fill(nullptr);
    earlier.ChooseType(0);  // "Place" chosen in some other dialog

    HhAddPoiModel_C edit(cup);
    EXPECT_EQ(u"Blue Cup", edit.InitialName());
    HhTypeTreeModel_C tree(db);
    tree.Fill(edit.Preselect());
    while (tree.FillStep()) {}
    kwnTypeRec_S* chosen = tree.ChooseType(tree.ItemToSelect());
    ASSERT_TRUE(edit.Apply(u"Green Cup", chosen, &prompts));
    EXPECT_EQ(u"Green Cup", std::u16string(cup->fName));
    EXPECT_EQ(cafe->id, cup->fTypeID) << "the name changed, the type did not";
    EXPECT_EQ(u"Ann", ValueOf(cup, owner));

    HhAddPoiModel_C retype(cup);
    ASSERT_TRUE(retype.Apply(u"Green Cup", place, &prompts));
    EXPECT_EQ(place->id, cup->fTypeID);
    EXPECT_EQ(u"555", ValueOf(cup, phone)) << "a field both types carry keeps its value";

    // A failed write changes nothing and says why.
    HhAddPoiModel_C failing(cup);
    {
        vuScopedFileFault_C fail([](vuFileOp_E, std::u16string_view) { return true; });
        EXPECT_FALSE(failing.Apply(u"Red Cup", cafe, &prompts));
    }
    EXPECT_EQ(u"Green Cup", std::u16string(cup->fName));
    EXPECT_EQ(place->id, cup->fTypeID);
    EXPECT_EQ(1u, prompts.errors.size());
}

// The name's write lands, the retyping's fails, and so does every write after it: the name and
// the type both stay as they were, and the store's text is shown.
// (The name used to be put back by a second write, which could fail as well.)
TEST_F(HhPoiEditTest, ARenameWithARetypingThatFailsIsRefusedWhole) {
    HhAddPoiModel_C edit(cup);
    {
        int updates = 0;
        kwnScopedStatementFault_C fail([&](std::u16string_view sql) { return sql.rfind(u"UPDATE", 0) == 0 && ++updates > 1; });
        EXPECT_FALSE(edit.Apply(u"Red Cup", place, &prompts));
        EXPECT_GT(updates, 1) << "the retyping was tried";
    }
    EXPECT_EQ(u"Blue Cup", std::u16string(cup->fName));
    EXPECT_EQ(cafe->id, cup->fTypeID);
    ASSERT_EQ(1u, prompts.errors.size());
    EXPECT_NE(std::u16string::npos, prompts.errors[0].find(u"Cannot write")) << u8(prompts.errors[0]);
}

// The field editor by field type: which editor, what it shows, what OK stores.
TEST_F(HhPoiEditTest, FieldValuesByFieldType) {
    kwnValueRec_S* stored = kwnNewValue(db, pier, about, u"Line one\r\nLine two");
    ASSERT_NE(nullptr, stored);
    struct row {
        kwnFieldDefRec_S* field;
        const char16_t* before;  // the stored text; null: no value
        hhFieldEditor_E editor;
        const char16_t* shows;   // InitialText, or the rating as a digit
        int choose;              // a rating picked (0: none)
        const char16_t* typed;   // the edit's text on OK
        const char16_t* after;   // the stored text after OK
        bool changed;
        const char* why;
    };
    const row rows[] = {
        {phone, nullptr, hhEditSingleLine, u"", 0, u"+31 20 555", u"+31 20 555", true, "a new value"},
        {phone, u"555", hhEditSingleLine, u"555", 0, u"555", u"555", false, "unchanged: nothing written"},
        {phone, u"555", hhEditSingleLine, u"555", 0, u"", u"", true, "emptied: an empty value stays"},
        {phone, nullptr, hhEditSingleLine, u"", 0, u"", u"(none)", false, "nothing typed: no value made"},
        {about, u"Line one\r\nLine two", hhEditMultiLine, u"Line one\nLine two", 0, u"One\nTwo", u"One\r\nTwo", true,
         "text lines stored with CR LF"},
        {stars, nullptr, hhEditRating, u"-1", 4, u"", u"4", true, "a rating picked"},
        {stars, u"2", hhEditRating, u"2", 0, u"", u"2", false, "a rating kept"},
        {stars, u"Good", hhEditRating, u"3", 0, u"", u"Good", false, "a word kept unless a rating is picked"},
        {stars, u"Good", hhEditRating, u"3", 3, u"", u"3", true, "a word replaced by a picked rating"},
        {stars, u"0", hhEditRating, u"-1", 0, u"", u"0", false, "no level, nothing picked"},
        {price, u"Cheap ", hhEditRating, u"2", 0, u"", u"Cheap ", false, "a price word"},
        {price, nullptr, hhEditRating, u"-1", 3, u"", u"3", true, "Moderate stores 3"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        kwnDeletePoiValues(pier, nullptr);
        if (r.before) { ASSERT_NE(nullptr, kwnNewValue(db, pier, r.field, r.before)); }
        HhFieldEditModel_C edit(pier, r.field);
        EXPECT_EQ(r.editor, edit.Editor());
        EXPECT_EQ(u8(r.field->fName) + ":", u8(edit.Title()));
        if (r.editor == hhEditRating) {
            EXPECT_EQ(u8(r.shows), std::to_string(edit.Rating()));
        } else {
            EXPECT_EQ(u8(r.shows), u8(edit.InitialText()));
        }
        if (r.choose) edit.ChooseRating(r.choose);
        EXPECT_TRUE(edit.Apply(r.typed, &prompts));
        EXPECT_EQ(u8(r.after), u8(ValueOf(pier, r.field)));
        EXPECT_EQ(r.changed, edit.IsChanged());
    }
    EXPECT_EQ((std::array<std::u16string, 5>{u"Very Expensive", u"Expensive", u"Moderate", u"Cheap", u"Very Cheap"}),
              HhFieldEditModel_C(pier, price).RatingLabels());
    EXPECT_EQ(u"Excellent", HhFieldEditModel_C(pier, stars).RatingLabels()[0]);

    // A failed write keeps the old text and the dialog open.
    kwnDeletePoiValues(pier, nullptr);
    ASSERT_NE(nullptr, kwnNewValue(db, pier, phone, u"555"));
    HhFieldEditModel_C failing(pier, phone);
    {
        vuScopedFileFault_C fail([](vuFileOp_E, std::u16string_view) { return true; });
        EXPECT_FALSE(failing.Apply(u"777", &prompts));
    }
    EXPECT_EQ(u"555", ValueOf(pier, phone));
    EXPECT_FALSE(failing.IsChanged());
    EXPECT_EQ(1u, prompts.errors.size());
}

// The first note makes the "_Note" field on the first root type, the next one reuses it, an
// unchanged note writes nothing.
TEST_F(HhPoiEditTest, NotesShareOneNoteField) {
    EXPECT_EQ(nullptr, POIFindNoteField(db));
    HhNoteModel_C first(pier);
    EXPECT_EQ(u"Note for \"Pier\"", first.Title());
    EXPECT_EQ(u"", first.InitialText());
    EXPECT_TRUE(first.WhyNoNote().empty());
    ASSERT_TRUE(first.Apply(u"Fresh\nfish", &prompts));
    kwnFieldDefRec_S* note = POIFindNoteField(db);
    ASSERT_NE(nullptr, note);
    EXPECT_EQ(place->id, note->fParentID);
    EXPECT_EQ(u"Fresh\r\nfish", ValueOf(pier, note));

    ASSERT_TRUE(HhNoteModel_C(cup).Apply(u"Coffee", &prompts));
    EXPECT_EQ(note, POIFindNoteField(db)) << "one note field per project";
    EXPECT_EQ(u"Coffee", ValueOf(cup, note));

    HhNoteModel_C again(pier);
    EXPECT_EQ(u"Fresh\nfish", again.InitialText());
    kwnValueRec_S* value = kwnGetPoiFieldValue(pier, note);
    const char16_t* before = value->fValue;
    {
        // Any write would fail: an unchanged note writes nothing, so nothing fails.
        vuScopedFileFault_C fail([](vuFileOp_E, std::u16string_view) { return true; });
        EXPECT_TRUE(again.Apply(u"Fresh\nfish", &prompts));
    }
    EXPECT_EQ(before, value->fValue);
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(u"Note:", HhNoteModel_C(nullptr).Title());
}

// A project without any type says why it takes no note, and writes nothing.
TEST_F(HhPoiEditTest, NoRootTypeSaysWhyNoNote) {
    ASSERT_TRUE(kwnDeleteType(place));
    ASSERT_EQ(nullptr, POIFirstRootType(db));
    HhNoteModel_C note(pier);
    EXPECT_EQ(std::u16string(hhNoNoteTypeText), note.WhyNoNote());
    EXPECT_FALSE(note.Apply(u"Lost?", &prompts));
    EXPECT_EQ(std::vector<std::string>{u8(hhNoNoteTypeText)}, prompts.shown);
    EXPECT_EQ(nullptr, POIFindNoteField(db));
}

}  // namespace
