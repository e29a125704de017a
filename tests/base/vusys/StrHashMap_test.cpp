/*
 * Tests StrHashMap_C, which maps UTF-16 keys to untyped pointers it does not own. Set returns the
 * pointer it replaces, and keys match only when their text is exactly the same. Keys with equal
 * hashes must stay separate entries.
 */
#include <gtest/gtest.h>

#include "base/vusys/StrHashMap.h"

TEST(StrHashMap, SetReplacesAndReturnsTheOldValue) {
    int one = 1, two = 2, three = 3;
    StrHashMap_C map(128);
    EXPECT_EQ(nullptr, map.Set(u"Harbour", &one));
    EXPECT_EQ(&one, map.Lookup(u"Harbour"));
    // Set returns the old pointer instead of freeing it.
    EXPECT_EQ(&one, map.Set(u"Harbour", &two)) << "the caller frees the replaced value";
    EXPECT_EQ(&two, map.Lookup(u"Harbour"));
    EXPECT_EQ(nullptr, map.Lookup(u"harbour")) << "keys are case-sensitive";
    EXPECT_EQ(nullptr, map.Set(u"harbour", &three));
    EXPECT_EQ(2u, map.Count());
    ASSERT_NE(nullptr, map.Find(u"harbour"));
    EXPECT_EQ(u"harbour", map.Find(u"harbour")->key);
}

TEST(StrHashMap, EqualHashesAreToldApartByTheText) {
    // "b" and "\x03\x02" hash alike (98); a single bucket puts every key in one chain.
    int a = 1, b = 2;
    const std::u16string other{char16_t(3), char16_t(2)};
    ASSERT_EQ(StrHashMap_C::Hash(u"b"), StrHashMap_C::Hash(other));
    // With one bucket, both keys share a chain, so Lookup must compare text and not only the hash.
    StrHashMap_C map(1);
    map.Set(u"b", &a);
    map.Set(other, &b);
    EXPECT_EQ(&a, map.Lookup(u"b"));
    EXPECT_EQ(&b, map.Lookup(other));
    int visits = 0;
    // Two visits show that the second Set added an entry instead of replacing the first.
    map.ForEach([&](const std::u16string&, void*) { ++visits; });
    EXPECT_EQ(2, visits);
}
