#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/vusys/vuStrPool.h"

TEST(vuStrPool, OneCopyPerText) {
    vuStrPool_C pool(1024);
    const char16_t* a = pool.Intern(u"Harbour");
    EXPECT_EQ(a, pool.Intern(std::u16string(u"Harbour").c_str())) << "equal text, same pointer";
    EXPECT_EQ(a, pool.Intern(std::u16string_view(u"Harbour")));
    EXPECT_NE(a, pool.Intern(u"harbour")) << "case matters";
    EXPECT_EQ(a, pool.Intern(a)) << "a pooled pointer comes back unchanged";
    EXPECT_EQ(std::u16string(u"Harbour"), a);

    const char16_t* nullText = nullptr;
    EXPECT_EQ(vuStrPool_C::EmptyText(), pool.Intern(nullText));
    EXPECT_EQ(vuStrPool_C::EmptyText(), pool.Intern(u""));
    vuStrPool_C other(64);
    EXPECT_TRUE(other.Owns(vuStrPool_C::EmptyText())) << "every pool owns the shared empty text";
    EXPECT_FALSE(other.Owns(a));

    // A view of the start of a pooled text must not come back as the whole pooled text.
    const char16_t* harb = pool.Intern(std::u16string_view(a, 4));
    EXPECT_EQ(std::u16string(u"Harb"), harb);
    EXPECT_EQ(harb, pool.Intern(u"Harb"));
    // A pooled text ends at its terminator; a view with a 0 inside is pooled up to it.
    EXPECT_EQ(harb, pool.Intern(std::u16string_view(u"Harb\0our", 8)));
}

TEST(vuStrPool, LongTextsAfterTheFirstChunkIsFullComeBackWhole) {
    vuStrPool_C pool(64);
    const char16_t* first = pool.Intern(u"abcdefghijklmnopqrstuvwxyz");  // fills most of 64 bytes
    const std::u16string t3000(3000, u'x');
    const std::u16string t10000 = std::u16string(9999, u'y') + u'z';
    const char16_t* p3000 = pool.Intern(t3000.c_str());
    const char16_t* p10000 = pool.Intern(t10000);
    EXPECT_EQ(t3000, p3000);
    EXPECT_EQ(t10000, p10000) << "a text larger than a standard chunk gets a chunk of its size";
    EXPECT_EQ(p3000, pool.Intern(t3000));
    EXPECT_EQ(p10000, pool.Intern(t10000.c_str()));
    EXPECT_TRUE(pool.Owns(p10000 + 9999));
    EXPECT_EQ(std::u16string(u"abcdefghijklmnopqrstuvwxyz"), first);
    EXPECT_EQ(first, pool.Intern(u"abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p10000) % 8);
}

TEST(vuStrPool, ManyTextsStayDistinctAndFindable) {
    // Enough texts to grow the pool's table several times and fill many chunks.
    vuStrPool_C pool(1024);
    const auto textOf = [](int i) {
        return u"poi " + std::u16string(i % 50, u'.') + char16_t(0x100 + i);
    };
    std::vector<const char16_t*> pooled;
    for (int i = 0; i < 20000; ++i) pooled.push_back(pool.Intern(textOf(i)));
    for (int i = 0; i < 20000; ++i) {
        const std::u16string text = textOf(i);
        ASSERT_EQ(pooled[i], pool.Intern(text)) << i;
        ASSERT_EQ(text, pooled[i]) << i;
    }
    EXPECT_EQ(20000u, pool.Count());
    EXPECT_LE(pool.UsedBytes(), pool.TotalBytes());
}

TEST(vuStrPool, UnitsAtAnyAddressGiveTheSamePooledText) {
    vuStrPool_C pool(256);
    const char16_t* harbour = pool.Intern(u"Harbour");
    // The units of "Harbour" and of "Ha\0rb" copied to an odd address, as a database page may
    // hold them.
    const std::u16string texts[] = {u"Harbour", std::u16string(u"Ha\0rb", 5)};
    unsigned char bytes[64] = {};
    for (const std::u16string& text : texts) {
        std::memcpy(bytes + 1, text.data(), text.size() * sizeof(char16_t));
        const char16_t* pooled = pool.InternUnits(bytes + 1, text.size());
        EXPECT_EQ(pool.Intern(std::u16string_view(text)), pooled) << "ends at its first 0 unit, like a view";
    }
    std::memcpy(bytes + 1, u"Harbour", 14);
    EXPECT_EQ(harbour, pool.InternUnits(bytes + 1, 7));
    const char16_t* harb = pool.InternUnits(bytes + 1, 4);
    EXPECT_EQ(std::u16string(u"Harb"), harb) << "only the units given";
    EXPECT_EQ(harb, pool.Intern(u"Harb"));
    EXPECT_EQ(vuStrPool_C::EmptyText(), pool.InternUnits(bytes + 1, 0));
    EXPECT_EQ(vuStrPool_C::EmptyText(), pool.InternUnits(bytes + 40, 3)) << "a 0 first unit is the empty text";
}
