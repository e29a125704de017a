/*
 * Looks pictures up by file name among the compiled-in files and decodes them as PNG; the program
 * icon picks among six fixed sizes.
 */
#include "app/desktop/wxbase/DesktopArt.h"

#include <cstddef>
#include <string>

#include "app/common/logic/EmbeddedFile.h"
#include "app/common/wxgui/wxPngBitmap.h"

namespace desktopPictures {
const ravletEmbedded_S* Find(const char* name);
}  // namespace desktopPictures

wxBitmap DesktopPicture(const char* fileName) {
    const ravletEmbedded_S* e = desktopPictures::Find(fileName);
    return e ? PngBitmap(e->data, e->size) : wxBitmap();
}

wxBitmap DesktopProgramIcon(int size) {
    // The first size at least as large as asked: 40 gives 48, and anything above 256 falls through
    // to 256.
    for (int s : {16, 32, 48, 64, 128, 256})
        if (s >= size) return DesktopPicture(("ravlet-" + std::to_string(s) + ".png").c_str());
    return DesktopPicture("ravlet-256.png");
}

wxIconBundle DesktopProgramIcons() {
    wxIconBundle icons;
    for (int s : {16, 32, 48, 64, 128, 256}) {
        wxIcon icon;
        icon.CopyFromBitmap(DesktopProgramIcon(s));
        icons.AddIcon(icon);
    }
    return icons;
}
