// The map views as the document sees them: each CMainAreaMapWnd behind the document's view
// interface, made, shown and destroyed in the main window's map area.
#pragma once

#include <memory>
#include <vector>

#include "app/desktop/logic/DocMapView.h"
#include "app/desktop/mapview/CMainAreaMapWnd.h"

class wxWindow;

// One map view window as the document's view.
class docMapView_C : public DocMapView_V {
public:
    explicit docMapView_C(CMainAreaMapWnd* window) : w_(window) {}
    CMainAreaMapWnd* Window() const { return w_; }
    mainMapView_C& View() const { return w_->View(); }

    kwnMapRec_S* GetMapRec() const override { return View().GetMapRec(); }
    void SetMapRec(kwnMapRec_S* map) override { View().SetMapRec(map); }
    void ResetView() override;
    bool HasImage() const override { return View().Viewport().HasImage(); }
    bool LoadMapImage(std::u16string_view path) override;
    void CreateGlobalImage() override;
    void BuildGlobalCalibration() override { View().BuildGlobalCalibration(); }
    int GetCalibPointCount() const override { return View().Calibration().GetCount(); }
    int GetZoom() const override { return View().Viewport().GetZoom(); }
    void SetZoom(int percent) override { View().SetZoom(percent); }
    void ZoomIn() override { View().ZoomIn(); }
    void ZoomOut() override { View().ZoomOut(); }
    void ZoomToFit() override { View().ZoomToFit(); }
    void ZoomInWrap() override { View().ZoomInWrap(); }
    DocViewPlace_S GetPlace() const override;
    void SetPlace(const DocViewPlace_S& place) override;
    bool SelectObj(kwnRec_S* rec) override { return View().SelectObj(rec); }
    void HidePOIInfoTip() override { View().HidePOIInfoTip(); }
    void RefreshPOIInfoTip() override { View().RefreshPOIInfoTip(); }
    void ShowSelObjProperties() override { View().ShowSelObjProperties(); }
    void OnActivated() override { View().TakeOtherMapsSelection(); }
    bool AddPOI(kwnTypeRec_S* type, std::u16string_view name, pxPoint_S client) override {
        return View().AddPOI(type, name, client) != nullptr;
    }
    void OnUpdate(int hint) override;
    void OnIconsChanged() override { w_->IconsChanged(); }
    mainMapView_C* MapModel() override { return &View(); }
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, cmdState_S& state) override;

private:
    CMainAreaMapWnd* w_;
};

class mapViewFactory_C : public MapViewFactory_V {
public:
    // area: the window the views fill; env: what every view needs of the program.
    mapViewFactory_C(wxWindow* area, mapViewEnv_V* env) : area_(area), env_(env) {}
    DocMapView_V* CreateMapView(std::u16string_view title) override;
    void ShowMapView(DocMapView_V* view) override;
    void DestroyMapView(DocMapView_V* view) override;
    DocMapView_V* ViewOf(const AreaMapWnd_V* model) const override;
    // Show External POI and Show POI Info Tip: on, checked while the option is set.
    bool OnViewsCommand(int id) override;
    bool OnUpdateViewsCommand(int id, cmdState_S& state) override;
    // The views' models, for the global map's mosaic.
    std::vector<AreaMapWnd_V*> Models() const;
    // Where every view made from now on takes the project icons' pictures.
    void SetIconLookup(CMainAreaMapWnd::iconLookup_F lookup) { icons_ = std::move(lookup); }

private:
    wxWindow* area_;
    mapViewEnv_V* env_;
    CMainAreaMapWnd::iconLookup_F icons_;
    std::vector<std::unique_ptr<docMapView_C>> views_;  // the windows belong to area_
};
