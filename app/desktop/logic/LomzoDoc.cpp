/*
 * Acts as the desktop document over the workspace manager. It runs the project operations, owns
 * the list of map views made by the view factory together with the table from map record to view,
 * and tells the views and the panes of changes through Announce. Each operation that can discard
 * edits first goes through SaveModified. Long workspace calls run inside a busy or progress scope,
 * and a failure shows its error box through steps_. When the manager no longer has a project open,
 * the document drops to the state without a project. Commands may pass through the recorder, which
 * exists only while recording is on. docProject_C gives the panes their access to the document.
 */
#include "app/desktop/logic/LomzoDoc.h"

#include <algorithm>

#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/DesktopStartup.h"
#include "app/desktop/logic/PrjCmdObj.h"
#include "base/files/FolderUtil.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnRecords.h"
#include "base/settings/WorkspaceFolders.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/workspace/ProjectArchive.h"

CLomzoDoc::CLomzoDoc(PrjWorkspaceMgr_C& mgr, PrjPrompts_V& prompts) : mgr_(mgr), prompts_(prompts) {}

CLomzoDoc::~CLomzoDoc() {
    // The recorder is dropped first; then each view is reset and handed to the factory to be
    // destroyed.
    SetRecording(false);
    CloseAllMapWnds();
}

prjCmdObj_C* CLomzoDoc::Recorder() {
    // The recorder is made on first use, only while recording is on, and writes to cmd.log in the
    // program folder. Turning recording off destroys it, and turning it back on makes a new one at
    // the next call.
    if (!recorder_ && recording_) {
        const vuWString_C folder = SetFinalSlash(mgr_.GetProgramFolder(), true);
        recorder_ = std::make_unique<prjCmdObj_C>(*this, JoinPath(folder, u"cmd.log", false).Str());
    }
    return recorder_.get();
}

void CLomzoDoc::SetRecording(bool on) {
    recording_ = on;
    if (!on) recorder_.reset();
}

// Both the manager's open project and the document's own path name are needed.
bool CLomzoDoc::HasProject() const { return mgr_.IsPrjOpen() && !pathName_.IsEmpty(); }

void CLomzoDoc::SetModifiedFlag(bool modified) {
    modified_ = modified;
    const vuWString_C name = mgr_.GetPrjName();
    // "Untitled" without a project name, else the name with "*" when modified. The frame is told
    // even when the title did not change.
    title_ = name.IsEmpty() ? vuWString_C(u"Untitled") : vuWString_C(modified ? name.Str() + u"*" : name.Str());
    frame_->OnTitleChanged(title_.Str());
}

// A hint of 0 stands for a change of objects.
void CLomzoDoc::UpdateAllViews(int hint) { Announce(hint != 0 ? hint : docChangeObjects); }

namespace {

// The selected record, live; none.
kwnRec_S* selectedRec(const PrjWorkspaceMgr_C& mgr, const docSelection_S& selection) {
    kwnPrjDB_S* prj = mgr.IsPrjOpen() ? mgr.GetPrjDBHandle() : nullptr;
    return prj && prj->db ? DocSelectedRec(prj->db.get(), selection) : nullptr;
}

}  // namespace

void CLomzoDoc::Announce(int what) {
    // A change of objects may have deleted the selected record. The selection then keeps its map,
    // its other two fields are zeroed, and the notice also reports a selection change.
    if ((what & docChangeObjects) && !selection_.IsEmpty() && !selectedRec(mgr_, selection_)) {
        selection_ = docSelection_S{selection_.mapId, 0, 0};
        what |= docChangeSelection;
    }
    if (what == 0) return;
    // A view's handler may close views (a map removed while the notice runs): each view is
    // looked up in the table again before it is told, so a closed one is never called; a view
    // opened meanwhile hears the next notice.
    const std::vector<DocMapView_V*> views = views_;
    for (DocMapView_V* view : views)
        if (std::find(views_.begin(), views_.end(), view) != views_.end()) view->OnUpdate(what);
    panes_.OnUpdate(what);
}

void CLomzoDoc::Announce(int what, const docSelection_S& selection) {
    // Only a different selection adds the selection flag, so Announce(0, current selection) tells
    // nobody.
    if (!(selection == selection_)) {
        selection_ = selection;
        what |= docChangeSelection;
    }
    Announce(what);
}

void CLomzoDoc::PrjClosed() { steps_.EnterNoProject(); }

// --- the save question -------------------------------------------------------------------------

bool CLomzoDoc::SaveModified() {
    // Without edits or without a project there is nothing to ask, and the caller goes on.
    if (!modified_ || !HasProject()) return true;
    const vuWString_C text = vuFormat(u"Save changes to %s?", pathName_);
    switch (prompts_.AskYesNoCancel(text.Str(), PrjPrompts_V::answerYes)) {
    case PrjPrompts_V::answerYes:
        {
            prjCmdObj_C* cmd = Recorder();
            // While recording, the save goes through the recorder. A failed save stops the
            // caller's operation and keeps the mark.
            if (!(cmd ? cmd->SavePrj() : SavePrj())) return false;
        }
        break;
    case PrjPrompts_V::answerNo: break;
    // Cancel, or any other answer, stops the operation.
    default: return false;
    }
    // After No the mark is cleared too, so the next operation does not ask again.
    SetModifiedFlag(false);
    return true;
}

bool CLomzoDoc::CanCloseFrame() {
    if (!SaveModified()) return false;
    // SaveModified returns early without a project even when marked; this drops the star from the
    // title.
    if (modified_) SetModifiedFlag(false);
    return true;
}

// --- project operations ------------------------------------------------------------------------

bool CLomzoDoc::NewPrj(std::u16string_view name, std::u16string_view templateName) {
    if (!SaveModified()) return false;
    if (modified_) SetModifiedFlag(false);
    PrjErr err = prjErrOk;
    {
        docBusy_C busy(*frame_);
        if (templateName.empty()) mgr_.CreatePrj(name, err);
        else mgr_.CreatePrjFromTemplate(templateName, name, err);
    }
    if (err != prjErrOk) {
        // A missing template is named in its message, not the new project.
        steps_.ShowError(err, err == prjErrNoSuchTemplate ? templateName : name);
        // A failed create may have closed the open project; only then does the document drop to no
        // project. Otherwise the old project stays as it was.
        if (!mgr_.IsPrjOpen()) steps_.EnterNoProject();
        return false;
    }
    // The old contents are emptied only once the new project exists.
    steps_.DeleteContents();
    modified_ = false;
    steps_.SetPathName(mgr_.GetPrjName().Str());
    // A project made from a template may hold maps: they show now, as when it is next opened.
    OpenPrjMapWnds();
    Announce(docChangeOpened);
    SetModifiedFlag(false);  // the views marked it while opening
    return true;
}

bool CLomzoDoc::OpenPrj(std::u16string_view name) {
    if (!SaveModified()) return false;
    if (modified_) SetModifiedFlag(false);
    // Unlike NewPrj, the contents are emptied before opening, so a failed open leaves the views
    // empty even when the old project stays open.
    steps_.DeleteContents();
    PrjErr err = prjErrOk;
    {
        docBusy_C busy(*frame_);
        mgr_.OpenPrj(name, err);
    }
    if (err != prjErrOk) {
        steps_.ShowError(err, name);
        if (!mgr_.IsPrjOpen()) steps_.EnterNoProject();
        return false;
    }
    steps_.SetPathName(mgr_.GetPrjName().Str());
    // Missing pictures are rebuilt before OpenPrjMapWnds makes the views that load them.
    steps_.RebuildMissingMapImages();
    OpenPrjMapWnds();
    Announce(docChangeOpened);
    SetModifiedFlag(false);  // the views marked it while opening
    return true;
}

bool CLomzoDoc::SavePrj() {
    // No error box here; a failure only keeps the mark.
    if (mgr_.SavePrj() != prjErrOk) return false;
    SetModifiedFlag(false);
    return true;
}

bool CLomzoDoc::SaveAsPrj(std::u16string_view name) {
    PrjErr err = prjErrOk;
    PrjDB_C* opened;
    docViewPlaces_S kept = steps_.ViewPlaces();  // the views close with the old project
    {
        docBusy_C busy(*frame_);
        opened = mgr_.SaveAsPrj(name, err);
    }
    // A null database counts as a failure even when err is ok.
    if (!opened || err != prjErrOk) {
        // The reason reaches the user; the Save As dialog stays open for another name.
        steps_.ShowError(err, name);
        if (!mgr_.IsPrjOpen()) steps_.EnterNoProject();
        return false;
    }
    // The old project's views closed with it (PrjClosed) before these open.
    modified_ = false;
    // A project saved under a new name starts unmodified.
    steps_.ShowUnderNewName(false, std::move(kept));
    return true;
}

bool CLomzoDoc::SavePrjAsTemplate(std::u16string_view name) {
    // An existing template is replaced only after OK; Cancel returns false with nothing saved.
    if (mgr_.TemplateExists(name)) {
        const vuWString_C text = prjErrMessage(prjErrTemplateExists, name);
        if (prompts_.AskOkCancel(text.Str(), PrjPrompts_V::answerOk) != PrjPrompts_V::answerOk) return false;
    }
    PrjErr err;
    {
        docBusy_C busy(*frame_);
        err = mgr_.SavePrjAsTemplate(name);
    }
    if (err != prjErrOk) {
        steps_.ShowError(err, name);
        return false;
    }
    return true;
}

bool CLomzoDoc::RenamePrj(std::u16string_view oldName, std::u16string_view newName) {
    const vuWString_C openName = mgr_.GetPrjName();
    // Views are kept and reopened only when the project renamed is the open one; renaming another
    // project leaves them alone.
    const bool isOpen = mgr_.IsPrjOpen() && !openName.IsEmpty() && openName == oldName;
    docViewPlaces_S kept = isOpen ? steps_.ViewPlaces() : docViewPlaces_S();
    PrjErr err;
    {
        docBusy_C busy(*frame_);
        err = mgr_.RenamePrj(oldName, newName);
    }
    if (err != prjErrOk) {
        steps_.ShowError(err, oldName);
        return false;
    }
    if (isOpen) {
        // The unsaved edits stay with the renamed project: its mark is kept.
        steps_.ShowUnderNewName(modified_, std::move(kept));
    }
    return true;
}

bool CLomzoDoc::DeletePrj(std::u16string_view name) {
    const vuWString_C openName = mgr_.GetPrjName();
    const bool isOpen = mgr_.IsPrjOpen() && !openName.IsEmpty() && openName == name;
    if (isOpen) {
        const vuWString_C text = vuFormat(u"Delete current active project - %s?", name);
        if (prompts_.AskOkCancel(text.Str(), PrjPrompts_V::answerOk) != PrjPrompts_V::answerOk) return false;
    }
    PrjErr err;
    {
        docBusy_C busy(*frame_);
        err = mgr_.DeletePrj(name);
    }
    // The delete may have closed the open project even when it failed, so the state is checked
    // before the error is handled.
    if (!mgr_.IsPrjOpen() && !pathName_.IsEmpty()) steps_.EnterNoProject();
    if (err != prjErrOk) {
        steps_.ShowError(err, name);
        return false;
    }
    // Views hear of the close only when the open project was the one deleted.
    if (isOpen) Announce(docChangeClosed);
    return true;
}

vuWString_C CLomzoDoc::ImportArchive(std::u16string_view archivePath, PrjErr& err, std::u16string* why) {
    err = prjErrOk;
    vuWString_C name;
    std::u16string reason;
    {
        DocProgressRun_C progress(frame_->GetProgressWindow(), u"Import Project", archivePath);
        name = ::ImportPrj(mgr_, archivePath, err, progress.Get(), reason);
    }
    // The reason is passed back on failure as well.
    if (why) *why = reason;
    // An import that replaced the open project closed it (PrjClosed): no project now.
    if (!mgr_.IsPrjOpen() && !pathName_.IsEmpty()) steps_.EnterNoProject();
    // A success that yields no name counts as a failure to open.
    if (err == prjErrOk && name.IsEmpty()) err = prjErrOpenPrj;
    return err == prjErrOk ? name : vuWString_C();
}

vuWString_C CLomzoDoc::ImportPrj(std::u16string_view archivePath) {
    PrjErr err = prjErrOk;
    const vuWString_C name = ImportArchive(archivePath, err);
    // The error box names the archive path, not the project.
    if (err != prjErrOk) steps_.ShowError(err, archivePath);
    return name;
}

bool CLomzoDoc::ExportPrj(std::u16string_view archivePath) {
    if (!HasProject()) {
        // The message gets an empty name.
        steps_.ShowError(prjErrNoProject, u"");
        return false;
    }
    PrjErr err = prjErrOk;
    {
        DocProgressRun_C progress(frame_->GetProgressWindow(), u"Export Project", archivePath);
        std::u16string why;  // the message names the archive, as it always has
        err = ::ExportPrj(mgr_, mgr_.GetPrjName().Str(), archivePath, progress.Get(), why);
    }
    if (err != prjErrOk) {
        steps_.ShowError(err, archivePath);
        return false;
    }
    return true;
}

// --- maps ----------------------------------------------------------------------------------------

DocMapView_V* CLomzoDoc::FindMapView(const kwnMapRec_S* map) const {
    // The table is keyed by record pointer; the overload taking an id searches the views linearly
    // instead.
    const auto it = mapViewTable_.find(map);
    return it == mapViewTable_.end() ? nullptr : it->second;
}

DocMapView_V* CLomzoDoc::FindMapView(int32_t mapId) const {
    for (DocMapView_V* view : views_)
        if (view->GetMapRec() && view->GetMapRec()->id == mapId) return view;
    return nullptr;
}

void CLomzoDoc::CloseAllMapWnds() {
    // The list is moved out first, so any notice sent while views are reset or destroyed reaches
    // none of them. Without a factory the views are only forgotten.
    const std::vector<DocMapView_V*> views = std::move(views_);
    views_.clear();
    mapViewTable_.clear();
    placesToRestore_.clear();
    active_ = nullptr;
    globalView_ = nullptr;
    selection_ = {};  // nothing is selected on a view that is gone
    if (!factory_) return;
    factory_->ShowMapView(nullptr);
    for (DocMapView_V* view : views) {
        view->ResetView();
        factory_->DestroyMapView(view);
    }
}

DocMapView_V* CLomzoDoc::OpenMapWnd(kwnMapRec_S* map, bool activate) {
    if (!factory_ || !map) return nullptr;
    // fMapGlobal == 1 marks the global map, whose title is fixed.
    const bool global = map->fMapGlobal == 1;
    const vuWString_C title = global ? vuWString_C(u"Global Map") : vuWString_C(map->fName ? map->fName : u"");
    DocMapView_V* view = factory_->CreateMapView(title.Str());
    // A view the factory fails to make leaves both tables unchanged.
    if (!view) return nullptr;
    views_.push_back(view);
    mapViewTable_[map] = view;
    if (global) globalView_ = view;
    active_ = view;
    factory_->ShowMapView(view);
    view->ResetView();
    view->SetMapRec(map);
    // Opening a view marks the document, which is why NewPrj and OpenPrj clear the mark after
    // opening their views.
    SetModifiedFlag(true);
    panes_.ProjectTree().AddProjectTreeItem(map, title.Str(), map->fBeCal == 1, global);
    if (activate) {
        // Shown as a map chosen in the project tree is: its picture, the POI list and the overview.
        ActivateMapWnd(view);
        panes_.ProjectTree().SelectProjectTreeItem(map);
    }
    return view;
}

void CLomzoDoc::ActivateMapWnd(DocMapView_V* view) {
    // A pointer that is no longer in the list is ignored.
    if (!view || std::find(views_.begin(), views_.end(), view) == views_.end()) return;
    active_ = view;
    // The picture is made on first activation. The global view builds its calibration and image;
    // any other view loads its file from the workspace.
    if (!view->HasImage()) {
        kwnMapRec_S* map = view->GetMapRec();
        if (view == globalView_) {
            view->BuildGlobalCalibration();
            view->CreateGlobalImage();
        } else if (map) {
            view->LoadMapImage(mgr_.GetMapImagePath(map->fFile ? map->fFile : u"").Str());
        }
        if (map && view->HasImage()) {
            // A place waiting for this map is applied once, only after a picture exists, and then
            // dropped.
            if (const auto place = placesToRestore_.find(map->id); place != placesToRestore_.end()) {
                view->SetPlace(place->second);
                placesToRestore_.erase(place);
            }
        }
    }
    if (factory_) factory_->ShowMapView(view);
    view->OnActivated();
    panes_.PoiList().OnMapViewActivated(view);
    panes_.Overview().FollowMapView(view);
    ShowZoom();
}

DocMapView_V* CLomzoDoc::OpenGlobalMapWnd() {
    // There is at most one global view, and it opens only for a calibrated global map (fBeCal ==
    // 1).
    if (globalView_) return globalView_;
    kwnPrjDB_S* prjDB = mgr_.GetPrjDBHandle();
    kwnMapRec_S* global = prjDB && prjDB->db ? kwnFindGlobalMap(prjDB) : nullptr;
    if (!global || global->fBeCal != 1) return nullptr;
    // OpenMapWnd makes the new view active even without activation, so the view shown before is
    // activated and selected again.
    DocMapView_V* shown = active_;
    DocMapView_V* view = OpenMapWnd(global, false);
    if (shown) {
        ActivateMapWnd(shown);
        panes_.ProjectTree().SelectProjectTreeItem(shown->GetMapRec());
    }
    return view;
}

void CLomzoDoc::OpenPrjMapWnds() {
    panes_.ProjectTree().ResetProjectTree(title_.Str());
    panes_.TypeTree().InitTypeTree();
    kwnPrjDB_S* prjDB = mgr_.GetPrjDBHandle();
    if (!prjDB || !prjDB->db) return;
    kwnMapRec_S* global = kwnFindGlobalMap(prjDB);
    // The global map opens first, and only when calibrated.
    if (global && global->fBeCal == 1) OpenMapWnd(global, false);
    kwnObjList_S maps;
    kwnQueryMaps(prjDB->db.get(), &maps, 1, 0, 0);
    DocMapView_V* first = nullptr;
    for (kwnObjNode_S* node = maps.head; node; node = node->next) {
        DocMapView_V* view = OpenMapWnd(static_cast<kwnMapRec_S*>(node->rec), false);
        if (!first) first = view;
    }
    // The root's first child is selected and shown (the global map when it has a view).
    DocMapView_V* show = globalView_ ? globalView_ : first;
    // With no maps found, nothing is shown, even when a global view exists.
    if (maps.count > 0 && show) {
        panes_.ProjectTree().SelectProjectTreeItem(show->GetMapRec());
        ActivateMapWnd(show);
    } else {
        panes_.ProjectTree().SelectProjectTreeItem(nullptr);
        active_ = nullptr;
        if (factory_) factory_->ShowMapView(nullptr);
        ShowZoom();
    }
}

void CLomzoDoc::InsertMap() {
    if (!HasProject()) return;
    // The shown map's POI tip would stay over the file choice.
    if (active_) active_->HidePOIInfoTip();
    PrjPrompts_V::fileChoice_S choice;
    choice.caption = u"Insert Map";
    choice.filter =
        u"Image File (BMP;JPEG;GIF;TIFF;PNG)|*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jfif;*.gif;*.tif;*.tiff;*.png;"
        u"*.BMP;*.DIB;*.RLE;*.JPG;*.JPEG;*.JPE;*.JFIF;*.GIF;*.TIF;*.TIFF;*.PNG"
        u"|BMP (*.BMP;*.DIB;*.RLE)|*.bmp;*.dib;*.rle;*.BMP;*.DIB;*.RLE"
        u"|JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)|*.jpg;*.jpeg;*.jpe;*.jfif;*.JPG;*.JPEG;*.JPE;*.JFIF"
        u"|GIF (*.GIF)|*.gif;*.GIF|TIFF (*.TIF;*.TIFF)|*.tif;*.tiff;*.TIF;*.TIFF|PNG (*.PNG)|*.png;*.PNG";
    // The filter picked last is offered again and is stored only after a choice.
    choice.filterIndex = lastMapFilterIndex_;
    const vuWString_C folder = FileChoiceFolder("map", userFolder_E::pictures);
    choice.defaultFolder = folder.Str();
    const std::vector<vuWString_C> paths = prompts_.ChooseFiles(choice);
    // A cancel, or an empty first path, changes nothing.
    if (paths.empty() || paths.front().IsEmpty()) return;
    lastMapFilterIndex_ = choice.filterIndex;
    KeepFileChoiceFolder("map", paths.front().Str());
    InsertMapFiles(paths);
}

void CLomzoDoc::InsertMapFiles(const std::vector<vuWString_C>& paths) {
    for (const vuWString_C& path : paths) {
        PrjErr err = prjErrOk;
        // The loop stops at the first file that fails; the files before it stay inserted. A null
        // map with an ok code is reported as prjErrCreateMap.
        kwnMapRec_S* map = mgr_.AddMapImage(path.Str(), err);
        if (!map || err != prjErrOk) {
            steps_.ShowError(err != prjErrOk ? err : prjErrCreateMap, path.Str());
            return;
        }
        // Without a factory no view is made, and only the mark is set.
        if (factory_) OpenMapWnd(map, true);
        else SetModifiedFlag(true);
    }
}

bool CLomzoDoc::RemoveMap(DocMapView_V* view) {
    const auto at = std::find(views_.begin(), views_.end(), view);
    // The global view, and any view not in the list, cannot be removed.
    if (!view || at == views_.end() || view == globalView_) return false;
    kwnMapRec_S* map = view->GetMapRec();
    if (!map) return false;
    // The view to show next: the one after it in the Project Tree, else the one before it (the
    // global map's included); without a tree, the next or previous one made.
    DocMapView_V* next = FindMapView(panes_.ProjectTree().ProjectTreeNeighbour(map));
    // The iterator is still valid here because the view has not yet been erased from the list.
    if (!next) next = at + 1 != views_.end() ? *(at + 1) : (at != views_.begin() ? *(at - 1) : nullptr);
    const vuWString_C name(map->fName ? map->fName : u"");
    const vuWString_C text = vuFormat(u"Are you sure you want to delete %s?", name);
    if (prompts_.Ask({u"", text.Str(), PrjPrompts_V::buttonsYesNo, PrjPrompts_V::iconNone, PrjPrompts_V::answerYes}) !=
        PrjPrompts_V::answerYes)
        return false;
    // The flag is read before the view is reset. When the view had two or more calibration points,
    // the global view's calibration is built again afterwards.
    const bool calibrated = view->GetCalibPointCount() >= 2;
    // The view lets go of the record before the map is deleted.
    mapViewTable_.erase(map);
    views_.erase(at);
    panes_.ProjectTree().RemoveProjectTreeItem(map);
    view->ResetView();
    const PrjErr err = mgr_.RemoveMapImage(map);
    // The overview lets go of the view before it goes; the next view shown is followed again.
    if (active_ == view) panes_.Overview().Clear();
    if (factory_) factory_->DestroyMapView(view);
    if (active_ == view) active_ = nullptr;
    // The error is shown after the view is gone; the view is removed either way.
    if (err != prjErrOk) steps_.ShowError(err, name.Str());
    if (calibrated && globalView_) globalView_->BuildGlobalCalibration();
    Announce(docChangeObjects);
    if (next) {
        panes_.ProjectTree().SelectProjectTreeItem(next->GetMapRec());
        ActivateMapWnd(next);
    } else {
        panes_.ProjectTree().SelectProjectTreeItem(nullptr);
        if (factory_) factory_->ShowMapView(nullptr);
        ShowZoom();
    }
    // The document is marked even when the removal failed, in which case the result is false.
    SetModifiedFlag(true);
    return err == prjErrOk;
}

// 100 % is shown when no view is active.
void CLomzoDoc::ShowZoom() { panes_.Status().ShowZoom(active_ ? active_->GetZoom() : 100); }

// --- the open project as the panes reach it ---------------------------------------------------------

kwnPrjDB_S* docProject_C::GetPrjDB() { return doc_.Manager().GetPrjDBHandle(); }
PrjDocument_V* docProject_C::GetDocument() { return &doc_; }
PrjPrompts_V* docProject_C::GetPrompts() { return &doc_.Prompts(); }
PrjWorkspaceMgr_C* docProject_C::GetWorkspace() { return &doc_.Manager(); }
bool docProject_C::HasProject() { return doc_.HasProject(); }
const docSelection_S& docProject_C::Selection() { return doc_.Selection(); }

bool docProject_C::Announce(int what, const docSelection_S& selection) {
    doc_.Announce(what, selection);
    // Always reports success.
    return true;
}

DocMapView_V* docProject_C::ShownMapView() { return doc_.GetActiveMapWnd(); }
DocMapView_V* docProject_C::MapViewOf(int32_t mapId) { return doc_.FindMapView(mapId); }

void docProject_C::ShowMap(const kwnMapRec_S* map) {
    if (DocMapView_V* view = doc_.FindMapView(map)) doc_.ActivateMapWnd(view);
}

void docProject_C::InsertMap() { doc_.InsertMap(); }

bool docProject_C::CanRemoveMap(const kwnMapRec_S* map) {
    DocMapView_V* view = doc_.FindMapView(map);
    DocMapView_V* global = doc_.GetGlobalMapWnd();
    // Requires the map's view to exist and not be the global view. The shown view must also exist
    // and not be the global one, whichever map is asked about.
    return view && doc_.GetActiveMapWnd() && doc_.GetActiveMapWnd() != global && view != global;
}

bool docProject_C::RemoveMap(const kwnMapRec_S* map) {
    DocMapView_V* view = doc_.FindMapView(map);
    return view && doc_.RemoveMap(view);
}

bool docProject_C::RenameProject(std::u16string_view oldName, std::u16string_view newName) {
    prjCmdObj_C* recorder = doc_.Recorder();
    // While recording, the rename goes through the recorder.
    return recorder ? recorder->RenamePrj(oldName, newName) : doc_.RenamePrj(oldName, newName);
}
