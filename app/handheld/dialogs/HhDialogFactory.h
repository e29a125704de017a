// The program's dialog factory: the frame's commands and the start-up open the search, the map
// list, the project manager, the import and the about box here, modal over the frame, and what
// they choose is shown in the map view. The map view, the search and the POI page open the POI
// page, the notes summary and the POI editors here too. It is also the open project's document for the
// workspace manager: when the project closes, the map view lets go of its records first.
#pragma once

#include "app/handheld/platform/HhLauncher.h"
#include "app/handheld/dialogs/HhDialogs.h"
#include "app/handheld/ui/HhPageModel.h"
#include "app/handheld/ui/PrjOpening.h"
#include "base/project/PrjDocument.h"
#include "base/vusys/vuWString.h"

class CAreaMapWnd;
class wxDialog;
class wxWindow;

class HhDialogFactory_C : public HhDialogs_C, public HhPageEditors_V, private PrjDocument_V {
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
    // The program is ending (its open dialogs are being ended as Cancel): no dialog opens any
    // more, not even the project manager that an ended import would show again.
    void SetEnding() { ending_ = true; }

    void ShowImport() override;
    void ShowMapList() override;
    void ShowProjectManager() override;
    void ShowSearch() override;
    void ShowAbout() override;

    // The POI page and the notes summary; the POI editors.
    void ShowPoiPage(kwnPoiRec_S* poi, amPageMode_E mode) override;
    void ShowNoteSummary() override;
    void AddPoi(kwnMapRec_S* map, kwnPixel_S pixel, kwnLonLat_S lonLat) override;
    // The note editor; a project that cannot keep notes says why instead.
    void TakeNote(kwnPoiRec_S* poi) override;
    void EditPoiName(kwnPoiRec_S* poi) override;
    bool EditField(kwnPoiRec_S* poi, kwnFieldDefRec_S* field) override;

protected:
    // Runs a dialog to its end and returns its code: modal here; tests drive it instead.
    virtual int RunDialog(wxDialog& dialog);
    // Dials and opens the page's links (tests give it a spawn of their own).
    HhLauncher_C launcher_;

private:
    // The import dialog; returns the imported project's name (empty: none).
    vuWString_C runImport();
    // Shows a map of the open project in the view.
    void openMap(kwnMapRec_S* map);
    HhMapOpener_F opener() { return [this](kwnMapRec_S* map) { openMap(map); }; }
    void syncProject();
    // Runs a dialog through RunDialog unless the program is ending (then wxID_CANCEL).
    int run(wxDialog& dialog);

    // PrjDocument_V: the handheld has no modified mark (every change is written at once).
    bool IsModified() const override { return false; }
    void SetModifiedFlag(bool) override {}
    void UpdateAllViews(int hint) override;
    void PrjClosed() override;

    wxWindow* frame_ = nullptr;
    CAreaMapWnd* view_ = nullptr;
    bool ending_ = false;
};
