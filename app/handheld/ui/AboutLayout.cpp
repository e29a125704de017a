/*
 * Supplies the About box's lines and places its icon and measured text boxes for portrait or
 * landscape.
 */
#include "app/handheld/ui/AboutLayout.h"

#include "base/vusys/vuText.h"

std::vector<aboutText_S> HhAboutTexts(const char* buildDate) {
    // The trailing blanks widen the measured boxes, as on the device.
    return {
        {1010, u"Ravlet For PocketPC          ", true},
        {1011, u"Version 1.2            ", true},
        {1011, u"Build: " + vuUtf8ToUtf16(buildDate ? buildDate : "") + u"  ", false},
        {1012, u"Points of interest on your maps", true},
        {1013, u"Projects from the desktop editor", true},
    };
}

aboutLayout_S HhLayoutAbout(int clientWidth, int clientHeight, int lineHeight, int averageCharWidth,
                            const std::vector<aboutRect_S>& textSizes) {
    aboutLayout_S out;
    const int quarter = lineHeight / 4;
    int areaLeft = 0, top = 0;
    // A square client counts as landscape. For example, 240 x 320 with a line of 16 gives a
    // quarter of 4, the icon at (96, 4) and the texts from y 56.
    if (clientWidth < clientHeight) {
        out.icon = {(clientWidth - aboutIconEdgePx) / 2, quarter, aboutIconEdgePx, aboutIconEdgePx};
        top = out.icon.y + aboutIconEdgePx + quarter;
    } else {
        out.icon = {40, clientHeight / 3 - 24, aboutIconEdgePx, aboutIconEdgePx};
        areaLeft = out.icon.x + aboutIconEdgePx + averageCharWidth;
        top = quarter;
    }
    const int areaWidth = clientWidth - areaLeft;
    for (size_t i = 0; i < textSizes.size(); ++i) {
        const aboutRect_S& size = textSizes[i];
        // When a text is wider than its area, (areaWidth - width) / 2 is negative and the box
        // starts left of the area.
        out.texts.push_back({areaLeft + (areaWidth - size.width) / 2, top, size.width, size.height});
        top += size.height + (i == 0 ? quarter : 0);
    }
    return out;
}
