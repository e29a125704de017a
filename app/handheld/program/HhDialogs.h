// The dialogs the frame, the start-up and the map view open: project manager, import, map list,
// search, about, and the map view's POI page, notes summary, new POI and note. Later work
// builds them; until then this factory's dialogs show nothing.
#pragma once

#include "app/handheld/ui/HhStartup.h"
#ifdef RAVLET_HAVE_TILEVIEW
#include "app/handheld/tileview/AreaMapModel.h"
#endif

class HhDialogs_C : public HhStartupDialogs_V
#ifdef RAVLET_HAVE_TILEVIEW
    , public AreaMapDialogs_V
#endif
{
public:
    virtual ~HhDialogs_C() = default;
    void ShowImport() override {}
    void ShowMapList() override {}
    virtual void ShowProjectManager() {}
    virtual void ShowSearch() {}
    virtual void ShowAbout() {}
#ifdef RAVLET_HAVE_TILEVIEW
    void ShowPoiPage(kwnPoiRec_S*, amPageMode_E) override {}
    void ShowNoteSummary() override {}
    void AddPoi(kwnMapRec_S*, kwnPixel_S, kwnLonLat_S) override {}
    void TakeNote(kwnPoiRec_S*) override {}
#endif
};
