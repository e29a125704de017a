// The About box's texts and where its icon and texts lie, from the fonts' measures (the window
// measures, this places).
//
// Layout, on every size change; line = the large font's height + internal leading + twice its
// external leading:
//   portrait (width < height): the icon centred, a quarter line below the top; the texts from
//     a quarter line below the icon.
//   landscape: the icon 40 pixels from the left, its top a third of the height down less 24;
//     the texts in the area right of the icon (one average character width after it), from a
//     quarter line below the top.
//   Each text box has its measured size and is centred in its area; the product line (the
//   first) keeps a quarter line below it, the others follow each other directly.
#pragma once

#include <string>
#include <vector>

struct aboutRect_S {
    int x = 0, y = 0, width = 0, height = 0;
};

struct aboutText_S {
    int id;             // the static's id (1010 to 1013; two lines share 1011)
    std::u16string text;
    bool large;         // 11 pt bold; else 10 pt normal
};

inline constexpr int aboutIconEdgePx = 48;
inline constexpr int aboutIconId = 1009;

// The lines in their order; buildDate as the compiler gives it ("Apr 16 2007").
std::vector<aboutText_S> HhAboutTexts(const char* buildDate);

struct aboutLayout_S {
    aboutRect_S icon;
    std::vector<aboutRect_S> texts;  // one per measured text, in order
};

// textSizes: each text's measured width and height (x: width, y: height), in order.
aboutLayout_S HhLayoutAbout(int clientWidth, int clientHeight, int lineHeight, int averageCharWidth,
                            const std::vector<aboutRect_S>& textSizes);
