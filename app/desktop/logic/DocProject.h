// What a pane or a map view reaches of the open project, in one interface: the project's
// database, the document and its modified mark, the prompts, the workspace manager, the
// selection and the change notice, the map views by their maps, and the Project Tree's map
// commands. A pane's own interface adds only the hooks of that pane (propEnv_V, typeTreeEnv_V,
// mapViewEnv_V); a pane's window gets the project from the frame (paneHost_S).
//
// Implemented over the document (CLomzoDoc::Project()); every hook answers as without a project
// by default, so panes and views run, and are tested, without one. A pane keeps no map view: it
// asks for the view of a map (by id) at each use, and a map closed meanwhile answers none.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/desktop/logic/DocChange.h"

class DocMapView_V;
class PrjDocument_V;
class PrjPrompts_V;
class PrjWorkspaceMgr_C;
struct kwnMapRec_S;
struct kwnPrjDB_S;

class DocProject_V {
public:
    virtual ~DocProject_V();

    // --- the open project
    // Its database; none when no project is open.
    virtual kwnPrjDB_S* GetPrjDB() { return nullptr; }
    virtual PrjDocument_V* GetDocument() { return nullptr; }
    // Questions and messages; none answers every question No and shows nothing.
    virtual PrjPrompts_V* GetPrompts() { return nullptr; }
    // The workspace manager (attached files, map pictures, the program folder).
    virtual PrjWorkspaceMgr_C* GetWorkspace() { return nullptr; }
    virtual bool HasProject() { return false; }
    // The document is marked modified (none: nothing).
    virtual void MarkModified();
    // The text reaches the user as an error box (no prompts: nowhere).
    virtual void ShowError(std::u16string_view text);

    // --- the selection, which the document owns
    virtual const docSelection_S& Selection() { return selection_; }
    // The selection becomes selection and the document announces what changed to every view
    // and pane. False when there is no document to announce it: the default keeps the
    // selection, and the view that asked takes the notice alone.
    virtual bool Announce(int /*what*/, const docSelection_S& selection) {
        selection_ = selection;
        return false;
    }
    // The selected record, live; none when nothing is selected or it is gone.
    kwnRec_S* SelectedRec();

    // --- the map views, looked up in the document's table at each use
    // The shown view; none.
    virtual DocMapView_V* ShownMapView() { return nullptr; }
    // The view of the map with this id; none when the map has no view (or is gone).
    virtual DocMapView_V* MapViewOf(int32_t /*mapId*/) { return nullptr; }

    // --- the maps, as the Project Tree offers them
    // The map's view is shown.
    virtual void ShowMap(const kwnMapRec_S* /*map*/) {}
    // Insert Map: the file choice, then the new maps.
    virtual void InsertMap() {}
    // Remove Map is offered for the map: neither it nor the shown map is the global map.
    virtual bool CanRemoveMap(const kwnMapRec_S* /*map*/) { return false; }
    // The question, then the map removed with its view; false when it did not happen.
    virtual bool RemoveMap(const kwnMapRec_S* /*map*/) { return false; }
    // The recorded rename of the open project; false when it failed (its error box was shown).
    virtual bool RenameProject(std::u16string_view /*oldName*/, std::u16string_view /*newName*/) { return false; }

private:
    docSelection_S selection_;
};

// A pane's interface (Env, derived from DocProject_V) whose project part is another's, the
// document's: the pane's own hooks are the deriving class's.
template <class Env>
class docProjectOf_T : public Env {
public:
    explicit docProjectOf_T(DocProject_V& project) : project_(project) {}

    kwnPrjDB_S* GetPrjDB() override { return project_.GetPrjDB(); }
    PrjDocument_V* GetDocument() override { return project_.GetDocument(); }
    PrjPrompts_V* GetPrompts() override { return project_.GetPrompts(); }
    PrjWorkspaceMgr_C* GetWorkspace() override { return project_.GetWorkspace(); }
    bool HasProject() override { return project_.HasProject(); }
    void MarkModified() override { project_.MarkModified(); }
    void ShowError(std::u16string_view text) override { project_.ShowError(text); }
    const docSelection_S& Selection() override { return project_.Selection(); }
    bool Announce(int what, const docSelection_S& selection) override { return project_.Announce(what, selection); }
    DocMapView_V* ShownMapView() override { return project_.ShownMapView(); }
    DocMapView_V* MapViewOf(int32_t mapId) override { return project_.MapViewOf(mapId); }
    void ShowMap(const kwnMapRec_S* map) override { project_.ShowMap(map); }
    void InsertMap() override { project_.InsertMap(); }
    bool CanRemoveMap(const kwnMapRec_S* map) override { return project_.CanRemoveMap(map); }
    bool RemoveMap(const kwnMapRec_S* map) override { return project_.RemoveMap(map); }
    bool RenameProject(std::u16string_view oldName, std::u16string_view newName) override {
        return project_.RenameProject(oldName, newName);
    }

    DocProject_V& Project() const { return project_; }

private:
    DocProject_V& project_;
};
