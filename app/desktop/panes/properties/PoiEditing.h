// Where the map views, the Properties pane, the POI Type pane and the POI dialogs meet: the
// program's side of the rows' and the type tree's surroundings (typeTreeEnv_V), the Properties
// pane's store as the object handles fill it, and Add POI for a click on the map in Add POI
// mode. The dialogs open through the program's dialogs (DesktopDialogs_V); this decides what they
// are given and what their answers change. The frame owns one and hands its parts to the panes
// and the views.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/common/logic/PixelGeometry.h"
#include "app/desktop/dialogs/DesktopDialogs.h"
#include "app/desktop/logic/DocProject.h"
#include "app/desktop/panes/properties/PoiValues.h"
#include "app/desktop/panes/properties/PropertiesPane.h"
#include "app/desktop/panes/typetree/TypeTreeModel.h"

class DocMapView_V;
class objPropertyStore_V;

class poiEditing_C : public docProjectOf_T<typeTreeEnv_V>, public PropertiesPane_V {
public:
    struct hooks_S {
        std::function<std::vector<std::u16string>()> iconNames;
        std::function<void()> showPropertyPane;
    };

    // project: the open project (the document's); it outlives this.
    poiEditing_C(DocProject_V& project, hooks_S hooks);
    ~poiEditing_C() override;

    propPane_C& Pane() { return pane_; }
    // The POI Type pane's tree (Add POI refills it with the chosen type).
    void SetTypeTree(typeTreeModel_C* tree) { typeTree_ = tree; }
    // Where the POI dialogs open; none: none opens (each is taken as cancelled). It outlives
    // this, or is taken back first.
    void SetDialogs(DesktopDialogs_V* dialogs) { dialogs_ = dialogs ? dialogs : &noDialogs_; }

    // ---- for the map views (PropertiesPane_V)
    objPropertyStore_V* GetPropertyStore() override {
        filler_.SetWorkspace(GetWorkspace());
        return &filler_;
    }
    void LoadPropertyStore() override;
    void Release(const void* view) override { pane_.Release(view, nullptr); }
    // The maker of the rows the POI rows do not cover (a calibration point's).
    void SetExtraRows(propStoreFiller_C::extra_F extra) { filler_.SetExtra(extra); }
    // Add POI at a client point of the view: on OK the type is selected in the POI Type pane and
    // the view adds the POI. True on OK.
    bool RunAddPOIDialog(DocMapView_V* view, pxPoint_S client);
    // Brings the Properties pane into view after a load; none: nothing.
    std::function<void()> bringIntoView;

    // ---- typeTreeEnv_V
    std::vector<std::u16string> GetProjectIconNames() override;
    void HidePOIInfoTip() override;
    void ShowSelObjProperties() override;
    bool RunChangePoiTypeDialog(kwnTypeRec_S*& type) override { return dialogs_->RunChangePoiTypeDialog(*this, type); }
    bool RunAttachImageDialog(kwnValueRec_S* value) override { return dialogs_->RunAttachImageDialog(*this, value); }
    bool RunSimpleTextEditor(std::u16string& text) override { return dialogs_->RunSimpleTextEditor(*this, text); }
    propPane_C* GetPropertyPane() override { return &pane_; }
    void ShowPropertyPane() override;
    bool RunAddTypeFieldDialog(kwnTypeRec_S* type, std::u16string& name, int& code) override {
        return dialogs_->RunAddTypeFieldDialog(*this, type, name, code);
    }

private:
    hooks_S hooks_;
    propPane_C pane_;
    propStoreFiller_C filler_;
    typeTreeModel_C* typeTree_ = nullptr;
    DesktopDialogs_V noDialogs_;
    DesktopDialogs_V* dialogs_ = &noDialogs_;
};
