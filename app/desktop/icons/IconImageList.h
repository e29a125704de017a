// IconImageList_C: the pictures of one icon pool as a 16 x 16 wx image list with a map from icon
// name to picture, so that the type tree, the Properties pane, the map view and the Icon Manager
// draw a type's icon by its name. The application keeps one over the system pool and one over
// the open project's pool; each is rebuilt whenever its pictures may have changed.
//
// The default icon (the program's own picture, always index 0 after a rebuild) stands for every
// name without a readable picture. Pictures are masked with white.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <wx/bitmap.h>

#include "app/common/wxgui/wxIconPictureList.h"
#include "app/desktop/icons/IconNameMap.h"

class IconMgr;

// The picture of an icon by its name, as a window that draws icons asks for it.
using iconPictureLookup_F = std::function<wxBitmap(const std::u16string& iconName)>;

class IconImageList_C {
public:
    explicit IconImageList_C(IconMgr& pool);
    IconImageList_C(const IconImageList_C&) = delete;
    IconImageList_C& operator=(const IconImageList_C&) = delete;

    // Empties the list, adds the default icon, then every icon of the pool (IconNameMap.h).
    void Rebuild();
    // The picture of name; the default icon's for the empty name or a name without picture.
    int GetIndex(std::u16string_view name) const { return names_.GetIndex(name); }
    int GetDefaultIndex() const { return names_.GetDefaultIndex(); }

    wxImageList& GetImageList() { return pictures_.List(); }
    // The picture of name (GetIndex).
    wxBitmap GetPicture(std::u16string_view name) { return GetImageList().GetBitmap(GetIndex(name)); }

    // The default icon at 16 x 16.
    static wxBitmap DefaultIcon();

private:
    IconMgr& pool_;
    wxIconPictureList_C pictures_;
    IconNameMap_C names_;
};
