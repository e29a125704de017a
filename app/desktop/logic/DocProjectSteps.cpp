#include "app/desktop/logic/DocProjectSteps.h"

#include <utility>
#include <vector>

#include "app/desktop/logic/DesktopStartup.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "base/projectdb/kwnRecords.h"
#include "base/workspace/PrjWorkspaceMgr.h"

void docProjectSteps_C::EnterNoProject() {
    DeleteContents();
    doc_.pathName_.Empty();
    doc_.modified_ = false;
    doc_.title_ = vuWString_C(u"Untitled");
    doc_.frame_->OnTitleChanged(doc_.title_.Str());
    doc_.panes_.ProjectTree().ResetProjectTree(u"");
}

void docProjectSteps_C::DeleteContents() {
    doc_.selection_ = {};
    doc_.CloseAllMapWnds();
    doc_.panes_.Clear();
}

void docProjectSteps_C::SetPathName(std::u16string_view name) {
    doc_.pathName_ = vuWString_C(name);
    doc_.SetModifiedFlag(doc_.modified_);  // the title follows the name
}

// After Save As or Rename: the old views close before the new ones open under the project's new
// name, which the title and the tree's root take.
docViewPlaces_S docProjectSteps_C::ViewPlaces() const {
    docViewPlaces_S kept;
    for (DocMapView_V* view : doc_.views_) {
        if (view->HasImage() && view->GetMapRec()) kept.places[view->GetMapRec()->id] = view->GetPlace();
    }
    if (doc_.active_ && doc_.active_->GetMapRec()) kept.shownId = doc_.active_->GetMapRec()->id;
    return kept;
}

// Each view keeps its zoom and what it showed, and the map shown stays shown: the project is the
// same, only its name changed.
void docProjectSteps_C::ShowUnderNewName(bool modified, docViewPlaces_S kept) {
    doc_.CloseAllMapWnds();
    SetPathName(doc_.mgr_.GetPrjName().Str());
    doc_.placesToRestore_ = std::move(kept.places);
    doc_.OpenPrjMapWnds();
    for (DocMapView_V* view : doc_.views_) {
        if (view != doc_.active_ && view->GetMapRec() && view->GetMapRec()->id == kept.shownId) {
            doc_.panes_.ProjectTree().SelectProjectTreeItem(view->GetMapRec());
            doc_.ActivateMapWnd(view);
            break;
        }
    }
    doc_.SetModifiedFlag(modified);
    doc_.panes_.ProjectTree().SetProjectTreeRootText(doc_.pathName_.Str());
}

void docProjectSteps_C::ShowError(PrjErr code, std::u16string_view name) { ShowPrjErrorMsg(doc_.prompts_, code, name); }

// A handheld's project folder holds the maps' tiles, not their pictures: copied over the
// desktop's folder instead of merged with it, it leaves maps without a picture.
void docProjectSteps_C::RebuildMissingMapImages() {
    PrjWorkspaceMgr_C& mgr = doc_.mgr_;
    const std::vector<vuWString_C> files = mgr.ListMapImagesToRebuild();
    if (files.empty()) return;
    std::vector<vuWString_C> rebuilt;
    PrjErr err;
    {
        DocProgressRun_C progress(doc_.frame_->GetProgressWindow(), u"Rebuild Map Images", mgr.GetPrjName().Str());
        err = mgr.RebuildMapImages(files, progress.Get(), rebuilt);
    }
    if (!rebuilt.empty()) {
        std::u16string names;
        for (const vuWString_C& file : rebuilt) names += u"\n" + file.Str();
        doc_.prompts_.ShowInfo(vuFormat(u"These map pictures were missing from the project and were rebuilt from its "
                                        u"map tiles:%s", names));
    }
    // The maps left without a picture say so when they are shown.
    if (err != prjErrOk) doc_.prompts_.ShowError(mgr.GetLastErrorText());
}
