// The pictures compiled into the desktop program decode to bitmaps of their files' sizes; a name
// without a picture and bytes that are no PNG give an empty bitmap, not a crash.
#include <gtest/gtest.h>

#include <string>

#include "app/common/wxgui/wxPngBitmap.h"
#include "app/desktop/wxbase/DesktopArt.h"
#include "app/desktop/icons/IconImageList.h"
#include "app/desktop/panes/properties/PropStore.h"

namespace {

TEST(CompiledPictures, DecodeToTheirSizeOrToNothing) {
    struct row {
        const char* what;
        wxBitmap bitmap;
        int edge;  // 0: an empty bitmap
    };
    const std::string notPng = "\x89PNG\r\n\x1a\n but cut short";
    const row rows[] = {
        {"program icon", DesktopPicture("ravlet-32.png"), 32},
        {"nearest larger program icon", DesktopProgramIcon(20), 32},
        {"default icon", IconImageList_C::DefaultIcon(), 16},
        {"unknown name", DesktopPicture("none.png"), 0},
        {"bytes that are no PNG", PngBitmap(reinterpret_cast<const unsigned char*>(notPng.data()), notPng.size()), 0},
        {"no bytes", PngBitmap(nullptr, 0), 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(r.edge != 0, r.bitmap.IsOk());
        if (!r.edge) continue;
        EXPECT_EQ(r.edge, r.bitmap.GetWidth());
        EXPECT_EQ(r.edge, r.bitmap.GetHeight());
    }
}

// The Properties pane's toolbar names pictures that the program has.
TEST(CompiledPictures, TheGridsToolsHaveTheirPictures) {
    for (const propToolCommand_S& c : propToolCommands()) {
        if (!c.id) continue;
        EXPECT_TRUE(DesktopPicture(c.picture).IsOk()) << c.picture;
    }
}

}  // namespace
