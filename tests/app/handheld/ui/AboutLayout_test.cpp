#include "app/handheld/ui/AboutLayout.h"

#include <gtest/gtest.h>

#include "base/vusys/vuText.h"

namespace {

TEST(AboutLayout, TextsKeepTheirBlanksAndTheBuildDate) {
    const std::vector<aboutText_S> texts = HhAboutTexts("Apr 16 2007");
    ASSERT_EQ(5u, texts.size());
    EXPECT_EQ(u"Ravlet For PocketPC          ", texts[0].text);
    EXPECT_EQ(u"Version 1.2            ", texts[1].text);
    EXPECT_EQ(u"Build: Apr 16 2007  ", texts[2].text);
    EXPECT_FALSE(texts[2].large);
    EXPECT_EQ(1011, texts[1].id);
    EXPECT_EQ(1011, texts[2].id);
}

// Portrait: icon centred a quarter line down, texts below it; landscape: icon at the left a
// third down, texts centred right of it. The product line keeps a quarter line below it.
TEST(AboutLayout, PortraitAndLandscape) {
    const std::vector<aboutRect_S> sizes = {{0, 0, 100, 20}, {0, 0, 80, 20}, {0, 0, 60, 16}};
    const aboutLayout_S portrait = HhLayoutAbout(240, 294, 20, 6, sizes);
    EXPECT_EQ(96, portrait.icon.x);
    EXPECT_EQ(5, portrait.icon.y);
    ASSERT_EQ(3u, portrait.texts.size());
    EXPECT_EQ(70, portrait.texts[0].x);
    EXPECT_EQ(58, portrait.texts[0].y);
    EXPECT_EQ(83, portrait.texts[1].y) << "a quarter line after the product line";
    EXPECT_EQ(103, portrait.texts[2].y) << "the others follow directly";
    EXPECT_EQ(90, portrait.texts[2].x);

    const aboutLayout_S landscape = HhLayoutAbout(320, 240, 20, 6, sizes);
    EXPECT_EQ(40, landscape.icon.x);
    EXPECT_EQ(56, landscape.icon.y);
    EXPECT_EQ(94 + (226 - 100) / 2, landscape.texts[0].x);
    EXPECT_EQ(5, landscape.texts[0].y);
}

}  // namespace
