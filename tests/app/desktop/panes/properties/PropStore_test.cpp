/*
 * Tests propPane_C without a window: a commit that rebuilds the pane's store during Apply, field
 * commands routed to a target, and Release by the store's owner. Rows are added to Store and
 * become visible through Shown after Load, which calls onLoad each time. The refill test shows
 * that a rebuild requested inside Commit runs only at FlushPending, with onBeforeLoad called
 * before each load.
 */
#include "app/desktop/panes/properties/PropStore.h"

#include <gtest/gtest.h>

namespace {

// A row whose commit fills the pane again, as a commit that updates all views does.
struct refillingRow : propValue_V {
    // alive counts live rows, so the tests can see when an old row is destroyed.
    refillingRow(propPane_C& pane, int& alive) : propValue_V(u"R", u"", cellText), pane_(pane), alive_(alive) { ++alive_; }
    ~refillingRow() override { --alive_; }
    // Refills and loads the pane from inside a commit; applied reads 2 because the committing row
    // is still alive while the new one exists.
    propAfter_E Apply(const propInput_S&, propEnv_V&) override {
        pane_.Store().Clear();
        pane_.Store().AddValue(0, std::make_unique<refillingRow>(pane_, alive_));
        pane_.Load();
        applied = alive_;  // both rows live while the commit runs
        return afterNothing;
    }
    propPane_C& pane_;
    int& alive_;
    int applied = 0;
};

struct recordingTarget final : propFieldCommands_V {
    // Every command except propCmdMoveFieldDown reports enabled.
    bool IsFieldCommandEnabled(int id, int) override { return id != propCmdMoveFieldDown; }
    void DoFieldCommand(int id, int item) override { done.push_back({id, item}); }
    std::vector<std::pair<int, int>> done;
};

TEST(PropPane, ARefillDuringACommitWaitsUntilTheCommitReturned) {
    propPane_C pane;
    int alive = 0, loads = 0, beforeLoads = 0;
    pane.onLoad = [&] { ++loads; };
    pane.onBeforeLoad = [&] { ++beforeLoads; };
    pane.Store().AddValue(0, std::make_unique<refillingRow>(pane, alive));
    pane.Load();
    EXPECT_EQ(1, loads);
    auto* row = static_cast<refillingRow*>(pane.Shown().Item(1)->value.get());
    propEnv_V env;
    // The row returns afterNothing, but the load it requested makes Commit report afterRefill.
    EXPECT_EQ(afterRefill, pane.Commit(1, {}, env));
    EXPECT_EQ(2, row->applied);
    EXPECT_EQ(1, loads) << "the grid is not rebuilt inside its own event";
    pane.FlushPending();
    EXPECT_EQ(2, loads);
    EXPECT_EQ(2, beforeLoads) << "an open edit is committed before each rebuild";
    // After the flush only the new row is alive.
    EXPECT_EQ(1, alive);
}

TEST(PropPane, FieldCommandsGoToTheTargetOnlyWhileEnabled) {
    propPane_C pane;
    recordingTarget tree;
    struct step { bool enabled; propFieldCommands_V* target; int id; bool state; size_t runs; const char* why; };
    // A command runs only when the enabled flag and a target are both set, the id is a field
    // command and the target enables it; otherwise DoCommand does nothing.
    const step steps[] = {
        {false, nullptr, propCmdAddTypeField, false, 0, "a POI's page: disabled"},
        {false, &tree, propCmdAddTypeField, false, 0, "target without the flag"},
        {true, &tree, propCmdAddTypeField, true, 1, "a type's page"},
        {true, &tree, propCmdMoveFieldDown, false, 2, "the target refines the state (and checks it again when run)"},
        {true, &tree, 4242, false, 2, "not a field command"},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.why);
        pane.SetCmdTarget(s.enabled, s.target);
        EXPECT_EQ(s.state, pane.IsCommandEnabled(s.id, 3));
        pane.DoCommand(s.id, 3);
        EXPECT_EQ(s.runs, tree.done.size());
    }
    pane.Load();
    EXPECT_FALSE(pane.IsCommandEnabled(propCmdAddTypeField, 3)) << "loading a store clears the target";
}

TEST(PropPane, ReleaseEmptiesOnlyWhatTheOwnerFilled) {
    propPane_C pane;
    recordingTarget tree;
    int alive = 0, loads = 0;
    pane.onLoad = [&] { ++loads; };
    pane.Store().SetOwner(&tree);
    pane.Store().AddValue(0, std::make_unique<refillingRow>(pane, alive));
    pane.Load();
    pane.SetCmdTarget(true, &tree);
    int other = 0;
    // Release from anything but the store's owner leaves the rows. The owner's Release empties the
    // shown store, destroys its rows, clears the target and loads once more, giving two loads in
    // all.
    pane.Release(&other, nullptr);
    EXPECT_EQ(1, pane.Shown().Count());
    pane.Release(&tree, &tree);
    EXPECT_EQ(0, pane.Shown().Count());
    EXPECT_EQ(0, alive);
    EXPECT_EQ(nullptr, pane.GetCmdTarget());
    EXPECT_EQ(2, loads);
}

}  // namespace
