// The main frame's POI editing: the joint of the Properties pane, the POI Type pane and the POI
// dialogs (poiEditing_C) over the program's document, with the pictures they show: the types'
// icons from the open project's icon list and the rating pictures from the program folder's
// "Res". The frame owns one and gives the two panes their windows over it (Place): the
// Properties pane the document sees fills and loads through it. The dialog factory opens Add POI
// through it, and it opens the POI dialogs through the factory (SetDialogs).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/imaglist.h>

#include "app/desktop/dialogs/poi/PoiDialogs.h"
#include "app/desktop/icons/IconImageList.h"
#include "app/desktop/panes/properties/PoiEditing.h"

class CLomzoDoc;
class CPOITypeTreeCtrlDlg;
class CPropGridDlg;
class wxWindow;

class framePoiEditing_C {
public:
    // showProperties brings the Properties pane into view.
    framePoiEditing_C(CLomzoDoc& doc, std::function<void()> showProperties);
    ~framePoiEditing_C();
    framePoiEditing_C(const framePoiEditing_C&) = delete;
    framePoiEditing_C& operator=(const framePoiEditing_C&) = delete;

    // The grid into the Properties pane, the tree into the POI Type pane.
    void Place(CPropGridDlg& properties, CPOITypeTreeCtrlDlg& types);
    // The two windows go (before this does: they point into it).
    void Unplace();

    poiEditing_C& Editing() { return editing_; }
    // The project's icons as the POI dialogs' type trees draw them.
    poiDialogIcons_S DialogIcons();
    IconImageList_C& ProjectIcons() { return icons_; }
    // The project's icons changed (the Icon Manager): their pictures read again, the type tree's
    // items show them and the selected type's page is shown again with the new icon names.
    void ProjectIconsChanged();
    // A picture of the grid: a rating picture by its file name, else a project icon by its name;
    // none for the empty name.
    wxBitmap Picture(const std::u16string& name);

private:
    // The pictures read again; the map views look them up again.
    void rebuildIcons();

    CLomzoDoc& doc_;
    IconImageList_C icons_;
    std::unique_ptr<wxImageList> ratings_, priceRatings_;
    poiEditing_C editing_;
    CPropGridDlg* properties_ = nullptr;
    CPOITypeTreeCtrlDlg* types_ = nullptr;
};
