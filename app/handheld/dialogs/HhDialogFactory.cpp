/*
 * Opens each of the program's modal dialogs over the attached frame and carries what they choose
 * into the attached map view. Attach records the frame and view and makes the factory the
 * workspace manager's document, and Detach undoes this. Every dialog goes through run, which
 * returns wxID_CANCEL without showing anything once SetEnding was called; otherwise it calls the
 * virtual RunDialog, so a subclass can drive the dialogs. The view may be null, and each step that
 * uses it checks first. Before a map or POI is shown, the view's model is handed the manager's
 * current project.
 */
#include "app/handheld/dialogs/HhDialogFactory.h"

#include "app/handheld/dialogs/CAboutDlg.h"
#include "app/handheld/dialogs/CImportDialog.h"
#include "app/handheld/dialogs/CMapListDialog.h"
#include "app/handheld/dialogs/CNameListDialog.h"
#include "app/handheld/dialogs/HtmlViewDlg.h"
#include "app/handheld/dialogs/PoiEditDlgs.h"
#include "app/handheld/dialogs/ProjMgrDlg.h"
#include "app/handheld/tileview/CAreaMapWnd.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/projectdb/kwnObjMaps.h"

void HhDialogFactory_C::Attach(wxWindow* frame, CAreaMapWnd* view) {
    frame_ = frame;
    view_ = view;
    mgr_.SetDocument(this);
}

void HhDialogFactory_C::Detach() {
    // The manager's document is cleared only when something was attached, so the destructor of a
    // factory that was never attached leaves the manager alone.
    if (frame_ || view_) mgr_.SetDocument(nullptr);
    frame_ = nullptr;
    view_ = nullptr;
}

int HhDialogFactory_C::RunDialog(wxDialog& dialog) { return dialog.ShowModal(); }

int HhDialogFactory_C::run(wxDialog& dialog) { return ending_ ? wxID_CANCEL : RunDialog(dialog); }

void HhDialogFactory_C::ShowImport() { runImport(); }

// ShowImport drops the result. The project manager gets the name through its import callback.
vuWString_C HhDialogFactory_C::runImport() {
    CImportDialog dialog(frame_, mgr_);
    run(dialog);
    return dialog.GetImported();
}

void HhDialogFactory_C::ShowMapList() {
    // Without a view, an empty name is passed, so the list marks no map as open.
    const vuWString_C openMap = view_ ? view_->Model().Map().Name() : vuWString_C();
    CMapListDialog dialog(frame_, mgr_, openMap.Str(), opener());
    run(dialog);
}

void HhDialogFactory_C::ShowProjectManager() {
    // Shown again after an import that produced no project, with the list read again.
    vuWString_C select = mgr_.GetPrjName();
    // Each pass builds a fresh ProjMgrDlg, so the project list is read again. The selection
    // carries over: the name handed back if it is not empty, otherwise the previous one.
    for (;;) {
        ProjMgrDlg dialog(frame_, mgr_, select.Str(), opener(), [this] { return runImport(); });
        run(dialog);
        if (!dialog.IsShowAgain() || ending_) break;
        if (!dialog.GetHandedBack().IsEmpty()) select = dialog.GetHandedBack();
    }
}

void HhDialogFactory_C::ShowSearch() {
    CNameListDialog dialog(
        frame_, mgr_.GetPrjDBHandle(), [this](kwnPoiRec_S* poi) { TakeNote(poi); },
        [this](kwnPoiRec_S* poi) { ShowPoiPage(poi, amPageView); });
    // The view changes only when the search ends with OK, a POI was chosen and a view is attached.
    if (run(dialog) != wxID_OK || !dialog.GetChosen() || !view_) return;
    // The project is synced first so ShowPOI looks up the POI in the manager's current project.
    syncProject();
    view_->Model().ShowPOI(dialog.GetChosen());
    view_->Redraw();
}

void HhDialogFactory_C::ShowAbout() {
    CAboutDlg dialog(frame_);
    run(dialog);
}

void HhDialogFactory_C::syncProject() {
    if (view_) view_->Model().SetProject(mgr_.GetPrjDBHandle());
}

void HhDialogFactory_C::openMap(kwnMapRec_S* map) {
    if (!view_) return;
    syncProject();
    view_->Model().OpenMap(map);
    view_->Redraw();
}

// The hint is ignored; the view's model refreshes as a whole.
void HhDialogFactory_C::UpdateAllViews(int) {
    if (view_) view_->Model().OnUpdateAllViews();
}

// Called by the workspace manager when the project closes; the view's model lets go of the
// project's records, then the view redraws.
void HhDialogFactory_C::PrjClosed() {
    if (!view_) return;
    view_->Model().OnPrjClosed();
    view_->Redraw();
}

void HhDialogFactory_C::ShowPoiPage(kwnPoiRec_S* poi, amPageMode_E mode) {
    if (!poi) return;
    // Any mode other than amPageEdit opens the details page.
    HtmlViewDlg_C dialog(frame_, mgr_, *this, launcher_, poi, mode == amPageEdit ? hhPageEdit : hhPageDetails);
    run(dialog);
}

void HhDialogFactory_C::ShowNoteSummary() {
    // A null POI makes the page dialog show the notes summary.
    HtmlViewDlg_C dialog(frame_, mgr_, *this, launcher_, nullptr, hhPageNotes);
    run(dialog);
}

void HhDialogFactory_C::AddPoi(kwnMapRec_S* map, kwnPixel_S pixel, kwnLonLat_S lonLat) {
    kwnPrjDB_S* prj = mgr_.GetPrjDBHandle();
    // Nothing opens without an open project, its database and a map.
    if (!prj || !prj->db || !map) return;
    CAddPOIDlg dialog(frame_, prj->db.get(), map, pixel, lonLat, mgr_.GetPrompts());
    run(dialog);
}

void HhDialogFactory_C::TakeNote(kwnPoiRec_S* poi) {
    if (!poi) return;
    // An empty reason means the note can be taken. Otherwise the reason is shown as information,
    // when prompts exist, and no editor opens.
    const std::u16string why = HhNoteModel_C(poi).WhyNoNote();
    if (!why.empty()) {
        if (PrjPrompts_V* prompts = mgr_.GetPrompts()) prompts->ShowInfo(why);
        return;
    }
    CAddNoteDialog dialog(frame_, poi, mgr_.GetPrompts());
    run(dialog);
}

void HhDialogFactory_C::EditPoiName(kwnPoiRec_S* poi) {
    CAddPOIDlg dialog(frame_, poi, mgr_.GetPrompts());
    run(dialog);
}

bool HhDialogFactory_C::EditField(kwnPoiRec_S* poi, kwnFieldDefRec_S* field) {
    CInputFieldDlg dialog(frame_, poi, field, mgr_.GetPrompts());
    run(dialog);
    // The result is the model's changed flag, not the dialog's return code, so a cancelled or
    // skipped dialog reports no change.
    return dialog.IsChanged();
}
