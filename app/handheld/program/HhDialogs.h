// The dialogs the frame and the start-up open: project manager, import, map list, search,
// about. Later work builds them; until then this factory's dialogs show nothing.
#pragma once

#include "app/handheld/ui/HhStartup.h"

class HhDialogs_C : public HhStartupDialogs_V {
public:
    virtual ~HhDialogs_C() = default;
    void ShowImport() override {}
    void ShowMapList() override {}
    virtual void ShowProjectManager() {}
    virtual void ShowSearch() {}
    virtual void ShowAbout() {}
};
