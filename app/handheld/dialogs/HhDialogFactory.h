// The program's dialog factory: the frame's commands and the start-up open the search, the map
// list, the project manager, the import and the about box here, modal over the frame, and what
// they choose is shown in the map view. It is also the open project's document for the
// workspace manager: when the project closes, the map view lets go of its records first.
#pragma once

#include "app/handheld/program/HhDialogs.h"
#include "app/handheld/ui/PrjOpening.h"
#include "base/project/PrjDocument.h"
#include "base/vusys/vuWString.h"

class CAreaMapWnd;
class wxDialog;
class wxWindow;

class HhDialogFactory_C : public HhDialogs_C, private PrjDocument_V {
public:
    HhDialogFactory_C() = default;
    ~HhDialogFactory_C() override { Detach(); }
    HhDialogFactory_C(const HhDialogFactory_C&) = delete;
    HhDialogFactory_C& operator=(const HhDialogFactory_C&) = delete;

    // frame: the dialogs' parent; view: the map view (not owned, may be null). Becomes the
    // workspace manager's document.
    void Attach(wxWindow* frame, CAreaMapWnd* view);
    // Before the frame goes.
    void Detach();

    void ShowImport() override;
    void ShowMapList() override;
    void ShowProjectManager() override;
    void ShowSearch() override;
    void ShowAbout() override;

protected:
    // Runs a dialog to its end and returns its code: modal here; tests drive it instead.
    virtual int RunDialog(wxDialog& dialog);

private:
    // The import dialog; returns the imported project's name (empty: none).
    vuWString_C runImport();
    // Shows a map of the open project in the view.
    void openMap(kwnMapRec_S* map);
    HhMapOpener_F opener() { return [this](kwnMapRec_S* map) { openMap(map); }; }
    void syncProject();

    // PrjDocument_V: the handheld has no modified mark (every change is written at once).
    bool IsModified() const override { return false; }
    void SetModifiedFlag(bool) override {}
    void UpdateAllViews(int hint) override;
    void PrjClosed() override;

    wxWindow* frame_ = nullptr;
    CAreaMapWnd* view_ = nullptr;
};
