#include "app/handheld/ui/NameListModel.h"

#include <gtest/gtest.h>

#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"
#include "tests/app/handheld/ui/hhUiTestProjects.h"

namespace {

using hhuitest::makeProject;

class NameListTest : public hhuitest::workspaceTest {
protected:
    void SetUp() override {
        workspaceTest::SetUp();
        makeProject(s.Native("ws/Tour"), {{u"Harbour", u"h.jpg"}, {u"Old town", u"o.jpg"}},
                    {{u"Pier's end", 0}, {u"100% fresh fish", 0}, {u"Ferry_dock", 1}, {u"Ferry dock", 1},
                     {u"harbour café", 0}, {u"Harbour Cafe", 1}, {u"Lighthouse", 0}});
        PrjErr err = -1;
        ASSERT_NE(nullptr, mgr.OpenPrj(u"Tour", err));
    }
    std::vector<std::string> names(const NameListModel_C& list) const {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i) out.push_back(vuUtf16ToUtf8(list.GetName(i)));
        return out;
    }
};

// Every keystroke's text goes to the store's bound search: a quote is a character like any
// other, "%" and "_" keep their LIKE meaning; the empty text lists every POI; the result is in
// name order whatever order the store found it in.
TEST_F(NameListTest, SearchTextsAndSortOrder) {
    NameListModel_C list(mgr.GetPrjDBHandle());
    struct { std::u16string text; std::vector<std::string> found; } cases[] = {
        {u"", {"100% fresh fish", "Ferry dock", "Ferry_dock", "Harbour Cafe", "harbour café", "Lighthouse", "Pier's end"}},
        {u"ha", {"Harbour Cafe", "harbour café"}},
        {u"'", {"Pier's end"}},
        {u"r's e", {"Pier's end"}},
        {u"%", {"100% fresh fish", "Ferry dock", "Ferry_dock", "Harbour Cafe", "harbour café", "Lighthouse", "Pier's end"}},
        {u"0% f", {"100% fresh fish"}},
        {u"y_d", {"Ferry dock", "Ferry_dock"}},
        {u"'; DROP TABLE POI; --", {}},
        {u"zzz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vuUtf16ToUtf8(c.text));
        EXPECT_EQ(static_cast<int>(c.found.size()), list.FillList(c.text));
        EXPECT_EQ(c.found, names(list));
        EXPECT_EQ(nullptr, list.GetChosen()) << "a fill selects nothing";
    }
    EXPECT_EQ(7, list.FillList(u"")) << "the table is still there after the quoted text";
}

// After a page or note dialog the list is read again: a POI deleted there is neither listed
// nor handed back, and a chosen POI that is still there stays chosen at its new index.
TEST_F(NameListTest, RefillDropsADeletedPoiAndKeepsTheChosenOne) {
    NameListModel_C list(mgr.GetPrjDBHandle());
    ASSERT_EQ(2, list.FillList(u"ferry"));
    ASSERT_TRUE(list.Choose(1));
    kwnPoiRec_S* kept = list.GetChosen();
    ASSERT_TRUE(kwnDeleteObj(list.GetAt(0)));
    EXPECT_EQ(0, list.Refill());
    EXPECT_EQ(kept, list.GetChosen());
    EXPECT_EQ((std::vector<std::string>{vuUtf16ToUtf8(kept->fName)}), names(list));

    ASSERT_TRUE(kwnDeleteObj(kept));
    EXPECT_EQ(-1, list.Refill());
    EXPECT_EQ(nullptr, list.GetChosen()) << "a deleted POI is never handed back";
    EXPECT_EQ(0, list.GetCount());

    EXPECT_FALSE(list.Choose(0)) << "no entry: nothing chosen";
    EXPECT_FALSE(list.Choose(-1));
}

TEST_F(NameListTest, NoOpenProjectFindsNothing) {
    NameListModel_C none(nullptr);
    EXPECT_EQ(0, none.FillList(u""));
    mgr.ClosePrj();
    NameListModel_C closed(mgr.GetPrjDBHandle());
    EXPECT_EQ(0, closed.FillList(u"a"));
}

}  // namespace
