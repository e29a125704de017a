/*
 * Tests FileNameList: Add returns indices in order, Set changes name and extension but keeps the
 * state, and out-of-range reads give empty text or -1.
 */
#include <gtest/gtest.h>

#include "base/files/FileNameList.h"

TEST(FileNameList, AddSetAndBounds) {
    FileNameList list;
    EXPECT_EQ(0, list.Add(u"Harbour", u".jpg"));
    list.SetState(0, 2);
    EXPECT_EQ(1, list.Add(u"notes.txt", u".txt"));
    list.Set(0, u"Bay", u".png");
    EXPECT_EQ(u"Bay", list.GetName(0));
    EXPECT_EQ(u".png", list.GetExt(0));
    EXPECT_EQ(2, list.GetState(0)) << "Set keeps the state";
    EXPECT_EQ(0, list.GetState(1)) << "a new entry starts at state 0";
    EXPECT_EQ(u"", list.GetName(2));
    EXPECT_EQ(u"", list.GetExt(-1));
    EXPECT_EQ(-1, list.GetState(5));
    list.Set(9, u"x", u"");  // out of range: nothing happens
    EXPECT_EQ(2, list.GetCount());
    // Reset empties the list, whatever number it is given here.
    list.Reset(10);
    EXPECT_EQ(0, list.GetCount());
    for (int i = 0; i < 100; ++i) list.Add(u"n", u"");
    EXPECT_EQ(100, list.GetCount());
    list.Clear();
    EXPECT_EQ(0, list.GetCount());
}
