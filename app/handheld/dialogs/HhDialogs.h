// The dialogs the frame, the start-up and the map view open: project manager, import, map list,
// search, options, about, and the map view's POI page, notes summary, new POI and note. Later
// work builds most of them; until then this factory's dialogs show nothing. Tests substitute
// the factory to see which dialog was asked for.
#pragma once

#include "app/handheld/tileview/AreaMapModel.h"
#include "app/handheld/ui/HhStartup.h"

class HhOptions_C;
class wxWindow;

class HhDialogs_C : public HhStartupDialogs_V, public AreaMapDialogs_V {
public:
    virtual ~HhDialogs_C() = default;
    void ShowImport() override {}
    void ShowMapList() override {}
    virtual void ShowProjectManager() {}
    virtual void ShowSearch() {}
    virtual void ShowAbout() {}
    // The Options dialog over parent, modal.
    virtual void ShowOptions(wxWindow* parent, HhOptions_C& options);
    void ShowPoiPage(kwnPoiRec_S*, amPageMode_E) override {}
    void ShowNoteSummary() override {}
    void AddPoi(kwnMapRec_S*, kwnPixel_S, kwnLonLat_S) override {}
    void TakeNote(kwnPoiRec_S*) override {}
};
