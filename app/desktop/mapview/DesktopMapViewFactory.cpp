// The map views inside the desktop program: the views' environment answers from the document
// (the open project as every pane reaches it, map image files, its panes and dialogs) and the
// application's view options.
#include <memory>

#include "app/desktop/logic/LomzoDoc.h"
#include "app/desktop/mapview/DesktopMapViews.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "base/project/PrjPrompts.h"
#include "base/projectdb/kwnRecords.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {

class desktopMapViewEnv_C : public docProjectOf_T<mapViewEnv_V> {
public:
    desktopMapViewEnv_C(CLomzoDoc& doc, ViewOptions_S& options)
        : docProjectOf_T<mapViewEnv_V>(doc.Project()), doc_(doc), options_(options) {}
    void SetFactory(const mapViewFactory_C* factory) { factory_ = factory; }

    ViewOptions_S& ViewOptions() override { return options_; }
    std::u16string GetMapImagePath(const kwnMapRec_S* map) override {
        if (!map || !map->fFile) return {};
        return std::u16string(doc_.Manager().GetMapImagePath(map->fFile).Str());
    }
    DocPanes_C& Panes() override { return doc_.Panes(); }
    void OpenGlobalMapView() override { doc_.OpenGlobalMapWnd(); }
    std::vector<AreaMapWnd_V*> GetMapViews() override {
        return factory_ ? factory_->Models() : std::vector<AreaMapWnd_V*>{};
    }

private:
    CLomzoDoc& doc_;
    ViewOptions_S& options_;
    const mapViewFactory_C* factory_ = nullptr;
};

// The environment lives as long as the factory and its views.
struct envHolder_S {
    explicit envHolder_S(CLomzoDoc& doc, ViewOptions_S& options) : env(doc, options) {}
    desktopMapViewEnv_C env;
};

class desktopMapViewFactory_C : private envHolder_S, public mapViewFactory_C {
public:
    desktopMapViewFactory_C(wxWindow* area, CLomzoDoc& doc, ViewOptions_S& options)
        : envHolder_S(doc, options), mapViewFactory_C(area, &env) {
        env.SetFactory(this);
    }
};

}  // namespace

std::unique_ptr<MapViewFactory_V> CreateDesktopMapViewFactory(wxWindow* mapArea, CLomzoDoc& doc,
                                                              ViewOptions_S& options, iconPictureLookup_F icons) {
    auto factory = std::make_unique<desktopMapViewFactory_C>(mapArea, doc, options);
    factory->SetIconLookup(std::move(icons));
    return factory;
}
