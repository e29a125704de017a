/*
 * Joins the Properties pane, the POI Type pane and poiEditing_C over one document, and supplies
 * the pictures they draw. The constructor builds the editing object with hooks that read the
 * project's icon names and show the Properties pane. Place must run before the panes are used, and
 * Unplace must run before destruction, because the panes hold callbacks into this object. Icon
 * changes rebuild icons_ and then notify every map view and the placed type tree.
 */
#include "app/desktop/gui/FramePoiEditing.h"

#include "app/common/logic/poipage/Rating.h"
#include "app/common/wxgui/wxRatingPictures.h"
#include "app/desktop/dialogs/calibration/CalibPntModel.h"
#include "app/desktop/wxbase/DesktopArt.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/panes/properties/CPropGridDlg.h"
#include "app/desktop/panes/typetree/CPOITypeTreeCtrlDlg.h"
#include "base/files/FileNameList.h"
#include "base/workspace/IconMgr.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {

// The icon-name hook lists the icon manager's icons again on each call, so it follows project
// changes without a rebuild here.
poiEditing_C::hooks_S hooksOver(std::function<void()> showProperties) {
    poiEditing_C::hooks_S h;
    h.iconNames = [] {
        FileNameList icons;
        ProjectIconMgr::GetInstance().ListIcons(icons);
        std::vector<std::u16string> names;
        for (int i = 0; i < icons.GetCount(); ++i) names.emplace_back(icons.GetName(i).Str());
        return names;
    };
    h.showPropertyPane = std::move(showProperties);
    return h;
}

wxBitmap toolPicture(const char* fileName) { return DesktopPicture(fileName); }

}  // namespace

framePoiEditing_C::framePoiEditing_C(CLomzoDoc& doc, std::function<void()> showProperties)
    : doc_(doc), icons_(ProjectIconMgr::GetInstance()), editing_(doc.Project(), hooksOver(std::move(showProperties))) {
    // A selected calibration point's rows.
    editing_.SetExtraRows(&CreateCalibPntValue);
}

// This unplaces the panes so that neither keeps content that points into a destroyed object.
framePoiEditing_C::~framePoiEditing_C() { Unplace(); }

poiDialogIcons_S framePoiEditing_C::DialogIcons() {
    return {&icons_.GetImageList(), [this](const std::u16string& name) { return icons_.GetIndex(name); }};
}

// SetContent must come before SetTypeTree, because the tree's model exists only once the type pane
// holds its content.
void framePoiEditing_C::Place(CPropGridDlg& properties, CPOITypeTreeCtrlDlg& types) {
    properties_ = &properties;
    types_ = &types;
    properties.SetContent(
        editing_.Pane(), editing_, editing_, [this](const std::u16string& name) { return Picture(name); },
        &toolPicture);
    types.SetContent(
        editing_, &icons_.GetImageList(), [this](const std::u16string& name) { return icons_.GetIndex(name); },
        &toolPicture, [this] { rebuildIcons(); });
    editing_.SetTypeTree(&types.Content()->Model());
}

void framePoiEditing_C::Unplace() {
    // The tree first: its model lets go of its page in the grid's stores.
    editing_.SetTypeTree(nullptr);
    if (types_) types_->RemoveContent();
    if (properties_) properties_->RemoveContent();
    types_ = nullptr;
    properties_ = nullptr;
}

void framePoiEditing_C::rebuildIcons() {
    icons_.Rebuild();
    for (DocMapView_V* view : doc_.GetMapViews()) view->OnIconsChanged();
}

// Without a placed type pane, only the pictures and the map views are refreshed.
void framePoiEditing_C::ProjectIconsChanged() {
    rebuildIcons();
    typeTreePaneWnd_C* tree = types_ ? types_->Content() : nullptr;
    if (!tree) return;
    tree->Tree()->RefreshIcons();
    tree->Model().ShowProperties();
}

// An empty name is a type's icon that was never chosen: the default icon, as the tree draws it.
wxBitmap framePoiEditing_C::Picture(const std::u16string& name) {
    // A name matching a rating or price-rating file picks that list. With n levels, level 0 is
    // stored at index n-1, so the lists run from the highest level down.
    for (int level = 0; level < ratingLevels; ++level) {
        const bool rating = name == RatingPictureFile(level);
        if (!rating && name != PriceRatingPictureFile(level)) continue;
        std::unique_ptr<wxImageList>& list = rating ? ratings_ : priceRatings_;
        const std::u16string folder(doc_.Manager().GetProgramFolder().Str());
        if (rating) CreateRatingImageList(list, folder);
        else CreatePriceRatingImageList(list, folder);
        return list->GetBitmap(ratingLevels - 1 - level);
    }
    // Any other name is looked up as a project icon by its index in icons_.
    return icons_.GetImageList().GetBitmap(icons_.GetIndex(name));
}
