// A view of the document kind that holds a map record and nothing else, for tests of panes that
// list views by their maps (the project tree). hasImage tells whether it shows a picture.
#pragma once

#include <string_view>

#include "app/desktop/logic/DocMapView.h"

class recordView : public DocMapView_V {
public:
    explicit recordView(kwnMapRec_S* map = nullptr, bool hasImage = false) : map_(map), image_(hasImage) {}
    kwnMapRec_S* GetMapRec() const override { return map_; }
    void SetMapRec(kwnMapRec_S* map) override { map_ = map; }
    void ResetView() override { map_ = nullptr; }
    bool HasImage() const override { return image_; }
    bool LoadMapImage(std::u16string_view) override { return image_; }
    void CreateGlobalImage() override {}
    void BuildGlobalCalibration() override {}
    int GetCalibPointCount() const override { return 0; }
    int GetZoom() const override { return 100; }
    void SetZoom(int) override {}
    void ZoomIn() override {}
    void ZoomOut() override {}
    void ZoomToFit() override {}
    void ZoomInWrap() override {}
    void OnUpdate(int) override {}
    DocViewPlace_S GetPlace() const override { return {}; }
    void SetPlace(const DocViewPlace_S&) override {}

private:
    kwnMapRec_S* map_;
    bool image_;
};
