// The document's commands in the chain: which are enabled without and with a project and a
// shown map, the zoom menu's mark, and what running them does.
#include <gtest/gtest.h>

#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/DocCommandTarget.h"
#include "tests/app/desktop/logic/desktopTestEnv.h"

namespace {

using dtest::docTest;

// One expected outcome: whether OnUpdateCommand claims the command and, if it does, the enabled
// and checked values it must leave; name labels the row when a check fails.
struct stateRow {
    int id;
    bool served, enabled, checked;
    const char* name;
};

// Runs each row under a trace of its name, so a failure says which command it was.
void expectStates(DocCommandTarget_C& target, std::initializer_list<stateRow> rows) {
    for (const stateRow& r : rows) {
        SCOPED_TRACE(r.name);
        // The state starts as the opposite of what is expected, so a served command passes only if
        // its handler sets both flags itself; a handler that left them untouched would fail.
        cmdState_S s{!r.enabled, !r.checked};
        EXPECT_EQ(r.served, target.OnUpdateCommand(r.id, s));
        // A command the target does not serve is not judged on its state.
        if (!r.served) continue;
        EXPECT_EQ(r.enabled, s.enabled);
        EXPECT_EQ(r.checked, s.checked);
    }
}

// Without a project, only the commands that need nothing and the 100% button are enabled. The
// later blocks add a project, then a shown map at 125% and then at 133%.
TEST_F(docTest, CommandStatesFollowTheProjectAndTheShownMap) {
    DocCommandTarget_C target(doc);
    expectStates(target, {
        {cmdNewProject, true, true, false, "New: always"},
        {cmdOpenProject, true, true, false, "Open: always"},
        {cmdImportProject, true, true, false, "Import: always"},
        {cmdSaveProject, true, false, false, "Save: needs a project"},
        {cmdSaveProjectAs, true, false, false, "Save As: needs a project"},
        {cmdSaveAsTemplate, true, false, false, "Save As Template: needs a project"},
        {cmdExportProject, true, false, false, "Export: needs a project"},
        {cmdInsertMap, true, false, false, "Insert Map: needs a project"},
        {cmdRemoveMap, true, false, false, "Remove Map: needs a shown map"},
        {cmdZoom100Tool, true, false, false, "zoom: needs a picture"},
        {cmdZoom100, true, false, false, "zoom menu: no mark without a view"},
        {cmdAddNewPOI, true, false, false, "the view's command without a view"},
        {cmdZoomArea, true, false, false, "the view's command without a view"},
        {cmdZoomButton, true, true, false, "the 100% button: always"},
        {cmdAppAbout, false, false, false, "the application's, not the document's"},
        {cmdPrint, false, false, false, "printing is not the document's"},
    });

    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    expectStates(target, {
        {cmdSaveProject, true, true, false, "Save"},
        {cmdExportProject, true, true, false, "Export"},
        {cmdInsertMap, true, true, false, "Insert Map"},
        {cmdRemoveMap, true, false, false, "Remove Map: no map yet"},
    });

    doc.InsertMapFiles({picture("A.png")});
    // 125 is one of the menu's zooms, so that entry alone is expected to carry the check mark.
    doc.GetActiveMapWnd()->SetZoom(125);
    expectStates(target, {
        {cmdRemoveMap, true, true, false, "Remove Map: a map is shown"},
        {cmdZoom100Tool, true, true, false, "zoom to 100%"},
        {cmdZoomIn, true, true, false, "zoom in"},
        {cmdZoom125, true, true, true, "the view's zoom carries the mark"},
        {cmdZoom100, true, true, false, "another zoom does not"},
    });
    // 133 matches no menu entry, so no entry is marked, though all stay enabled.
    doc.GetActiveMapWnd()->SetZoom(133);
    expectStates(target, {
        {cmdZoom125, true, true, false, "a zoom not in the menu marks nothing"},
        {cmdZoom150, true, true, false, "a zoom not in the menu marks nothing"},
    });
}

TEST_F(docTest, CommandsRunTheDocumentAndItsDialogs) {
    struct recordingDialogs : DesktopDialogs_V {
        std::vector<std::string> opened;
        void ShowNewProject() override { opened.push_back("new"); }
        void ShowProjectManager() override { opened.push_back("manager"); }
        void ShowSaveAs() override { opened.push_back("save as"); }
        void ShowSaveAsTemplate() override { opened.push_back("template"); }
        void ShowImportProject() override { opened.push_back("import"); }
    } dialogs;
    // A read-only alias of what the fake dialogs recorded, in the order they were opened.
    const std::vector<std::string>& opened = dialogs.opened;
    // The fake dialogs live on this function's stack, so they are taken out again at the end
    // before they are destroyed.
    doc.Panes().SetDialogs(&dialogs);
    DocCommandTarget_C target(doc);

    // Each command is claimed even when it does nothing, which is why Save As and Save As Template
    // still return true here.
    for (int id : {cmdNewProject, cmdOpenProject, cmdImportProject, cmdSaveProjectAs, cmdSaveAsTemplate})
        EXPECT_TRUE(target.OnCommand(id));
    EXPECT_EQ((std::vector<std::string>{"new", "manager", "import"}), opened)
        << "Save As and Save As Template open nothing without a project";

    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    doc.InsertMapFiles({picture("A.png"), picture("B.png")});
    // Inserting maps marks the project modified, and the Save that follows must clear the mark.
    ASSERT_TRUE(doc.IsModified());
    EXPECT_TRUE(target.OnCommand(cmdSaveProject));
    EXPECT_FALSE(doc.IsModified()) << "Save saved";

    // B was inserted last, so it is the shown view that the zoom command and Remove Map act on.
    DocMapView_V* b = doc.GetActiveMapWnd();
    EXPECT_TRUE(target.OnCommand(cmdZoom200));
    EXPECT_EQ(200, b->GetZoom());
    EXPECT_TRUE(target.OnCommand(cmdRemoveMap));
    // No answer was queued, so the prompt's default lets the removal go ahead.
    EXPECT_EQ(std::vector<std::string>{"Are you sure you want to delete B?"}, prompts.asked);
    EXPECT_NE(b, doc.GetActiveMapWnd()) << "the shown map was removed";

    // A command outside the document's set is not claimed, and OnCommand returns false for it.
    EXPECT_FALSE(target.OnCommand(cmdAppAbout));
    EXPECT_TRUE(target.OnCommand(cmdAddNewPOI)) << "the view's command: nothing to do without it";

    // Saved as and as a template, with the project open now.
    for (int id : {cmdSaveProjectAs, cmdSaveAsTemplate}) EXPECT_TRUE(target.OnCommand(id));
    EXPECT_EQ((std::vector<std::string>{"new", "manager", "import", "save as", "template"}), opened);
    doc.Panes().SetDialogs(nullptr);
}

}  // namespace
