/*
 * Drives the project manager dialog. FillList takes a snapshot of the workspace's project names
 * into names_, and Open and Delete take indices into that snapshot, so FillList must run before
 * them. Open and AfterImport both end in OpenAndShow, which opens the project and hands its first
 * map to the opener callback. Delete and AfterImport mark the shared map-list cache changed, so
 * the next map list reads afresh.
 */
#include "app/handheld/ui/ProjMgrModel.h"

#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/files/FileNameList.h"
#include "base/project/PrjDocument.h"
#include "base/vusys/vuText.h"

namespace {

bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && vuWcsEqual(text.substr(0, prefix.size()), prefix, true);
}

}  // namespace

ProjMgrModel_C::ProjMgrModel_C(handheld::PrjWorkspaceMgr_C& mgr, handheld::PrjMapLists_C& cache, PrjPrompts_V* prompts,
                               HhMapOpener_F open)
    : mgr_(mgr), cache_(cache), prompts_(prompts), open_(std::move(open)) {}

int ProjMgrModel_C::FillList(std::u16string_view toSelect) {
    names_.clear();
    FileNameList prjs;
    mgr_.ListPrjs(prjs);
    for (int i = 0; i < prjs.GetCount(); ++i) names_.push_back(prjs.GetName(i));
    // An empty toSelect selects the first project. A text that starts no name gives -1, which Open
    // treats as no selection.
    if (names_.empty()) return -1;
    if (toSelect.empty()) return 0;
    for (size_t i = 0; i < names_.size(); ++i)
        if (startsWithNoCase(names_[i].Str(), toSelect)) return static_cast<int>(i);
    return -1;
}

ProjMgrModel_C::result_E ProjMgrModel_C::Open(int selected) {
    // An index outside the snapshot, such as -1, clears chosen_ and closes the dialog without
    // opening anything.
    if (selected < 0 || static_cast<size_t>(selected) >= names_.size()) {
        chosen_.Empty();
        return closeOk;
    }
    chosen_ = names_[static_cast<size_t>(selected)];
    return OpenAndShow(chosen_.Str());
}

ProjMgrModel_C::result_E ProjMgrModel_C::OpenAndShow(std::u16string_view name) {
    if (!HhOpenPrj(mgr_, name, prompts_)) return stayOpen;
    kwnMapRec_S* first = HhFindPrjMap(mgr_.GetPrjDBHandle(), u"");
    if (!first) return stayOpen;
    if (open_) open_(first);
    return closeOk;
}

bool ProjMgrModel_C::Delete(int selected) {
    if (selected < 0 || static_cast<size_t>(selected) >= names_.size() || !prompts_) return false;
    const vuWString_C name = names_[static_cast<size_t>(selected)];
    // The snapshot may be stale, so a project that has gone since FillList is neither asked about
    // nor deleted.
    if (!mgr_.PrjExists(name.Str())) return false;
    if (prompts_->AskYesNo(vuFormat(u"Are you sure you want to delete project %s?", name)) != PrjPrompts_V::answerYes)
        return false;
    if (mgr_.DeletePrj(name.Str()) != prjErrOk) {
        std::u16string text = vuFormat(u"Can not delete project %s. Files locked by other applications.", name);
        if (!mgr_.GetLastErrorText().empty()) text += u"\n" + mgr_.GetLastErrorText();
        prompts_->ShowInfo(text);
        return false;
    }
    // Erasing keeps names_ in step with the window's list, so later indices still address the same
    // entries.
    names_.erase(names_.begin() + selected);
    cache_.MarkPrjListChanged();
    return true;
}

ProjMgrModel_C::result_E ProjMgrModel_C::AfterImport(std::u16string_view imported) {
    showAgain_ = true;
    handedBack_ = vuWString_C(imported);
    // Only an empty import leaves showAgain_ true. A real import is opened at once, and its result
    // is ignored because the dialog closes either way.
    if (!imported.empty()) {
        chosen_ = handedBack_;
        OpenAndShow(imported);
        showAgain_ = false;
    }
    cache_.MarkPrjListChanged();
    return closeOk;
}
