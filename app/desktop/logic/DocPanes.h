// The panes that the document and the map views keep up to date, one interface a pane (each in
// its folder under app/desktop/panes), and the dialog factory they open dialogs through.
//
// The document owns one DocPanes_C; the main frame sets its windows into it when it makes them
// and takes them out when it goes. A slot left empty is a pane that does nothing, so the
// document and the views run, and are tested, without windows.
#pragma once

#include <functional>

#include "app/desktop/dialogs/DesktopDialogs.h"
#include "app/desktop/logic/FrameLayout.h"
#include "app/desktop/panes/overview/OverviewPane.h"
#include "app/desktop/panes/pages/PoiPagesPane.h"
#include "app/desktop/panes/poilist/PoiListPane.h"
#include "app/desktop/panes/projecttree/ProjectTreePane.h"
#include "app/desktop/panes/properties/PropertiesPane.h"
#include "app/desktop/panes/status/StatusPane.h"
#include "app/desktop/panes/typetree/TypeTreePane.h"

class DocProject_V;

class DocPanes_C {
public:
    ProjectTreePane_V& ProjectTree() const { return *tree_; }
    TypeTreePane_V& TypeTree() const { return *types_; }
    PropertiesPane_V& Properties() const { return *props_; }
    PoiListPane_V& PoiList() const { return *list_; }
    PoiPagesPane_V& Pages() const { return *pages_; }
    OverviewPane_V& Overview() const { return *overview_; }
    StatusPane_V& Status() const { return *status_; }
    DesktopDialogs_V& Dialogs() const { return *dialogs_; }

    // Null: the pane that does nothing.
    void SetProjectTree(ProjectTreePane_V* p) { tree_ = p ? p : &noTree_; }
    void SetTypeTree(TypeTreePane_V* p) { types_ = p ? p : &noTypes_; }
    void SetProperties(PropertiesPane_V* p) { props_ = p ? p : &noProps_; }
    void SetPoiList(PoiListPane_V* p) { list_ = p ? p : &noList_; }
    void SetPages(PoiPagesPane_V* p) { pages_ = p ? p : &noPages_; }
    void SetOverview(OverviewPane_V* p) { overview_ = p ? p : &noOverview_; }
    void SetStatus(StatusPane_V* p) { status_ = p ? p : &noStatus_; }
    void SetDialogs(DesktopDialogs_V* d) { dialogs_ = d ? d : &noDialogs_; }
    // Every slot back to the pane that does nothing.
    void Reset();

    // The panes show nothing of a project: Properties, POI list, POI pages, type tree and
    // overview empty, the zoom controls at "100%".
    void Clear();
    // The document's notice to every pane (docChange_E bits).
    void OnUpdate(int what);

private:
    ProjectTreePane_V noTree_;
    TypeTreePane_V noTypes_;
    PropertiesPane_V noProps_;
    PoiListPane_V noList_;
    PoiPagesPane_V noPages_;
    OverviewPane_V noOverview_;
    StatusPane_V noStatus_;
    DesktopDialogs_V noDialogs_;
    ProjectTreePane_V* tree_ = &noTree_;
    TypeTreePane_V* types_ = &noTypes_;
    PropertiesPane_V* props_ = &noProps_;
    PoiListPane_V* list_ = &noList_;
    PoiPagesPane_V* pages_ = &noPages_;
    OverviewPane_V* overview_ = &noOverview_;
    StatusPane_V* status_ = &noStatus_;
    DesktopDialogs_V* dialogs_ = &noDialogs_;
};

// What a pane's window is given by the frame that places it.
struct paneHost_S {
    DocProject_V* project = nullptr;  // the program's open project; null in a frame without one (tests)
    // The frame shows the pane and selects its tab.
    std::function<void(framePane_E)> bringIntoView;
};
