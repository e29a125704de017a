// Both programs' command tables through the one shared router: the handheld's catalogue with its
// map view and application handlers, the desktop's with its document target. A command reaches
// exactly the target its table names, a disabled one reaches none, and nothing a target serves
// is passed on to a later one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/common/logic/CommandRouter.h"
#include "app/desktop/logic/DesktopCommands.h"
#include "app/desktop/logic/DocCommandTarget.h"
#include "app/handheld/ui/HhCommands.h"
#include "tests/app/desktop/logic/desktopTestEnv.h"
#include "tests/app/handheld/tileview/areaMapTestProject.h"

namespace {

// Passes every question on to target and records which ids it ran.
class recordingTarget : public cmdTarget_V {
public:
    explicit recordingTarget(cmdTarget_V& target) : target_(target) {}
    bool OnCommand(int id) override {
        const bool served = target_.OnCommand(id);
        if (served) ran.push_back(id);
        return served;
    }
    bool OnUpdateCommand(int id, cmdState_S& state) override { return target_.OnUpdateCommand(id, state); }
    std::vector<int> ran;

private:
    cmdTarget_V& target_;
};

// A last target that takes whatever reaches it: nothing should.
class sinkTarget : public cmdTarget_V {
public:
    bool OnCommand(int id) override {
        ran.push_back(id);
        return true;
    }
    bool OnUpdateCommand(int id, cmdState_S& state) override {
        asked.push_back(id);
        state = {true, false};
        return true;
    }
    std::vector<int> ran, asked;
};

using handheldChain = areaMapProject_C;

TEST_F(handheldChain, EveryCatalogueCommandReachesTheViewOrTheApplicationAsItsTableSays) {
    std::vector<std::string> actions;
    hhAppActions_S app;
    app.projectManager = [&] { actions.push_back("project"); };
    app.mapList = [&] { actions.push_back("map list"); };
    app.search = [&] { actions.push_back("search"); };
    app.options = [&] { actions.push_back("options"); };
    app.about = [&] { actions.push_back("about"); };
    app.quit = [&] { actions.push_back("quit"); };
    cmdHandlerTable_C appTable;
    HhAddAppCommands(appTable, app);

    recordingTarget view(model_);
    recordingTarget appTarget(appTable);
    CommandRouter_C router;
    router.SetTarget(CommandRouter_C::slotView, &view);
    router.SetTarget(CommandRouter_C::slotApp, &appTarget);

    // No project: the view's commands are disabled and reach nobody, the application's run.
    model_.SetProject(nullptr);
    for (const HhCommand_S& c : HhCommandCatalogue()) {
        SCOPED_TRACE(c.id);
        cmdState_S state;
        EXPECT_TRUE(router.RouteUpdate(c.id, state)) << "every catalogue command has a target";
        EXPECT_EQ(!c.byView, state.enabled);
        EXPECT_TRUE(router.Route(c.id));
    }
    EXPECT_TRUE(view.ran.empty());
    EXPECT_EQ((std::vector<std::string>{"project", "map list", "search", "options", "about", "quit"}), actions);
    EXPECT_EQ(6u, appTarget.ran.size());

    // A map open: the view carries out its commands itself; none falls through to the application.
    model_.SetProject(&prj_);
    model_.OpenMap(a_);
    appTarget.ran.clear();
    std::vector<int> byView;
    for (const HhCommand_S& c : HhCommandCatalogue())
        if (c.byView) byView.push_back(c.id);
    for (int id : byView) EXPECT_TRUE(router.Route(id)) << id;
    EXPECT_EQ(byView, view.ran);
    EXPECT_TRUE(appTarget.ran.empty());

    cmdState_S labels;
    ASSERT_TRUE(router.RouteUpdate(hhCmdLabels, labels));
    EXPECT_EQ(model_.LabelsOn(), labels.checked) << "a check tool's state is the view's";
    cmdState_S details;
    ASSERT_TRUE(router.RouteUpdate(hhCmdDetails, details));
    EXPECT_FALSE(details.enabled) << "Details needs a selected POI";
}

using desktopChain = dtest::docTest;

TEST_F(desktopChain, DocumentCommandsOfTheCatalogueStopAtTheDocument) {
    struct recordingDialogs : DesktopDialogs_V {
        std::vector<std::string> opened;
        void ShowNewProject() override { opened.push_back("new"); }
        void ShowProjectManager() override { opened.push_back("manager"); }
        void ShowImportProject() override { opened.push_back("import"); }
    } dialogs;
    const std::vector<std::string>& opened = dialogs.opened;
    doc.Panes().SetDialogs(&dialogs);
    DocCommandTarget_C docTarget(doc);
    recordingTarget docRecorder(docTarget);
    sinkTarget later;
    CommandRouter_C router;
    router.SetSource(CommandRouter_C::slotView, [this]() -> cmdTarget_V* { return doc.GetActiveMapWnd(); });
    router.SetTarget(CommandRouter_C::slotDocument, &docRecorder);
    router.SetTarget(CommandRouter_C::slotApp, &later);

    // Every command of the catalogue that the document serves, without a project: each is
    // answered by the document (enabled or not) and never reaches the application.
    std::set<int> docServes;
    for (const desktopCommand_S& c : DesktopCommands()) {
        cmdState_S state;
        if (docTarget.OnUpdateCommand(c.id, state)) docServes.insert(c.id);
    }
    ASSERT_TRUE(docServes.count(cmdNewProject) && docServes.count(cmdAddNewPOI) && docServes.count(cmdZoomIn));
    for (int id : docServes) {
        SCOPED_TRACE(id);
        cmdState_S state;
        EXPECT_TRUE(router.RouteUpdate(id, state));
        router.Route(id);
    }
    EXPECT_TRUE(later.ran.empty() && later.asked.empty()) << "a command the document serves is not passed on";
    EXPECT_EQ((std::vector<std::string>{"new", "manager", "import"}), opened)
        << "only the commands enabled without a project ran";
    for (int id : docRecorder.ran)
        EXPECT_TRUE(id == cmdNewProject || id == cmdOpenProject || id == cmdImportProject || id == cmdZoomButton) << id;

    // A command the document does not serve goes on down the chain.
    EXPECT_TRUE(router.Route(cmdAppAbout));
    EXPECT_EQ(std::vector<int>{cmdAppAbout}, later.ran);
}

}  // namespace
