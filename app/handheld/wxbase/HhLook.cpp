/*
 * Holds the handheld's look: the screen description and picture folder set at start-up, and
 * helpers that turn 0xRRGGBB into colours, load pictures at a given edge, fetch a type's icon from
 * the project icon pool and make fonts sized in screen pixels.
 */
#include "app/handheld/wxbase/HhLook.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/window.h>

#include "app/common/wxgui/wxIconPictureList.h"
#include "app/handheld/workspace/IconPictures.h"
#include "base/projectdb/kwnRecords.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"

namespace {
// The QVGA screen applies until HhSetScreen is called.
HhScreen_S g_screen = HhQvgaScreen();
vuWString_C g_pictureFolder;
}  // namespace

wxColour HhColour(unsigned rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

void HhSetScreen(const HhScreen_S& screen) { g_screen = screen; }
const HhScreen_S& HhGetScreen() { return g_screen; }
void HhSetPictureFolder(const vuWString_C& folder) { g_pictureFolder = folder; }

// An edge of 16 or less loads from 16/, a larger one from 32/: edge 24 loads 32/{name}.png and
// scales it to 24 by 24. A missing or unreadable file gives an empty bitmap.
wxBitmap HhPicture(const char* name, int edgePx) {
    const int edge = edgePx > 0 ? edgePx : g_screen.IconEdgePx();
    const std::string path =
        vuUtf16ToUtf8(g_pictureFolder) + (edge > 16 ? "32/" : "16/") + std::string(name) + ".png";
    if (!vuFileExists(vuUtf8ToUtf16(path))) return wxBitmap();
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) return wxBitmap();
    if (image.GetWidth() != edge) image.Rescale(edge, edge, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

// Null when the pool's image list is not a wxIconPictureList_C.
wxImageList* HhIconImageList() {
    auto* pictures = dynamic_cast<wxIconPictureList_C*>(handheld::ProjectIconPictures().GetImageList());
    return pictures ? &pictures->List() : nullptr;
}

// An empty bitmap for a null type, a type without an icon name, or an index outside the list.
wxBitmap HhTypePicture(const kwnTypeRec_S* type) {
    if (!type || !type->fIcon || !*type->fIcon) return wxBitmap();
    wxImageList* list = HhIconImageList();
    const int index = handheld::ProjectIconPictures().GetIconBitmap(type->fIcon);
    if (!list || index < 0 || index >= list->GetImageCount()) return wxBitmap();
    return list->GetBitmap(index);
}

wxFont HhFont(double points, bool bold) {
    // The height is given in pixels from the screen's points; a width of 0 lets the font choose
    // it.
    wxFont font(wxFontInfo(wxSize(0, g_screen.PointsToPixels(points))).Family(wxFONTFAMILY_SWISS).Bold(bold));
    return font;
}

void HhUseDialogBackground(wxWindow* window) {
    window->SetBackgroundColour(HhColour(hhDialogRgb));
}
