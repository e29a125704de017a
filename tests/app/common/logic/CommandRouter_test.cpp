// The command chain's order: the active view, the document, the frame, the application; the
// first target that serves a command runs it or gives its state, and the ones after it are
// never asked.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/common/logic/CommandRouter.h"

namespace {

using strings = std::vector<std::string>;

// A target that serves the ids it is given, and records every question it gets.
class recordingTarget : public cmdTarget_V {
public:
    recordingTarget(std::string name, strings& log) : name_(std::move(name)), log_(log) {}
    // The question is logged before serves is checked, so a target that declines still shows up in
    // the log; that is how the tests prove which targets were asked and in what order.
    bool OnCommand(int id) override {
        log_.push_back(name_ + " run " + std::to_string(id));
        if (!serves.count(id)) return false;
        ran.push_back(id);
        return true;
    }
    bool OnUpdateCommand(int id, cmdState_S& state) override {
        log_.push_back(name_ + " update " + std::to_string(id));
        if (!serves.count(id)) return false;
        state = give;
        return true;
    }
    std::set<int> serves;
    // Route also asks for this state before it runs anything, so setting give to {false, false}
    // makes the router refuse the run, as the disabled-command test shows.
    cmdState_S give{true, false};
    std::vector<int> ran;

private:
    std::string name_;
    strings& log_;
};

// Wires one recordingTarget into each of the router's four slots. The view comes through a source
// lambda that reads activeView at every call, so a test can swap the view or remove it just by
// assigning that pointer.
class RouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        router.SetSource(CommandRouter_C::slotView, [this]() -> cmdTarget_V* { return activeView; });
        router.SetTarget(CommandRouter_C::slotDocument, &doc);
        router.SetTarget(CommandRouter_C::slotFrame, &frame);
        router.SetTarget(CommandRouter_C::slotApp, &app);
    }
    strings log;
    // All four targets write to the same log, so the order of questions across the whole chain can
    // be compared as one list.
    recordingTarget view{"view", log}, doc{"doc", log}, frame{"frame", log}, app{"app", log};
    cmdTarget_V* activeView = &view;
    CommandRouter_C router;
};

// Route first walks the chain with update questions until a target serves the id, then walks it
// again with run questions up to that same target. Take row "dfa": the view declines the update
// and doc serves it as enabled; then the view is asked to run and declines, and doc runs it. Frame
// and app hear nothing.
TEST_F(RouterTest, FirstTargetThatServesACommandRunsItAndNoLaterOneIsAsked) {
    struct row {
        const char* servers;  // v d f a: which targets serve the command
        strings expected;     // every question asked, in order
        const char* why;
    };
    const row rows[] = {
        {"vdfa", {"view update 7", "view run 7"}, "the view served: the document is never asked"},
        {"dfa",
         {"view update 7", "doc update 7", "view run 7", "doc run 7"},
         "the view declined: the document runs it, the frame is never asked"},
        {"fa",
         {"view update 7", "doc update 7", "frame update 7", "view run 7", "doc run 7", "frame run 7"},
         "view and document declined"},
        {"a",
         {"view update 7", "doc update 7", "frame update 7", "app update 7", "view run 7", "doc run 7", "frame run 7",
          "app run 7"},
         "only the application serves it"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        log.clear();
        // The fixture's targets are shared by every row, so serves and ran are reset on all four
        // before each row.
        for (recordingTarget* t : {&view, &doc, &frame, &app}) {
            t->serves.clear();
            t->ran.clear();
        }
        const std::string s = r.servers;
        // Each letter in servers makes the matching target serve id 7.
        if (s.find('v') != std::string::npos) view.serves = {7};
        if (s.find('d') != std::string::npos) doc.serves = {7};
        if (s.find('f') != std::string::npos) frame.serves = {7};
        if (s.find('a') != std::string::npos) app.serves = {7};
        EXPECT_TRUE(router.Route(7));
        EXPECT_EQ(r.expected, log);
        const size_t runs = view.ran.size() + doc.ran.size() + frame.ran.size() + app.ran.size();
        EXPECT_EQ(1u, runs) << "exactly one target runs it";
    }
}

// Each id is served by a different set of targets with different states, which shows that the
// router keeps the first answer. For id 2, doc answers {false, false} and app would answer {true,
// true}; the result is doc's, and app is never asked.
TEST_F(RouterTest, UpdateTakesTheStateOfTheFirstTargetThatServesIt) {
    view.serves = {1};
    view.give = {true, true};
    doc.serves = {1, 2};
    doc.give = {false, false};
    app.serves = {2, 3};
    app.give = {true, true};

    cmdState_S s;
    EXPECT_TRUE(router.RouteUpdate(1, s));
    EXPECT_TRUE(s.enabled && s.checked) << "the view's state, not the document's";
    EXPECT_EQ((strings{"view update 1"}), log);

    log.clear();
    EXPECT_TRUE(router.RouteUpdate(2, s));
    EXPECT_FALSE(s.enabled || s.checked) << "the document's state, not the application's";
    EXPECT_EQ((strings{"view update 2", "doc update 2"}), log);

    // No view active: its place is skipped.
    activeView = nullptr;
    log.clear();
    // With activeView null the source yields no target, so the chain starts at the document; id 3
    // passes doc and frame, which decline, and reaches app.
    EXPECT_TRUE(router.RouteUpdate(3, s));
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ((strings{"doc update 3", "frame update 3", "app update 3"}), log);
}

TEST_F(RouterTest, ACommandNoTargetServesIsDisabledAndDoesNothing) {
    // Both fields start true, so the checks that follow show that RouteUpdate clears them on a
    // refusal rather than leaving them as they were.
    cmdState_S s{true, true};
    EXPECT_FALSE(router.RouteUpdate(9, s));
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(s.checked);
    EXPECT_FALSE(router.Route(9));
    EXPECT_TRUE(view.ran.empty() && doc.ran.empty() && frame.ran.empty() && app.ran.empty());
}

// Keys reach commands without a menu being opened: the state decides there too.
TEST_F(RouterTest, ADisabledCommandDoesNotRunEvenWhereALaterTargetWould) {
    // The document serves id 5 but reports it disabled. Route returns true because a target
    // answered, yet neither doc nor the application behind it runs the command.
    doc.serves = {5};
    doc.give = {false, false};
    app.serves = {5};
    EXPECT_TRUE(router.Route(5)) << "served, refused as disabled";
    EXPECT_TRUE(doc.ran.empty());
    EXPECT_TRUE(app.ran.empty());
}

// Both views serve id 4. Between the two Route calls only activeView changes, and each call
// reaches the view that is current at that moment.
TEST_F(RouterTest, TheActiveViewIsLookedUpAtEachCommand) {
    recordingTarget other{"other", log};
    other.serves = {4};
    view.serves = {4};
    EXPECT_TRUE(router.Route(4));
    activeView = &other;
    EXPECT_TRUE(router.Route(4));
    EXPECT_EQ(std::vector<int>{4}, view.ran);
    EXPECT_EQ(std::vector<int>{4}, other.ran);
}

// An id added without an update function is reported enabled and unchecked. Ids outside every
// entry get false from both OnUpdateCommand and OnCommand.
TEST(CmdHandlerTable, RunsAndAnswersOnlyItsCommands) {
    cmdHandlerTable_C table;
    std::vector<int> ran;
    bool on = false;
    table.Add(1, [&] { ran.push_back(1); });
    table.Add(2, [&] { ran.push_back(2); }, [&](cmdState_S& s) { s.enabled = on; s.checked = on; });
    // AddRange covers 10 to 12 inclusive, so 12 is served and 13 is not. Its functions receive the
    // id, which lets one rule check only 11.
    table.AddRange(10, 12, [&](int id) { ran.push_back(id); }, [](int id, cmdState_S& s) { s.checked = id == 11; });

    cmdState_S s;
    ASSERT_TRUE(table.OnUpdateCommand(1, s));
    EXPECT_TRUE(s.enabled) << "no update rule: always enabled";
    EXPECT_FALSE(s.checked);
    ASSERT_TRUE(table.OnUpdateCommand(2, s));
    EXPECT_FALSE(s.enabled);
    on = true;
    ASSERT_TRUE(table.OnUpdateCommand(2, s));
    EXPECT_TRUE(s.enabled && s.checked);
    ASSERT_TRUE(table.OnUpdateCommand(11, s));
    EXPECT_TRUE(s.enabled && s.checked);
    ASSERT_TRUE(table.OnUpdateCommand(12, s));
    EXPECT_FALSE(s.checked);
    EXPECT_FALSE(table.OnUpdateCommand(3, s));
    EXPECT_FALSE(table.OnUpdateCommand(13, s));

    EXPECT_TRUE(table.OnCommand(2));
    EXPECT_TRUE(table.OnCommand(12));
    EXPECT_FALSE(table.OnCommand(3));
    EXPECT_EQ((std::vector<int>{2, 12}), ran);

    // A handler may take itself out while it runs.
    table.Add(20, [&] { table.Remove(20); ran.push_back(20); });
    // The handler removes its own entry while it runs; OnCommand still returns true, the handler
    // finishes its push, and afterwards Serves no longer lists 20.
    EXPECT_TRUE(table.OnCommand(20));
    EXPECT_FALSE(table.Serves(20));
    EXPECT_EQ(20, ran.back());
}

}  // namespace
