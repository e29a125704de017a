// The document's panes: emptying and refreshing reach every pane set, a pane taken out is
// told nothing more, and the zoom controls follow the shown view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/DocCommandTarget.h"
#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/properties/objPropertyStore.h"
#include "tests/app/desktop/logic/desktopTestEnv.h"

namespace {

using namespace dtest;

// Every pane at once, each call written as "pane verb".
struct paneLog_S {
    // Every fake pane appends to this one list, so the order of calls across panes can be compared
    // as a single sequence.
    std::vector<std::string> lines;
};

// The project tree fake records only updates, which is why the Clear expectations below hold no
// tree line.
struct logTree : ProjectTreePane_V {
    paneLog_S& log;
    explicit logTree(paneLog_S& l) : log(l) {}
    void OnUpdate(int hint) override { log.lines.push_back("tree update " + std::to_string(hint)); }
};
// A pane that is emptied and refreshed (types, list, pages, overview): "name clear", "name update N".
template <class Pane>
struct logPane : Pane {
    // A reference shared with the other fakes, so the paneLog_S must outlive the pane.
    paneLog_S& log;
    std::string name;
    logPane(paneLog_S& l, std::string n) : log(l), name(std::move(n)) {}
    void Clear() override { log.lines.push_back(name + " clear"); }
    void OnUpdate(int hint) override { log.lines.push_back(name + " update " + std::to_string(hint)); }
};
// The type tree also records being filled, which the last test counts and orders against its
// clear.
struct logTypes : logPane<TypeTreePane_V> {
    using logPane::logPane;
    void InitTypeTree() override { log.lines.push_back("types init"); }
};
// The store records only being emptied; its other calls are accepted and ignored.
struct logStore final : objPropertyStore_V {
    paneLog_S& log;
    explicit logStore(paneLog_S& l) : log(l) {}
    void RemoveAll() override { log.lines.push_back("store empty"); }
    void SetName(std::u16string_view) override {}
    int AddCategory(int, std::u16string_view, std::u16string_view) override { return 1; }
    void AddValue(int, const objProp_S&) override {}
};
struct logProps : PropertiesPane_V {
    paneLog_S& log;
    // Initialised from log, which is why log is declared before it: members are built in
    // declaration order.
    logStore store{log};
    explicit logProps(paneLog_S& l) : log(l) {}
    objPropertyStore_V* GetPropertyStore() override { return &store; }
    void LoadPropertyStore() override { log.lines.push_back("properties load"); }
};
struct logStatus : StatusPane_V {
    paneLog_S& log;
    explicit logStatus(paneLog_S& l) : log(l) {}
    void ShowZoom(int zoom) override { log.lines.push_back("zoom " + std::to_string(zoom)); }
};

// log is the first member, so it exists before any pane that holds a reference to it. SetInto
// hands all seven panes to a DocPanes_C.
struct allPanes_S {
    paneLog_S log;
    logTree tree{log};
    logTypes types{log, "types"};
    logProps props{log};
    logPane<PoiListPane_V> list{log, "list"};
    logPane<PoiPagesPane_V> pages{log, "pages"};
    logPane<OverviewPane_V> overview{log, "overview"};
    logStatus status{log};
    void SetInto(DocPanes_C& p) {
        p.SetProjectTree(&tree);
        p.SetTypeTree(&types);
        p.SetProperties(&props);
        p.SetPoiList(&list);
        p.SetPages(&pages);
        p.SetOverview(&overview);
        p.SetStatus(&status);
    }
};

using lines = std::vector<std::string>;

// Clear reaches the properties through their store, which is emptied and then loaded again.
// OnUpdate passes over the properties and the status pane, and the tree is updated but never
// cleared.
TEST(DocPanes, ClearAndUpdateReachEveryPaneUntilTheyAreTakenOut) {
    DocPanes_C panes;
    // With no pane set, both calls must simply do nothing.
    panes.Clear();  // the panes that do nothing
    panes.OnUpdate(1);
    allPanes_S all;
    all.SetInto(panes);

    panes.Clear();
    // Clearing also puts the status pane's zoom back to 100.
    EXPECT_EQ((lines{"store empty", "properties load", "list clear", "pages clear", "types clear", "overview clear",
                     "zoom 100"}),
              all.log.lines);
    all.log.lines.clear();
    panes.OnUpdate(7);
    EXPECT_EQ((lines{"tree update 7", "types update 7", "list update 7", "pages update 7", "overview update 7"}),
              all.log.lines);

    all.log.lines.clear();
    // Reset takes every pane out, so the calls after it reach none of them.
    panes.Reset();
    panes.Clear();
    panes.OnUpdate(7);
    EXPECT_EQ(lines{}, all.log.lines);
}

// The zoom shown in the status pane follows a zoom command on the shown view, and it returns to
// 100 when the project closes.
TEST_F(docTest, TheZoomControlsFollowTheShownViewAndAreClearedWithTheProject) {
    allPanes_S all;
    all.SetInto(doc.Panes());
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    doc.InsertMapFiles({picture("A.png")});
    all.log.lines.clear();
    // The command target is a temporary, since running the one command is all that is needed of
    // it.
    ASSERT_TRUE(DocCommandTarget_C(doc).OnCommand(cmdZoom200));
    EXPECT_EQ(lines{"zoom 200"}, all.log.lines);

    all.log.lines.clear();
    // The project is closed through the manager, not the document, and the panes are still
    // emptied.
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    EXPECT_NE(std::find(all.log.lines.begin(), all.log.lines.end(), "zoom 100"), all.log.lines.end());
    EXPECT_NE(std::find(all.log.lines.begin(), all.log.lines.end(), "list clear"), all.log.lines.end());
    // all is destroyed at the end of the test, so the document must let go of its panes first.
    doc.Panes().Reset();
}

// A map inserted into the project is the shown one: the overview and the POI list follow it, as
// they follow a map chosen in the project tree.
TEST_F(docTest, AnInsertedMapIsFollowedByTheOverviewAndThePoiList) {
    // Each fake keeps only the last view it was given, so after each insert it must hold the newly
    // shown view.
    struct followOverview : OverviewPane_V {
        DocMapView_V* followed = nullptr;
        void FollowMapView(DocMapView_V* view) override { followed = view; }
    } overview;
    struct followList : PoiListPane_V {
        DocMapView_V* activated = nullptr;
        void OnMapViewActivated(DocMapView_V* view) override { activated = view; }
    } poiList;
    doc.Panes().SetOverview(&overview);
    doc.Panes().SetPoiList(&poiList);
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    for (const char* name : {"A.png", "B.png"}) {
        SCOPED_TRACE(name);
        doc.InsertMapFiles({picture(name)});
        DocMapView_V* shown = doc.GetActiveMapWnd();
        ASSERT_NE(nullptr, shown);
        EXPECT_EQ(shown, overview.followed);
        EXPECT_EQ(shown, poiList.activated);
    }
    doc.Panes().Reset();
}

// The type tree is filled from each project made or opened, after the panes were emptied of the
// one before.
TEST_F(docTest, TheTypeTreeIsFilledForEveryProjectMadeOrOpened) {
    allPanes_S all;
    all.SetInto(doc.Panes());
    // Counts exact lines, so a second filling for one project would show up as 2.
    auto count = [&](const char* line) { return std::count(all.log.lines.begin(), all.log.lines.end(), line); };
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    EXPECT_EQ(1, count("types init"));
    ASSERT_TRUE(doc.SavePrj());
    ASSERT_TRUE(doc.NewPrj(u"Walk", u""));
    // The log is emptied after the project Walk is made, so only what opening Tour does is
    // counted.
    all.log.lines.clear();
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    EXPECT_EQ(1, count("types init"));
    // Both searches find the first occurrence, and the clear must come before the filling for the
    // opened project.
    const auto clear = std::find(all.log.lines.begin(), all.log.lines.end(), "types clear");
    const auto init = std::find(all.log.lines.begin(), all.log.lines.end(), "types init");
    EXPECT_LT(clear, init) << "emptied first";
    doc.Panes().Reset();
}

}  // namespace
