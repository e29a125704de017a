/*
 * Adapts the workspace manager into the page builder's environment and drives one POI page: it
 * builds the HTML for the current mode, routes the page's links back into this model, and runs the
 * editors and launcher the links ask for. The POI is kept as an id and looked up again on each
 * use, so a deleted or closed record yields no POI instead of a stale pointer. Editor links only
 * set a pending request; the window calls RunPending later, which opens the editor and rebuilds
 * the page.
 */
#include "app/handheld/ui/HhPageModel.h"

#include "app/common/logic/StoreFailure.h"
#include "app/common/logic/poipage/POIHtmlBuilder.h"
#include "app/handheld/platform/HhLauncher.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"
#include "base/workspace/IconMgr.h"

std::u16string HhPageEnv_C::ProgramFolder() const { return mgr_.GetProgramFolder().Str(); }

std::u16string HhPageEnv_C::AttachFilePath(std::u16string_view name) const {
    return mgr_.GetAttachFilePath(name).Str();
}

std::u16string HhPageEnv_C::IconPath(std::u16string_view iconName) const {
    // No icon path without an open project or an icon name.
    if (!mgr_.IsPrjOpen() || iconName.empty()) return {};
    return ProjectIconMgr::GetInstance().GetIconPath(iconName).Str();
}

kwnDB_S* HhPageEnv_C::ProjectDB() const {
    kwnPrjDB_S* prj = mgr_.GetPrjDBHandle();
    // Null when no project is open, which the builder and Poi() both rely on.
    return kwnIsOpen(prj) ? prj->db.get() : nullptr;
}

POIPageContext_S HhPageEnv_C::LinkContext(kwnPoiRec_S* poi, bool notesSummary) const {
    POIPageContext_S context;
    context.db = ProjectDB();
    context.poiId = poi ? poi->id : 0;
    context.notesSummary = notesSummary;
    // The attachment folder is the only file folder links may reach, and only while a project is
    // open.
    if (mgr_.IsPrjOpen() && !mgr_.GetAttachFolder().IsEmpty()) context.fileFolders.push_back(mgr_.GetAttachFolder().Str());
    return context;
}

HhPageModel_C::HhPageModel_C(handheld::PrjWorkspaceMgr_C& mgr, HhPageEditors_V& editors, const HhLauncher_C& launcher,
                             kwnPoiRec_S* poi, int mode)
    : mgr_(mgr), editors_(editors), launcher_(launcher), env_(mgr), router_(*this), mode_(mode) {
    // An unknown mode falls back to details, e.g. mode 7 becomes 0.
    if (mode_ != hhPageDetails && mode_ != hhPageNotes && mode_ != hhPageEdit) mode_ = hhPageDetails;
    // The id is kept only when the POI belongs to the open project's database; otherwise poiId_
    // stays 0 and the page has no POI.
    if (poi && kwnLiveRecDB(poi) == env_.ProjectDB()) poiId_ = poi->id;
}

kwnPoiRec_S* HhPageModel_C::Poi() const {
    return poiId_ ? kwnGetLive<kwnPoiRec_S>(env_.ProjectDB(), kwnObjPOI, poiId_) : nullptr;
}

const std::u16string& HhPageModel_C::RebuildPage() {
    kwnPoiRec_S* poi = Poi();
    // The summary lists every note whichever POI its last note link named.
    kwnPoiRec_S* shown = mode_ == hhPageNotes ? nullptr : poi;
    POIHtmlBuilder_C(env_, shown, POIPageVariant_E::Handheld).Build(page_, mode_);
    router_.SetContext(env_.LinkContext(shown, mode_ == hhPageNotes));
    ++builds_;
    return page_;
}

bool HhPageModel_C::OnLink(std::u16string_view url) {
    router_.Route(url);
    // Route may call EditPoiName, EditField or AddNote, which set pending_; the result tells the
    // caller an editor waits.
    return HasPending();
}

void HhPageModel_C::EditPoiName(kwnPoiRec_S*) { setPending(pendingName); }

void HhPageModel_C::EditField(kwnPoiRec_S*, kwnFieldDefRec_S* field) {
    pendingField_ = field->id;
    setPending(pendingField);
}

void HhPageModel_C::AddNote(kwnPoiRec_S* poi) {
    // On the summary the link names the POI, which becomes the dialog's.
    poiId_ = poi->id;
    setPending(pendingNote);
}

void HhPageModel_C::setPending(pending_E pending) {
    // onPending fires only on the change from nothing pending; a second link replaces the request
    // without a second call.
    const bool told = pending_ != pendingNone;
    pending_ = pending;
    if (!told && onPending) onPending();
}

void HhPageModel_C::RunPending() {
    const pending_E pending = pending_;
    // The request is cleared first, so a POI that has gone since the link still drops it.
    pending_ = pendingNone;
    kwnPoiRec_S* poi = Poi();
    if (pending == pendingNone || !poi) return;
    switch (pending) {
        case pendingName:
            editors_.EditPoiName(poi);
            break;
        case pendingField: {
            // The field is looked up again by id, since its record may have been removed before
            // RunPending ran.
            auto* field = kwnGetLive<kwnFieldDefRec_S>(env_.ProjectDB(), kwnObjValD, pendingField_);
            // A cancelled or unchanged field leaves the page as it is.
            if (!field || !editors_.EditField(poi, field)) return;
            break;
        }
        case pendingNote:
            editors_.TakeNote(poi);
            break;
        case pendingNone:
            return;
    }
    // Reached after the name and note editors always, after the field editor only when it reported
    // a change.
    RebuildPage();
}

void HhPageModel_C::Dial(std::u16string_view number) {
    std::string error;
    launched(launcher_.Dial(number, error), error);
}

bool HhPageModel_C::OpenWeb(std::u16string_view url) {
    std::string error;
    launched(launcher_.OpenUrl(url, error), error);
    return false;
}

bool HhPageModel_C::OpenFile(std::u16string_view path, std::u16string_view) {
    std::string error;
    launched(launcher_.OpenFile(path, error), error);
    return false;
}

void HhPageModel_C::launched(bool ok, const std::string& error) {
    if (ok) return;
    // A failed launch is shown only when the manager has prompts; otherwise it passes silently.
    if (PrjPrompts_V* prompts = mgr_.GetPrompts()) prompts->ShowInfo(vuUtf8ToUtf16(error));
}

void HhPageModel_C::ToggleEdit() {
    // The notes summary has no edit mode; Edit does nothing there.
    if (mode_ == hhPageNotes) return;
    mode_ = mode_ == hhPageEdit ? hhPageDetails : hhPageEdit;
    RebuildPage();
}

void HhPageModel_C::TakeNote() {
    kwnPoiRec_S* poi = Poi();
    if (!poi) return;
    editors_.TakeNote(poi);
    RebuildPage();
}

bool HhPageModel_C::DeletePoi() {
    kwnPoiRec_S* poi = Poi();
    if (!poi) return false;
    // The database is read before kwnDeletePoi, while the record is still live, so the failure
    // text has it.
    kwnDB_S* db = kwnLiveRecDB(poi);
    if (!kwnDeletePoi(poi)) {
        ShowStoreFailure(mgr_.GetPrompts(), StoreFailureText(db));
        return false;
    }
    // Clearing the id makes Poi() return none from now on.
    poiId_ = 0;
    // The map view and the lists drop the record before anything draws it again.
    if (PrjDocument_V* document = mgr_.GetDocument()) document->UpdateAllViews(0);
    return true;
}
