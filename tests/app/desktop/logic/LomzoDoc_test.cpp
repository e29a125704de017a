// The document against the real store in a scratch workspace: titles, the save question,
// the project operations' failure paths, the state without a project, and the map views.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/DocCommandTarget.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/vusys/vuFileFault.h"
#include "base/settings/WorkspaceFolders.h"
#include "base/tiles/TilePyramid.h"
#include "base/workspace/ProjectArchive.h"
#include "tests/app/desktop/logic/desktopTestEnv.h"

namespace {

using dtest::docTest;
using prjtest::failOn;
using prjtest::u8;
using P = PrjPrompts_V;
using strings = std::vector<std::string>;
using titles = std::vector<std::u16string>;

// Without a project the title is "Untitled" whatever the flag says. With one, it is the project's
// name, with "*" while modified; the frame and the tree root both follow it.
TEST_F(docTest, TitleFollowsTheProjectAndTheMark) {
    doc.SetModifiedFlag(true);
    EXPECT_EQ(u"Untitled", doc.GetTitle().Str()) << "no project: whatever the flag";
    ASSERT_TRUE(doc.NewPrj(u"Harbour", u""));
    EXPECT_EQ(u"Harbour", frame.title);
    EXPECT_EQ(u"Harbour", tree.root);
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag(true);
    EXPECT_EQ(u"Harbour*", frame.title);
    // Saving through the command clears the mark, and nothing is asked or shown on the way.
    DocCommandTarget_C(doc).OnCommand(cmdSaveProject);
    EXPECT_EQ(u"Harbour", frame.title);
    EXPECT_TRUE(prompts.log.empty());
}

// The question comes before New or Open only while the open project is modified. Its three answers
// cancel, save first, or drop the changes.
TEST_F(docTest, TheSaveQuestionGuardsNewAndOpen) {
    ASSERT_TRUE(doc.NewPrj(u"Alpha", u""));
    ASSERT_TRUE(doc.NewPrj(u"Beta", u""));  // not modified: no question
    EXPECT_TRUE(prompts.asked.empty());
    doc.SetModifiedFlag(true);

    // Cancel makes NewPrj return false before anything is created: no folder for Gamma exists
    // afterwards.
    prompts.answers = {P::answerCancel};
    EXPECT_FALSE(doc.NewPrj(u"Gamma", u""));
    EXPECT_EQ(strings{"Save changes to Beta?"}, prompts.asked);
    EXPECT_EQ(u"Beta*", doc.GetTitle().Str()) << "cancel leaves the open project untouched";
    EXPECT_FALSE(t.exists("ws/Gamma"));

    // Yes with a save that fails: false, still open and modified.
    {
        // While this object is in scope the named file operation fails. The save that Yes starts
        // therefore fails, and OpenPrj gives up.
        vuScopedFileFault_C fault(failOn(vuFileOp_E::Open, "new/bwuser.poi"));
        prompts.answers = {P::answerYes};
        EXPECT_FALSE(doc.OpenPrj(u"Alpha"));
    }
    EXPECT_EQ(u"Beta*", doc.GetTitle().Str());
    // The failed save is reported only through the false result, with no error box.
    EXPECT_TRUE(prompts.errors.empty()) << "the save of the question shows no box";

    prompts.answers = {P::answerNo};
    // The lower-case name still opens Alpha, and the title takes the spelling of the existing
    // folder.
    EXPECT_TRUE(doc.OpenPrj(u"alpha"));
    EXPECT_EQ(u"Alpha", doc.GetTitle().Str()) << "the name as the folder spells it";
    EXPECT_FALSE(doc.IsModified());

    // Closing the frame runs the same question, and Yes saves before allowing the close.
    doc.SetModifiedFlag(true);
    prompts.answers = {P::answerYes};
    EXPECT_TRUE(doc.CanCloseFrame());
    EXPECT_FALSE(doc.IsModified());
}

// Each failing operation shows exactly one box and leaves the open project Alpha as it was.
TEST_F(docTest, FailuresShowTheErrorBoxWithTheName) {
    ASSERT_TRUE(doc.NewPrj(u"Alpha", u""));
    struct row { std::function<bool()> op; const char* text; };
    const row rows[] = {
        {[&] { return doc.NewPrj(u"alpha", u""); }, "Name exists or is invaild. Please give another new name."},
        // The missing template is named, not the new project.
        {[&] { return doc.NewPrj(u"Beta", u"NoSuch"); }, "Template project 'NoSuch' is not exist."},
        {[&] { return doc.RenamePrj(u"Nothing", u"Else"); }, "Project - 'Nothing' is not exist."},
        {[&] { return doc.DeletePrj(u"Nothing"); }, "Project - 'Nothing' is not exist."},
        {[&] { return doc.SavePrjAsTemplate(u"a/b"); }, "Name exists or is invaild. Please give another new name."},
        {[&] { return !doc.ImportPrj(t.w("missing %s.bwm")).IsEmpty(); },
         nullptr},  // text checked below
    };
    // shown is emptied before each row, so after the loop it holds only the import's box, whose
    // path-bearing text is checked after the loop.
    for (const row& r : rows) {
        prompts.shown.clear();
        EXPECT_FALSE(r.op());
        ASSERT_EQ(1u, prompts.shown.size());
        if (r.text) {
            EXPECT_EQ(r.text, prompts.shown[0]);
        }
        EXPECT_EQ(u"Alpha", doc.GetTitle().Str()) << "refused before the open project was touched";
    }
    EXPECT_EQ("Failed to open project - " + t.p("missing %s.bwm") + ".", prompts.shown[0]);

    // A refused Save As says why (the name exists, or cannot be a folder's) and changes nothing.
    for (const char16_t* name : {u"alpha", u"a/b"}) {
        prompts.shown.clear();
        // alpha clashes with the open project's name Alpha, and a/b holds a path separator.
        EXPECT_FALSE(doc.SaveAsPrj(name));
        EXPECT_EQ(strings{"Name exists or is invaild. Please give another new name."}, prompts.shown);
        EXPECT_EQ(u"Alpha", doc.GetTitle().Str());
        EXPECT_TRUE(doc.HasProject());
    }
}

// The open project is closed before Broken is read, so when reading fails there is nothing to go
// back to.
TEST_F(docTest, AFailureAfterTheProjectClosedLeavesNoProject) {
    makeProjectWithMaps(u"Broken", {"A"});
    // Writing and then removing the file leaves Broken's folder without bwuser.poi, which makes
    // opening it fail.
    t.write("ws/Broken/bwuser.poi", "");
    std::filesystem::remove(t.p("ws/Broken/bwuser.poi"));
    ASSERT_TRUE(doc.NewPrj(u"Alpha", u""));
    doc.InsertMapFiles({picture("Sea.png")});
    ASSERT_EQ(1u, views.views.size());
    // No drops Alpha's changes, so no save is attempted and the only failure is Broken's.
    prompts.answers = {P::answerNo};
    EXPECT_FALSE(doc.OpenPrj(u"Broken"));
    EXPECT_EQ((strings{"Save changes to Alpha?", }), prompts.asked);
    EXPECT_EQ(strings{"Failed to open project - Broken."}, prompts.shown);
    // Every trace of a project is gone: the title, the tree root, the views and the active view.
    EXPECT_EQ(u"Untitled", doc.GetTitle().Str());
    EXPECT_EQ(u"", tree.root);
    EXPECT_TRUE(views.views.empty()) << "no view of the closed project is left";
    EXPECT_EQ(nullptr, doc.GetActiveMapWnd());
    EXPECT_FALSE(doc.HasProject());
}

// Opening makes a view for every map in the project's order and activates the first. Pictures load
// only when a view is first shown.
TEST_F(docTest, OpenShowsTheMapsInOrderAndIsNotModified) {
    makeProjectWithMaps(u"Tour", {"A", "B"});
    views.log.lines.clear();
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    EXPECT_EQ((titles{u"A", u"B"}), views.Titles());
    EXPECT_EQ((titles{u"A", u"B"}), tree.items) << "an uncalibrated global map has no item";
    EXPECT_EQ(views.views[0].get(), doc.GetActiveMapWnd());
    EXPECT_EQ(views.views[0].get(), views.shown);
    EXPECT_TRUE(doc.GetActiveMapWnd()->HasImage()) << "the first map's picture loads when it is shown";
    EXPECT_FALSE(views.views[1]->HasImage()) << "the others load when first shown";
    EXPECT_FALSE(doc.IsModified());
    // Each view can be found again from its map record.
    for (const auto& v : views.views) EXPECT_EQ(v.get(), doc.FindMapView(v->GetMapRec()));
}

// The first calibrated map of a project: the global map's view opens at once, as the project
// opened again shows it, and the calibrated map stays shown.
TEST_F(docTest, TheFirstCalibrationOpensTheGlobalMapAsAReopenedProjectShowsIt) {
    // Until a map is calibrated there is no global map view. The first calibration adds one at the
    // top of the tree.
    makeProjectWithMaps(u"Tour", {"A", "B"});
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    DocMapView_V* a = doc.GetActiveMapWnd();
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(nullptr, doc.OpenGlobalMapWnd()) << "no calibrated map yet";
    EXPECT_EQ((titles{u"A", u"B"}), tree.items);

    // Setting an extent on A's record is what makes A a calibrated map here.
    ASSERT_TRUE(kwnSetMapExtent(a->GetMapRec(), kwnMapExtent_S(120, 22, 120, 23, 121, 23, 121, 22)));
    DocMapView_V* global = doc.OpenGlobalMapWnd();
    ASSERT_NE(nullptr, global);
    EXPECT_EQ(global, doc.GetGlobalMapWnd());
    EXPECT_EQ((titles{u"Global Map", u"A", u"B"}), tree.items);
    EXPECT_EQ(a, doc.GetActiveMapWnd()) << "the calibrated map stays shown";
    EXPECT_EQ(a, views.shown);
    // A second call returns the same view rather than making another, which leaves three views:
    // Global Map, A and B.
    EXPECT_EQ(global, doc.OpenGlobalMapWnd()) << "one view only";
    EXPECT_EQ(3u, views.views.size());

    // What the project shows when opened again.
    const std::vector<std::u16string> now = tree.items;
    ASSERT_TRUE(doc.SavePrj());
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    EXPECT_EQ(now, tree.items);
}

// A new project made from a template with maps shows them at once, as when it is opened.
TEST_F(docTest, ANewProjectFromATemplateShowsItsMaps) {
    // A template saved from Tour carries its maps into a project made from it.
    makeProjectWithMaps(u"Tour", {"A", "B"});
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    ASSERT_TRUE(doc.SavePrjAsTemplate(u"Base"));
    ASSERT_TRUE(doc.NewPrj(u"FromBase", u"Base"));
    EXPECT_EQ(u"FromBase", doc.GetTitle().Str());
    EXPECT_EQ(u"FromBase", tree.root);
    EXPECT_EQ((titles{u"A", u"B"}), views.Titles());
    EXPECT_EQ((titles{u"A", u"B"}), tree.items);
    ASSERT_NE(nullptr, doc.GetActiveMapWnd());
    EXPECT_EQ(views.views[0].get(), views.shown);
    EXPECT_TRUE(doc.GetActiveMapWnd()->HasImage());
    EXPECT_FALSE(doc.IsModified());
    // A plain new project has no map to show.
    ASSERT_TRUE(doc.NewPrj(u"Plain", u""));
    EXPECT_TRUE(views.views.empty());
    EXPECT_EQ(nullptr, doc.GetActiveMapWnd());
    EXPECT_FALSE(doc.IsModified());
}

// Renaming the open project keeps the unsaved inserted map B and the modified mark; only the name
// in the title changes.
TEST_F(docTest, RenamingTheOpenProjectKeepsItsMarkAndItsEdits) {
    makeProjectWithMaps(u"Old", {"A"});
    ASSERT_TRUE(doc.OpenPrj(u"Old"));
    doc.InsertMapFiles({picture("B.png")});
    ASSERT_TRUE(doc.IsModified());
    views.log.lines.clear();
    ASSERT_TRUE(doc.RenamePrj(u"Old", u"New"));
    EXPECT_EQ(u"New*", doc.GetTitle().Str());
    EXPECT_EQ(u"New", tree.root);
    EXPECT_EQ((titles{u"A", u"B"}), views.Titles());
    // First the empty area is shown and the old views are destroyed. Then each new view is created
    // and shown, then each is loaded and shown, which leaves B shown last.
    EXPECT_EQ((strings{"show -", "destroy A", "destroy B", "create A", "show A", "create B", "show B", "load A",
                       "show A", "load B", "show B"}),
              views.log.lines)
        << "the old views close before the new ones open; the map shown (B) stays shown";
    DocCommandTarget_C(doc).OnCommand(cmdSaveProject);
    EXPECT_FALSE(doc.IsModified());
    // B's picture is written under the new project name when the project is saved.
    EXPECT_TRUE(t.exists("ws/New/image/B.jpg")) << "the unsaved map was saved under the new name";
    // Renaming another project changes nothing in the document.
    makeProjectWithMaps(u"Other", {});
    // New is opened again before Other is renamed, so the renamed project is not the document's
    // own and the title stays "New" without a mark.
    ASSERT_TRUE(doc.OpenPrj(u"New"));
    ASSERT_TRUE(doc.RenamePrj(u"Other", u"Else"));
    EXPECT_EQ(u"New", doc.GetTitle().Str());
}

// The log shows the empty area shown and A destroyed before the copy's view of A is created.
TEST_F(docTest, SaveAsClosesTheOldViewsFirst) {
    makeProjectWithMaps(u"Tour", {"A"});
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    doc.SetModifiedFlag(true);
    views.log.lines.clear();
    ASSERT_TRUE(doc.SaveAsPrj(u"Copy"));
    EXPECT_EQ(u"Copy", doc.GetTitle().Str());
    EXPECT_EQ((strings{"show -", "destroy A", "show -", "create A", "show A", "load A", "show A"}), views.log.lines);
    EXPECT_EQ(1u, views.views.size());
    EXPECT_EQ(views.views[0].get(), doc.FindMapView(views.views[0]->GetMapRec()));
}

// Save As and Rename make the views anew under the new name: each keeps its zoom and what it
// showed, and the map that was shown stays shown.
TEST_F(docTest, SaveAsAndRenameKeepWhereTheViewsLook) {
    makeProjectWithMaps(u"Tour", {"A", "B", "C"});
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    // The first member of a place is the zoom, as GetZoom reads 250 from placeB below.
    const DocViewPlace_S placeA{50, 3, 4}, placeB{250, 12, 7};
    views.views[0]->SetPlace(placeA);
    doc.ActivateMapWnd(views.views[1].get());
    views.views[1]->SetPlace(placeB);
    // The same checks run after Save As to Copy and again after renaming Copy to Renamed, so the
    // places survive two rebuilds in a row.
    for (const std::u16string name : {u"Copy", u"Renamed"}) {
        SCOPED_TRACE(u8(name));
        if (name == u"Copy") ASSERT_TRUE(doc.SaveAsPrj(name));
        else ASSERT_TRUE(doc.RenamePrj(u"Copy", name));
        ASSERT_EQ((titles{u"A", u"B", u"C"}), views.Titles());
        ASSERT_EQ(views.views[1].get(), doc.GetActiveMapWnd());
        EXPECT_EQ(views.views[1].get(), views.shown);
        EXPECT_EQ(placeB, views.views[1]->GetPlace());
        EXPECT_EQ(250, doc.GetActiveMapWnd()->GetZoom());
        doc.ActivateMapWnd(views.views[0].get());
        // A had not been shown since the rebuild, yet its place is restored when it is activated.
        EXPECT_EQ(placeA, views.views[0]->GetPlace()) << "a view shown later takes its place too";
        doc.ActivateMapWnd(views.views[2].get());
        // C was never shown in either project, so it gets the same place as a newly inserted
        // picture.
        EXPECT_EQ((DocViewPlace_S{100, 20, 15}), views.views[2]->GetPlace()) << "never shown: a new picture's place";
        doc.ActivateMapWnd(views.views[1].get());
        EXPECT_FALSE(doc.IsModified());
    }
    // Opening the project again starts afresh.
    ASSERT_TRUE(doc.OpenPrj(u"Renamed"));
    EXPECT_EQ(views.views[0].get(), doc.GetActiveMapWnd());
    doc.ActivateMapWnd(views.views[1].get());
    EXPECT_EQ(100, views.views[1]->GetZoom());
}

// Deleting the open project asks first, and Cancel keeps both the folder and the open project.
TEST_F(docTest, DeletingTheOpenProjectAsksAndLeavesNoProject) {
    makeProjectWithMaps(u"Tour", {"A"});
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    prompts.answers = {P::answerCancel};
    EXPECT_FALSE(doc.DeletePrj(u"Tour"));
    EXPECT_EQ(strings{"Delete current active project - Tour?"}, prompts.asked);
    EXPECT_TRUE(t.exists("ws/Tour"));
    EXPECT_EQ(u"Tour", doc.GetTitle().Str());
    // With no answer queued, the default OK deletes the project and leaves no project and no view.
    ASSERT_TRUE(doc.DeletePrj(u"Tour"));  // the default: OK
    EXPECT_FALSE(t.exists("ws/Tour"));
    EXPECT_EQ(u"Untitled", doc.GetTitle().Str());
    EXPECT_TRUE(views.views.empty());
    EXPECT_GT(list.clears, 0);
}

// Importing an archive over the open project of the same name, with Yes to replace it, closes the
// open project instead of opening the imported one.
TEST_F(docTest, AnImportThatReplacesTheOpenProjectLeavesNoProject) {
    makeProjectWithMaps(u"Tour", {"A"});
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    ASSERT_TRUE(doc.ExportPrj(t.w("Tour.bwm")));
    prompts.answers = {P::answerYes};
    EXPECT_EQ(u"Tour", doc.ImportPrj(t.w("Tour.bwm")).Str());
    EXPECT_EQ(strings{"Do you want to replace project Tour?"}, prompts.asked);
    EXPECT_EQ(u"Untitled", doc.GetTitle().Str());
    EXPECT_FALSE(doc.HasProject());
    EXPECT_TRUE(views.views.empty());
    // Without a project, Export says so.
    EXPECT_FALSE(doc.ExportPrj(t.w("x.bwm")));
    EXPECT_EQ(strings{"There is no active project!"}, prompts.shown);
}

TEST_F(docTest, ATemplateOfThatNameIsReplacedOnlyOnOK) {
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    ASSERT_TRUE(doc.SavePrjAsTemplate(u"Base"));
    prompts.answers = {P::answerCancel};
    EXPECT_FALSE(doc.SavePrjAsTemplate(u"Base"));
    EXPECT_EQ(strings{"Template project Base exists.\nReplace it with the current project?"}, prompts.asked);
    EXPECT_TRUE(doc.SavePrjAsTemplate(u"Base"));
    EXPECT_TRUE(doc.NewPrj(u"FromBase", u"Base"));
}

// Insert Map and Export open their file dialogs in the user's pictures or documents folder, then
// where the last file came from.
TEST_F(docTest, InsertMapAndExportOpenInTheUsersFoldersThenTheLastOneUsed) {
    // The user-dirs file points the documents and pictures folders into the scratch home, and both
    // folders are made to exist.
    t.write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_PICTURES_DIR=\"$HOME/Pics\"\n");
    t.write("home/Docs/.keep", "");
    t.write("home/Pics/.keep", "");
    // An empty folder clears what was remembered for map and archive choices, so the first dialogs
    // fall back to the user's folders.
    KeepFileChoiceFolder("map", u"");
    KeepFileChoiceFolder("archive", u"");
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    // One file choice is queued. The first Insert Map takes A.png from src; the second finds no
    // choice, but its dialog opens in src, where the last file came from.
    prompts.files = {{picture("A.png")}};
    doc.InsertMap();
    doc.InsertMap();
    DocCommandTarget_C(doc).OnCommand(cmdExportProject);
    // Pictures for the first map dialog, src for the second, and Documents for the export's
    // archive dialog.
    const std::vector<std::string> folders{t.p("home/Pics") + "/", t.p("src") + "/", t.p("home/Docs") + "/"};
    ASSERT_EQ(folders.size(), prompts.fileFolders.size());
    for (size_t i = 0; i < folders.size(); ++i) EXPECT_EQ(folders[i], u8(prompts.fileFolders[i].Str())) << i;
    // The remembered map folder is cleared again so that it does not carry over into later tests.
    KeepFileChoiceFolder("map", u"");
}

TEST_F(docTest, InsertAndRemoveMaps) {
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    // The file choice cancelled: nothing; a file that is no picture: the box with its path.
    doc.InsertMap();
    EXPECT_TRUE(views.views.empty());
    t.write("src/notes.png", "not a picture");
    prompts.files = {{vuWString_C(t.w("src/notes.png"))}};
    doc.InsertMap();
    ASSERT_FALSE(prompts.shown.empty());
    // The box names the full path of the file that could not become a map.
    EXPECT_EQ("Failed to create map - " + t.p("src/notes.png") + "!", prompts.shown.back());
    EXPECT_TRUE(views.views.empty());
    doc.InsertMapFiles({picture("A.png"), picture("B.png"), picture("C.png")});
    ASSERT_EQ(3u, views.views.size());
    EXPECT_TRUE(doc.IsModified());
    DocMapView_V* a = views.views[0].get();
    DocMapView_V* b = views.views[1].get();
    DocMapView_V* c = views.views[2].get();
    EXPECT_EQ(c, doc.GetActiveMapWnd()) << "an inserted map is shown";

    // No keeps B, and the question names the map.
    prompts.answers = {P::answerNo};
    EXPECT_FALSE(doc.RemoveMap(b));
    EXPECT_EQ(3u, views.views.size());
    EXPECT_EQ(strings{"Are you sure you want to delete B?"}, prompts.asked);
    kwnMapRec_S* bMap = b->GetMapRec();
    // Without a queued answer, the default Yes removes B, and its record no longer finds a view.
    EXPECT_TRUE(doc.RemoveMap(b));  // the default: Yes
    EXPECT_EQ(nullptr, doc.FindMapView(bMap));
    EXPECT_EQ(c, doc.GetActiveMapWnd()) << "the next map is shown";
    EXPECT_TRUE(doc.RemoveMap(c));
    // Removing the last map in the order shows the one before it, A.
    EXPECT_EQ(a, doc.GetActiveMapWnd()) << "the last one removed: the previous map";
    EXPECT_TRUE(doc.RemoveMap(a));
    // With the last map gone, nothing is active, the map area is empty and the tree has no items.
    EXPECT_EQ(nullptr, doc.GetActiveMapWnd());
    EXPECT_EQ(nullptr, views.shown) << "the empty map area";
    EXPECT_EQ(titles{}, tree.items);
}

// The selection is the document's, as ids: each change is told once to every view and pane, a
// selection that did not change is no news, and a change of objects that took the selected
// record away says in the same notice that nothing is selected.
TEST_F(docTest, EachChangeIsAnnouncedOnceAndTheSelectionOutlivesNoRecord) {
    // The project has two maps, so heard() gathers three notice lists: one for each view and one
    // for the POI list.
    ASSERT_TRUE(doc.NewPrj(u"Trip", u""));
    doc.InsertMapFiles({picture("a.png"), picture("b.png")});
    ASSERT_EQ(2u, views.views.size());
    kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
    kwnMapRec_S* a = views.views[0]->GetMapRec();
    kwnPoiRec_S* poi = kwnNewPoi(db, u"Quay", kwnNewType(db, nullptr, u"Cafe", u""), a, {5, 5}, {});
    ASSERT_TRUE(poi);
    // Returns each listener's notices and empties them, so every step is judged only on what it
    // caused.
    auto heard = [&] {
        std::vector<std::vector<int>> out;
        for (const auto& v : views.views) out.push_back(std::exchange(v->notices, {}));
        out.push_back(std::exchange(list.notices, {}));
        return out;
    };
    // The same expected notices for both views and the POI list.
    auto everyone = [](std::vector<int> n) { return std::vector<std::vector<int>>(3, n); };
    // Discards the notices caused by making the maps.
    heard();

    struct step_S {
        const char* what;
        std::function<void()> run;
        std::vector<int> notices;
        bool selected;
    };
    // Choosing the same POI again changes nothing and is not announced. An edit that also chooses
    // the POI already chosen announces only the change of objects.
    const step_S steps[] = {
        {"the POI chosen on map a", [&] { doc.Announce(0, DocSelectionOf(a, poi)); }, {docChangeSelection}, true},
        {"chosen again", [&] { doc.Announce(0, DocSelectionOf(a, poi)); }, {}, true},
        {"an edit", [&] { doc.UpdateAllViews(0); }, {docChangeObjects}, true},
        {"an edit that chose it", [&] { doc.Announce(docChangeObjects, DocSelectionOf(a, poi)); }, {docChangeObjects},
         true},
        {"the POI deleted", [&] {
             // Deleting the record behind the selection makes the next plain update report the
             // selection change in the same notice as the objects change.
             ASSERT_TRUE(kwnDeletePoi(poi));
             doc.UpdateAllViews(0);
         },
         {docChangeObjects | docChangeSelection}, false},
    };
    for (const step_S& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_EQ(everyone(s.notices), heard());
        EXPECT_EQ(s.selected, doc.Project().SelectedRec() == poi);
    }
    // The selection keeps the map it was chosen on, even after its POI is gone.
    EXPECT_EQ(a->id, doc.Selection().mapId) << "the map it was chosen on";
    EXPECT_TRUE(doc.Selection().IsEmpty());

    // A project closed takes the selection with it.
    kwnPoiRec_S* other = kwnNewPoi(db, u"Pier", kwnNewType(db, nullptr, u"Bar", u""), a, {9, 9}, {});
    // A second POI is chosen so that the new project below has a selection to drop.
    doc.Announce(0, DocSelectionOf(a, other));
    ASSERT_EQ(other, static_cast<kwnPoiRec_S*>(doc.Project().SelectedRec()));
    ASSERT_TRUE(doc.NewPrj(u"Next", u""));
    EXPECT_TRUE(doc.Selection().IsEmpty());
    EXPECT_EQ(nullptr, doc.Project().SelectedRec());
}

// A view's handler may remove a map while the notice runs: the closed view is told nothing
// more, and the views that stay hear both notices, the removal's (inside) and the first.
TEST_F(docTest, AViewClosedDuringANoticeIsToldNothingMore) {
    // Three maps give three views, and a removes b the first time it is told of a change.
    ASSERT_TRUE(doc.NewPrj(u"Trip", u""));
    doc.InsertMapFiles({picture("a.png"), picture("b.png"), picture("c.png")});
    ASSERT_EQ(3u, views.views.size());
    dtest::plainView* a = views.views[0].get();
    dtest::plainView* b = views.views[1].get();
    dtest::plainView* c = views.views[2].get();
    for (const auto& v : views.views) v->notices.clear();
    bool removed = false;
    // The guard lets only the first call remove b. The removal's own notice reaches a again, and
    // that call must remove nothing more.
    a->onUpdate = [&](int) {
        if (std::exchange(removed, true)) return;
        EXPECT_TRUE(doc.RemoveMap(b));
    };
    // b hears nothing, so its turn had not come when a removed it. The removal's notice reaches a
    // and c inside the first notice, and the first notice then goes on to c.
    doc.UpdateAllViews(0);
    ASSERT_EQ(1u, views.closed.size());
    EXPECT_EQ(b, views.closed[0].get());
    EXPECT_EQ(std::vector<int>{}, b->notices);
    EXPECT_EQ((std::vector<int>{docChangeObjects, docChangeObjects}), a->notices);
    EXPECT_EQ((std::vector<int>{docChangeObjects, docChangeObjects}), c->notices);
}

// Zoom commands act on the active view. With no view they are still claimed and do nothing.
TEST_F(docTest, ZoomCommandsGoToTheActiveView) {
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    EXPECT_FALSE(doc.CanZoom());
    DocCommandTarget_C commands(doc);
    EXPECT_TRUE(commands.OnCommand(cmdZoom50)) << "a zoom command without a view does nothing";
    doc.InsertMapFiles({picture("A.png")});
    DocMapView_V* v = doc.GetActiveMapWnd();
    ASSERT_TRUE(doc.CanZoom());
    struct row { int id; int zoom; };
    // Each row starts from the zoom the previous row left, so In goes from 100 to 110 and Out back
    // to 100.
    for (const row r : {row{cmdZoom400, 400}, row{cmdZoom10, 10}, row{cmdZoom100, 100}, row{cmdZoomIn, 110},
                        row{cmdZoomOut, 100}, row{cmdZoomFit, 33}, row{cmdZoom100Tool, 100},
                        row{cmdZoomButton, 200}}) {
        EXPECT_TRUE(commands.OnCommand(r.id));
        EXPECT_EQ(r.zoom, v->GetZoom()) << r.id;
    }
    // A command outside the document's set returns false.
    EXPECT_FALSE(commands.OnCommand(cmdIconManager)) << "not the document's command";
}

using dtest::recordingProgress;

// The texts a window showed, each once, in order.
titles distinctTexts(const recordingProgress& w) {
    titles out;
    // Only neighbouring repeats are merged: {x, x, y, x} gives {x, y, x}.
    for (const std::u16string& text : w.texts)
        if (out.empty() || out.back() != text) out.push_back(text);
    return out;
}

// Export and import show the store's steps under the archive's path with percents that never go
// back, end at 100 and leave no window behind.
TEST_F(docTest, ExportAndImportShowTheirProgress) {
    makeProjectWithMaps(u"Tour", {"A", "B"});
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    const recordingProgress& w = frame.progress;
    const std::u16string archive = t.w("Harbour.bwm");

    ASSERT_TRUE(doc.ExportPrj(archive));
    EXPECT_EQ(1, w.opened);
    EXPECT_EQ(u"Export Project", w.title);
    // Sorted means the percents never go down.
    EXPECT_TRUE(std::is_sorted(w.percents.begin(), w.percents.end())) << ::testing::PrintToString(w.percents);
    ASSERT_FALSE(w.percents.empty());
    EXPECT_EQ(100, w.percents.back());
    EXPECT_GE(w.percents.size(), 10u) << "the bar moves while the tiles are cut, not only at the ends";
    // Each step's text is the archive path with the step's name on a second line.
    EXPECT_EQ((titles{archive, archive + u"\nCopying project Tour", archive + u"\nCutting map tiles",
                      archive + u"\nWriting the archive"}),
              distinctTexts(w));

    EXPECT_EQ(u"Harbour", doc.ImportPrj(archive).Str());
    // The count is cumulative, so it is now 2: one window for the export and one for the import.
    EXPECT_EQ(2, w.opened);
    EXPECT_EQ(u"Import Project", w.title);
    EXPECT_TRUE(std::is_sorted(w.percents.begin(), w.percents.end())) << ::testing::PrintToString(w.percents);
    ASSERT_FALSE(w.percents.empty());
    EXPECT_EQ(100, w.percents.back());
    // Unpacking names each entry as it goes.
    const titles texts = distinctTexts(w);
    // Only the first two texts and the last are fixed, since the per-entry texts in between depend
    // on the archive's contents.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(archive, texts[0]);
    EXPECT_EQ(archive + u"\nUnpacking the archive", texts[1]);
    EXPECT_EQ(archive + u"\nRebuilding map images", texts.back());
    EXPECT_TRUE(prompts.log.empty());
}

// A handheld's project folder copied over the desktop's one, replacing it: the map whose picture
// is gone gets it back from the tiles when the project opens, with a progress window and a
// message, and shows it; a map without tiles is left as it is, and the next open finds nothing
// to do.
TEST_F(docTest, OpenRebuildsAMissingMapPictureFromTheProjectsTiles) {
    // The tiles are cut from the saved project, then both pictures and B's tiles are removed, so
    // only A can be rebuilt.
    makeProjectWithMaps(u"Tour", {"A", "B"});
    std::u16string error;
    // error receives the message if cutting fails and is printed with the failure.
    ASSERT_TRUE(ExportTilePyramid(t.w("ws/Tour"), {}, error)) << u8(error);
    std::filesystem::remove(t.p("ws/Tour/image/A.jpg"));
    std::filesystem::remove(t.p("ws/Tour/image/B.jpg"));
    std::filesystem::remove_all(t.p("ws/Tour/imagegrid/B.jpg"));
    const recordingProgress& w = frame.progress;

    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    EXPECT_EQ(strings{"These map pictures were missing from the project and were rebuilt from its map tiles:\nA.jpg"},
              prompts.shown);
    EXPECT_EQ(1, w.opened);
    EXPECT_EQ(u"Rebuild Map Images", w.title);
    ASSERT_FALSE(w.percents.empty());
    EXPECT_EQ(100, w.percents.back());
    EXPECT_EQ(0u, w.boxesAtClose) << "the window closed before the message";
    // The rebuilt file is recognised as a JPEG from its content.
    EXPECT_EQ(imgFormat_E::Jpeg, imgSniffFile(t.w("ws/Tour/image/A.jpg")));
    // B had no tiles, so it stays without a picture.
    EXPECT_FALSE(t.exists("ws/Tour/image/B.jpg"));
    ASSERT_EQ(2u, views.views.size());
    EXPECT_TRUE(views.views[0]->HasImage()) << "A shows its rebuilt picture";
    EXPECT_FALSE(doc.IsModified()) << "the picture went straight into the saved project";

    // A second open finds A's picture in place, so it shows no message and opens no new window.
    prompts.shown.clear();
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    EXPECT_EQ(strings{}, prompts.shown);
    EXPECT_EQ(1, w.opened) << "nothing to rebuild: no window";
}

// A failed export or import closes its window where the bar stood, before the error box, so
// the box is never behind a window that blocks input.
TEST_F(docTest, AFailureClosesTheProgressWindowBeforeTheErrorBox) {
    // Tour is made but not opened, so the first row runs without a project.
    makeProjectWithMaps(u"Tour", {"A"});
    // A file that exists but is not an archive.
    t.write("junk.bwm", "not an archive");
    const recordingProgress& w = frame.progress;
    struct row {
        const char* what;
        std::function<bool()> op;
        std::string box;
        bool window;
    };
    // window says whether the operation got far enough to open a progress window before failing.
    const row rows[] = {
        {"export without a project", [&] { return doc.ExportPrj(t.w("x.bwm")); }, "There is no active project!",
         false},
        {"export into a missing folder", [&] { return doc.OpenPrj(u"Tour") && doc.ExportPrj(t.w("none/x.bwm")); },
         "Failed to create file - " + t.p("none/x.bwm") + "!", true},
        {"import of a missing archive", [&] { return !doc.ImportPrj(t.w("gone.bwm")).IsEmpty(); },
         "Failed to open project - " + t.p("gone.bwm") + ".", true},
        {"import of a damaged archive", [&] { return !doc.ImportPrj(t.w("junk.bwm")).IsEmpty(); },
         "Failed to open project - " + t.p("junk.bwm") + ".", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        prompts.shown.clear();
        // The count before the row, used to tell whether this row opened a window.
        const int opened = w.opened;
        EXPECT_FALSE(r.op());
        EXPECT_EQ(strings{r.box}, prompts.shown);
        EXPECT_FALSE(w.IsOpen());
        if (!r.window) {
            EXPECT_EQ(opened, w.opened) << "refused before any work: no window";
            continue;
        }
        EXPECT_EQ(opened + 1, w.opened);
        EXPECT_EQ(0u, w.boxesAtClose) << "the window closed before the error box";
        EXPECT_TRUE(std::is_sorted(w.percents.begin(), w.percents.end()));
    }
    EXPECT_FALSE(t.exists("ws/junk")) << "nothing of a failed import is left";
}

}  // namespace
