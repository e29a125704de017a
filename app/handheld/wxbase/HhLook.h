// The look every handheld window shares: the colours, the pictures under Res/, fonts sized for
// the device screen, and the dialogs' background.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>

#include "app/handheld/platform/HhScreen.h"
#include "base/vusys/vuWString.h"

class wxImageList;
class wxWindow;
struct kwnTypeRec_S;

// 0xRRGGBB of the device's colours.
inline constexpr unsigned hhDialogRgb = 0xD2F5FF;   // dialogs, empty map, icon buttons at rest
inline constexpr unsigned hhFocusRgb = 0xBDEBFF;    // focused icon buttons
inline constexpr unsigned hhLabelRgb = 0xFFFFCC;    // POI label boxes

wxColour HhColour(unsigned rgb);

// The screen the program runs with (set once at start-up; QVGA until then).
void HhSetScreen(const HhScreen_S& screen);
const HhScreen_S& HhGetScreen();

// The pictures' folder "Res/" (ending with "/"): beside the program file in a build tree, else
// in the installed share folder.
void HhSetPictureFolder(const vuWString_C& folder);

// {picture folder}{16|32}/{name}.png at the screen's icon edge (or the given edge); an empty bitmap when
// the file is missing.
wxBitmap HhPicture(const char* name, int edgePx = 0);

// The image list of the open project's icon pictures (handheld::ProjectIconPictures), or null
// when none was given to it.
wxImageList* HhIconImageList();
// The picture of a POI type's icon from the open project's icon pictures, loaded on first use;
// an empty bitmap for no type, a type without icon or a picture that cannot be loaded.
wxBitmap HhTypePicture(const kwnTypeRec_S* type);

// The program's font at a point size of the device screen.
wxFont HhFont(double points, bool bold = false);

// Paints the dialog background colour behind a window (bound to its paint event).
void HhUseDialogBackground(wxWindow* window);
