/*
 * Tests the Properties-pane rows that CreateFieldValue builds for each POI field code: what a row
 * shows for a stored value, whether Check refuses the input, and what Apply stores and announces.
 * Each table case creates its own field and value on one POI, builds the row and clears the
 * document's modified flag. It then runs Check and, only when nothing was refused, Apply, and
 * compares the stored text, the flag and the update count. The other tests cover name and help,
 * the rating choice list, file attachments copied into the project and the text editor button, all
 * through propProject's scripted environment.
 */
#include "app/desktop/panes/properties/FieldValues.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "tests/app/desktop/panes/propTestProject.h"

namespace {

using namespace ptest;

// Selects which part of propInput_S a case fills: the text, the checkbox or the choice index.
enum action_E { typeText, setBox, pick };

struct fieldCase {
    int code;
    const char16_t* stored;   // the value row's text before
    const char16_t* shown;    // what the cell shows
    action_E action;
    const char16_t* text;     // typeText: what the user typed
    bool box;                 // setBox
    int choice;               // pick
    const char16_t* after;    // the row's text after
    bool modified;            // document marked modified
    bool refused;             // the input was refused before anything was stored
    const char* why;
};

class FieldValueTable : public propProject {};

TEST_F(FieldValueTable, ShowsChecksAndCommitsEveryFieldType) {
    // A checkbox reads "yes" and "1" as checked and stores 1 or 0. Ratings map choice i to the
    // digit 5 − i: Good at index 2 stores 3, and None at index 5 stores 0. Text rows show CR LF as
    // LF and store CR LF only when the text changed. Dates and times are read in several forms but
    // written in one fixed form, and an impossible day or hour is refused before anything is
    // stored.
    const fieldCase cases[] = {
        {poiFieldString, u"Quay", u"Quay", typeText, u"Quay", false, 0, u"Quay", false, false, "same text: nothing stored"},
        {poiFieldString, u"Quay", u"Quay", typeText, u"Pier", false, 0, u"Pier", true, false, "changed text stored"},
        {poiFieldNumber, u"12", u"12", typeText, u"twelve", false, 0, u"twelve", true, false, "numbers are not checked"},
        {poiFieldAddress, u"", u"", typeText, u"1 Quay St", false, 0, u"1 Quay St", true, false, "address as typed"},
        {poiFieldTelephone, u"555", u"555", typeText, u"+1 555", false, 0, u"+1 555", true, false, "telephone as typed"},
        {poiFieldCurrency, u"$3", u"$3", typeText, u"", false, 0, u"", true, false, "emptied"},
        {poiFieldURL, u"http://a", u"http://a", typeText, u"http://b", false, 0, u"http://b", true, false, "URL"},
        {poiFieldCheckbox, u"yes", u"Yes", setBox, nullptr, false, 0, u"0", true, false, "\"yes\" reads checked; unchecked stores 0"},
        {poiFieldCheckbox, u"0", u"No", setBox, nullptr, true, 0, u"1", true, false, "checked stores 1"},
        {poiFieldCheckbox, u"1", u"Yes", setBox, nullptr, true, 0, u"1", false, false, "still checked: nothing stored"},
        {poiFieldRating, u"Good", u"Good", pick, nullptr, false, 3, u"2", true, false, "a word is read; the digit is stored"},
        {poiFieldRating, u"3", u"Good", pick, nullptr, false, 2, u"3", false, false, "same level: nothing stored"},
        {poiFieldRating, u"7", u"None", pick, nullptr, false, 5, u"0", true, false, "no level shows None; None stores 0"},
        {poiFieldPriceRating, u"Cheap ", u"Cheap ", pick, nullptr, false, 0, u"5", true, false, "the word keeps its blank"},
        {poiFieldPriceRating, u"Cheap", u"None", pick, nullptr, false, 4, u"1", true, false, "without the blank it is no word"},
        {poiFieldText, u"a\r\nb", u"a\nb", typeText, u"a\nb", false, 0, u"a\r\nb", false, false, "CR LF shown plain, unchanged"},
        {poiFieldText, u"a\r\nb", u"a\nb", typeText, u"a\nb\nc", false, 0, u"a\r\nb\r\nc", true, false, "stored with CR LF"},
        {poiFieldText, u"a\nb", u"a\nb", typeText, u"a\nb", false, 0, u"a\nb", false, false, "plain line ends kept untouched"},
        {poiFieldDate, u"7/4/2026", u"7/4/2026", typeText, u"2026-12-24", false, 0, u"12/24/2026", true, false, "ISO read, fixed form written"},
        {poiFieldDate, u"2026-07-04", u"7/4/2026", typeText, u"7/4/2026", false, 0, u"2026-07-04", false, false, "shown in the fixed form, not rewritten"},
        {poiFieldDate, u"next Tuesday", u"next Tuesday", typeText, u"next Tuesday", false, 0, u"next Tuesday", false, false, "no date: shown and kept as it stands"},
        {poiFieldDate, u"next Tuesday", u"next Tuesday", typeText, u"2/30/2026", false, 0, u"next Tuesday", false, true, "no such day: refused"},
        {poiFieldDate, u"7/4/2026", u"7/4/2026", typeText, u"", false, 0, u"", true, false, "a date may be emptied"},
        {poiFieldTime, u"14:05", u"2:05:00 PM", typeText, u"2:05:00 PM", false, 0, u"14:05", false, false, "same time: not rewritten"},
        {poiFieldTime, u"", u"", typeText, u"9:30", false, 0, u"9:30:00 AM", true, false, "24-hour read, fixed form written"},
        {poiFieldTime, u"", u"", typeText, u"25:00", false, 0, u"", false, true, "no such hour: refused"},
    };
    kwnPoiRec_S* poi = Poi(u"Quay", root);
    ASSERT_TRUE(poi);
    int n = 0;
    for (const fieldCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets its own field, named f1, f2 and so on, so no two cases share a value
        // record.
        kwnValueRec_S* value = Value(poi, root, vuFormat(u"f%d", ++n).c_str(), c.code, c.stored);
        ASSERT_TRUE(value);
        std::unique_ptr<propValue_V> row = CreateFieldValue(value, poi, c.code, &mgr);
        ASSERT_TRUE(row);
        EXPECT_EQ(std::u16string(c.shown), row->Text());
        // Cleared before each case so the expectation reads only this case's commit.
        env.doc.modified = false;
        propInput_S in;
        if (c.text) in.text = c.text;
        in.checked = c.box;
        in.choice = c.choice;
        // Check returns refusal text; a non-empty string means refused, and Apply is then skipped.
        const bool refused = !row->Check(in).empty();
        EXPECT_EQ(c.refused, refused);
        // Taken after Check so the comparison counts only what Apply announced.
        const int updates = env.doc.updates;
        if (!refused) row->Apply(in, env);
        // A null fValue is compared as empty text.
        EXPECT_EQ(u8(c.after), u8(value->fValue ? value->fValue : u""));
        EXPECT_EQ(c.modified, env.doc.modified);
        // A commit that stored is announced once; the views, the tip and the list follow it.
        EXPECT_EQ(updates + (c.modified ? 1 : 0), env.doc.updates);
    }
}

TEST_F(FieldValueTable, NameAndHelpComeFromTheFieldAndThePoi) {
    kwnPoiRec_S* poi = Poi(u"Quay", root);
    // Help is built from the field's name and the POI's name.
    auto row = CreateFieldValue(Value(poi, root, u"Phone", poiFieldTelephone, u""), poi, poiFieldTelephone, &mgr);
    EXPECT_EQ(u"Phone", row->Name());
    EXPECT_EQ(u"Specifies the Phone in Quay.", row->Help());
    // Codes with no row give nullptr before the record is used, so a null value is enough here.
    EXPECT_EQ(nullptr, CreateFieldValue(nullptr, poi, 13, &mgr)) << "code 13 has no row";
    EXPECT_EQ(nullptr, CreateFieldValue(nullptr, poi, 99, &mgr));
}

TEST_F(FieldValueTable, ARatingCellListsTheLevelsBestFirstWithPictures) {
    kwnPoiRec_S* poi = Poi(u"Quay", root);
    // A stored "4" selects index 1, since the list runs from Excellent (5) at index 0 down to None
    // at index 5.
    auto row = CreateFieldValue(Value(poi, root, u"Food", poiFieldRating, u"4"), poi, poiFieldRating, &mgr);
    ASSERT_EQ(6u, row->Choices().size());
    EXPECT_EQ(u"Excellent", row->Choices()[0].label);
    EXPECT_EQ(u"None", row->Choices()[5].label);
    EXPECT_EQ(1, row->Choice());
    // Adjacent levels have different pictures, so each level carries its own image.
    EXPECT_FALSE(row->Choices()[1].picture.empty());
    EXPECT_NE(row->Choices()[0].picture, row->Choices()[1].picture);
}

TEST_F(FieldValueTable, AFileIsCopiedIntoTheProjectAndAFailedCopyLeavesTheValueEmpty) {
    kwnPoiRec_S* poi = Poi(u"Quay", root);
    kwnValueRec_S* value = Value(poi, root, u"Menu", poiFieldFile, u"");
    t.write("src/menu.txt", "soup");
    auto row = CreateFieldValue(value, poi, poiFieldFile, &mgr);
    // Applying a path copies the file into the project and stores only its file name; Text shows
    // the copy's full path from GetAttachFilePath.
    row->Apply({t.w("src/menu.txt"), false, -1}, env);
    EXPECT_EQ(u"menu.txt", std::u16string(value->fValue));
    EXPECT_EQ(std::u16string(mgr.GetAttachFilePath(u"menu.txt").Str()), row->Text()) << "the cell shows the copy";
    // Reads through the path the cell shows, proving the bytes were copied and not just the name
    // stored.
    std::ifstream copy(u8(row->Text()));
    std::string bytes;
    std::getline(copy, bytes);
    EXPECT_EQ("soup", bytes);
    EXPECT_TRUE(env.doc.modified);

    // Through the button: the chosen file replaces the old one, which leaves the project.
    t.write("src/menu2.txt", "fish");
    // The scripted prompt answers the file chooser that OnButton opens.
    env.prompts.files.push_back({vuWString_C(t.w("src/menu2.txt"))});
    row->OnButton(env);
    EXPECT_EQ(u"menu2.txt", std::u16string(value->fValue));
    // An empty path for the replaced name shows the earlier copy is no longer in the project.
    EXPECT_TRUE(mgr.GetAttachFilePath(u"menu.txt").IsEmpty());

    // A path that names no file: the value is emptied, the cell shows that, and the user is told.
    row->Apply({t.w("src/missing.txt"), false, -1}, env);
    // A missing source empties the value and raises exactly one error prompt in this test.
    EXPECT_EQ(u"", std::u16string(value->fValue));
    EXPECT_EQ(u"", row->Text());
    EXPECT_EQ(1u, env.prompts.errors.size());
}

TEST_F(FieldValueTable, TheTextButtonEditsInTheSimpleTextEditor) {
    kwnPoiRec_S* poi = Poi(u"Quay", root);
    kwnValueRec_S* value = Value(poi, root, u"Notes", poiFieldText, u"one\r\ntwo");
    auto row = CreateFieldValue(value, poi, poiFieldText, &mgr);
    // editedText is still unset, so the editor reports cancel and the value keeps its CR LF text.
    row->OnButton(env);  // cancelled
    EXPECT_EQ(u"one\r\ntwo", std::u16string(value->fValue));
    env.editedText = u"one\ntwo\nthree";
    row->OnButton(env);
    // LF line ends from the editor are stored as CR LF.
    EXPECT_EQ(u"one\r\ntwo\r\nthree", std::u16string(value->fValue));
    EXPECT_EQ(2, env.tipHides) << "each editor hides the POI tip first";
}

TEST_F(FieldValueTable, AValueWithoutRecordsShowsNothingAndNeverCommits) {
    // Without records the row still exists for a known code; it shows empty text, and Apply leaves
    // the document unmodified.
    auto row = CreateFieldValue(nullptr, nullptr, poiFieldString, &mgr);
    EXPECT_EQ(u"", row->Text());
    row->Apply({u"x", false, -1}, env);
    EXPECT_FALSE(env.doc.modified);
}

}  // namespace
