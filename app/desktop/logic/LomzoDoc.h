// CLomzoDoc: the desktop program's one document, a plain controller of the open project.
//
// The project itself lives in the workspace manager; the document carries what the windows
// need of it: the title and the modified mark, the project operations that the recorded
// commands call (prjCmdObj_C) with the steps they share (DocProjectSteps.h), the save
// question, map insertion and removal, and the table from map record to map view. The
// commands of its menus (Save, Export, the zoom) are its command target's (DocCommandTarget.h). It talks to windows only
// through the prompts interface, the frame's and the panes' interfaces (DocFrame.h,
// DocPanes.h) and the map-view factory, so tests drive it without a display.
//
// States: no project (title "Untitled", no map views), project open, project open and modified
// (title + "*"). Whenever the manager closes the open project (open, new, save as, delete, an
// import that replaces it) it tells the document first (PrjClosed): every map view closes and
// the panes are cleared, so a failure after that point leaves the state without a project and
// nothing of the closed project is drawn again.
//
// Changes travel one way: after each write to the store (and each change of the selection, which
// the document owns as record ids) the document announces once what changed (DocChange.h), and
// every map view and pane refreshes from that notice. A pane reaches the views only through the
// document, never through a pointer of its own.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "app/desktop/logic/DocChange.h"
#include "app/desktop/logic/DocFrame.h"
#include "app/desktop/logic/DocMapView.h"
#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/logic/DocProject.h"
#include "app/desktop/logic/DocProjectSteps.h"
#include "base/project/PrjDocument.h"
#include "base/vusys/vuWString.h"
#include "base/workspace/PrjErr.h"

class CLomzoDoc;
class PrjWorkspaceMgr_C;
class prjCmdObj_C;
struct kwnMapRec_S;

// The open project as the panes and the map views reach it: the document's answers.
class docProject_C : public DocProject_V {
public:
    explicit docProject_C(CLomzoDoc& doc) : doc_(doc) {}
    kwnPrjDB_S* GetPrjDB() override;
    PrjDocument_V* GetDocument() override;
    PrjPrompts_V* GetPrompts() override;
    PrjWorkspaceMgr_C* GetWorkspace() override;
    bool HasProject() override;
    const docSelection_S& Selection() override;
    bool Announce(int what, const docSelection_S& selection) override;
    DocMapView_V* ShownMapView() override;
    DocMapView_V* MapViewOf(int32_t mapId) override;
    void ShowMap(const kwnMapRec_S* map) override;
    void InsertMap() override;
    bool CanRemoveMap(const kwnMapRec_S* map) override;
    bool RemoveMap(const kwnMapRec_S* map) override;
    bool RenameProject(std::u16string_view oldName, std::u16string_view newName) override;

private:
    CLomzoDoc& doc_;
};

class CLomzoDoc final : public PrjDocument_V {
public:
    CLomzoDoc(PrjWorkspaceMgr_C& mgr, PrjPrompts_V& prompts);
    ~CLomzoDoc();
    CLomzoDoc(const CLomzoDoc&) = delete;
    CLomzoDoc& operator=(const CLomzoDoc&) = delete;

    void SetFrame(DocFrame_V* frame) { frame_ = frame ? frame : &noFrame_; }
    // The frame's hooks; a frame that does nothing when none is set.
    DocFrame_V& Frame() const { return *frame_; }
    // The panes and the dialog factory (Panes().Dialogs()); each does nothing until the frame
    // sets its own.
    DocPanes_C& Panes() { return panes_; }
    void SetMapViewFactory(MapViewFactory_V* factory) { factory_ = factory; }
    MapViewFactory_V* GetMapViewFactory() const { return factory_; }
    PrjPrompts_V& Prompts() { return prompts_; }
    PrjWorkspaceMgr_C& Manager() { return mgr_; }
    // The open project as the panes and the map views reach it.
    DocProject_V& Project() { return project_; }

    // --- PrjDocument_V -----------------------------------------------------------------------
    bool IsModified() const override { return modified_; }
    // Stores the flag and sets the title: "Untitled" without a project, else the project name,
    // followed by "*" when modified.
    void SetModifiedFlag(bool modified) override;
    // Announce(hint), hint 0 standing for docChangeObjects.
    void UpdateAllViews(int hint) override;
    void PrjClosed() override;

    // --- changes and the selection ---------------------------------------------------------------
    // The one notice of a change: every map view, then every pane, is told what (docChange_E
    // bits) once. A change of objects whose selected record is gone clears the selection and
    // says so in the same notice.
    void Announce(int what);
    // The selection becomes selection, and one notice says what changed (and the selection,
    // when it is another now).
    void Announce(int what, const docSelection_S& selection);
    const docSelection_S& Selection() const { return selection_; }

    const vuWString_C& GetTitle() const { return title_; }
    // The open project's name as the document knows it; empty without a project.
    const vuWString_C& GetPathName() const { return pathName_; }
    bool HasProject() const;

    // --- the project operations (called by prjCmdObj_C) ----------------------------------------
    // Each returns false on failure or cancel; failures are shown with the error box, except
    // SavePrj's (the save question's caller keeps the window open). A failed SaveAsPrj shows
    // its reason and its dialog stays open.
    bool NewPrj(std::u16string_view name, std::u16string_view templateName);
    bool OpenPrj(std::u16string_view name);
    bool SavePrj();
    bool SaveAsPrj(std::u16string_view name);
    bool SavePrjAsTemplate(std::u16string_view name);
    bool RenamePrj(std::u16string_view oldName, std::u16string_view newName);
    bool DeletePrj(std::u16string_view name);
    // Import and export show their progress in the frame's progress window ("Import Project",
    // "Export Project"), which is gone before any error box.
    vuWString_C ImportPrj(std::u16string_view archivePath);
    bool ExportPrj(std::u16string_view archivePath);
    // The import without the command log and the error box (the start-up's import of an archive
    // named on the command line): the imported name, or empty with err set and, when given, why
    // set to the detailed reason.
    vuWString_C ImportArchive(std::u16string_view archivePath, PrjErr& err, std::u16string* why = nullptr);

    // --- closing -------------------------------------------------------------------------------
    // The save question for a modified project ("Save changes to %s?", Yes/No/Cancel). Yes
    // saves through the recorded commands (Recorder(); directly when there is none). False
    // when cancelled or when the save failed; the modified mark is cleared otherwise.
    bool SaveModified();
    // The main window may close: the save question; true clears the modified mark.
    bool CanCloseFrame();

    // --- maps ----------------------------------------------------------------------------------
    // Insert Map: the file choice, then each file becomes a map with its own view (activated);
    // the first that cannot be added shows the error box with its path and stops.
    void InsertMap();
    void InsertMapFiles(const std::vector<vuWString_C>& paths);
    // Remove Map of the view's map: the question, the removal in the workspace, the view
    // closed, the next (or previous) map shown. False when it did not happen.
    bool RemoveMap(DocMapView_V* view);
    // The views of the open project, in the order they were opened.
    const std::vector<DocMapView_V*>& GetMapViews() const { return views_; }
    DocMapView_V* GetActiveMapWnd() const { return active_; }
    // The view of a map; null when it has none.
    DocMapView_V* FindMapView(const kwnMapRec_S* map) const;
    DocMapView_V* FindMapView(int32_t mapId) const;
    DocMapView_V* GetGlobalMapWnd() const { return globalView_; }
    DocMapView_V* OpenMapWnd(kwnMapRec_S* map, bool activate);
    void ActivateMapWnd(DocMapView_V* view);
    // After the first calibration of a map of the project: the global map, calibrated now, gets
    // its view as when the project is opened again (first in the tree); the map shown stays
    // shown and selected. The view, the one it had already, or null when the global map is not
    // calibrated (or there is no project).
    DocMapView_V* OpenGlobalMapWnd();
    void CloseAllMapWnds();
    void OpenPrjMapWnds();

    // --- the recorded project commands ---------------------------------------------------------
    // The project commands of the dialogs, the Project Manager and the project tree go through
    // the recorder, which writes a line of test code to the command log ("cmd.log" in the
    // program folder) before it runs each. Made on first use while recording is on; none while
    // it is off (the commands then run straight).
    prjCmdObj_C* Recorder();
    // On: the next command starts the log. Off: the log gets its closing lines and is closed; a
    // run that recorded nothing leaves no log.
    void SetRecording(bool on);

    // --- zoom (the active view's) ----------------------------------------------------------------
    bool CanZoom() const { return active_ && active_->HasImage(); }
    // The status bar shows the active view's zoom (100 without one).
    void ShowZoom();

private:
    friend class docProjectSteps_C;  // the operations' shared steps work on this state

    PrjWorkspaceMgr_C& mgr_;
    PrjPrompts_V& prompts_;
    docProject_C project_{*this};
    docProjectSteps_C steps_{*this};
    DocFrame_V noFrame_;
    DocFrame_V* frame_ = &noFrame_;
    DocPanes_C panes_;
    MapViewFactory_V* factory_ = nullptr;
    bool modified_ = false;
    vuWString_C title_ = vuWString_C(u"Untitled");
    vuWString_C pathName_;
    int lastMapFilterIndex_ = 0;
    std::vector<DocMapView_V*> views_;                     // owned through the factory
    std::map<const kwnMapRec_S*, DocMapView_V*> mapViewTable_;
    DocMapView_V* active_ = nullptr;
    DocMapView_V* globalView_ = nullptr;
    docSelection_S selection_;
    // Places of the views closed by Save As or Rename, by map id: each view made anew takes
    // its place back when its picture loads.
    std::map<int32_t, DocViewPlace_S> placesToRestore_;
    bool recording_ = false;
    std::unique_ptr<prjCmdObj_C> recorder_;  // made by the first recorded command
};
