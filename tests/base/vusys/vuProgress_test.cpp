/*
 * Tests nested progress reporting. A vuProgressShare_C maps its own total onto a fixed part of its
 * parent, and ending it completes that part. The observer from progressSeen_S records each
 * reported percent, so NeverBack can confirm the bar never moved backwards.
 */
#include "base/vusys/vuProgress.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/progressSeen.h"

namespace {

TEST(vuProgress, SharesFillTheirPartAndNeverMoveTheParentBack) {
    progressSeen_S seen;
    vuProgress_C root(seen.Observer());
    root.SetTotal(100);
    {
        vuProgressShare_C first(&root, 40);
        first.SetTotal(10);
        first.SetDone(5);
        // 5 of 10 done in a share worth 40 of the root's 100 gives 40 × 5 / 10 = 20.
        EXPECT_EQ(20, root.Done());
        first.SetTotal(3);  // a step that starts its own count over
        first.Advance();
        EXPECT_EQ(20, root.Done()) << "a restarted step cannot move the bar back";
        first.SetStep(u"Copying");
    }
    EXPECT_EQ(40, root.Done()) << "a step that ends early leaves its whole part done";
    EXPECT_EQ(u"Copying", root.Step());
    {
        vuProgressShare_C second(&root, 60);
        vuProgressShare_C inner(second.Get(), 30);  // a share of a share
        inner.Finish();
        // The finished first share's 40 plus inner's finished 30 gives 70.
        EXPECT_EQ(40 + 30, root.Done());
        inner.Cancel();
        EXPECT_TRUE(root.IsCancelled()) << "the cancel flag is the outermost object's";
    }
    root.SetDone(10);
    // Setting 10 when 100 is already done leaves 100, so the root does not move back either.
    EXPECT_EQ(100, root.Done());
    EXPECT_TRUE(seen.NeverBack());
    EXPECT_FALSE(seen.ended);
    root.Finish();
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(100, seen.percents.back());
}

TEST(vuProgress, EndGuardEndsAFailedRunWhereItStood) {
    progressSeen_S seen;
    vuProgress_C root(seen.Observer());
    {
        vuProgressEnd_C end(&root);
        root.SetTotal(4);
        root.Advance();
    }
    EXPECT_TRUE(seen.ended);
    // The guard ends the run with 1 of 4 done, so the last reported percent is 25.
    EXPECT_EQ(25, seen.percents.back());

    vuProgressShare_C orphan(nullptr, 10);  // no parent: reports nowhere
    EXPECT_EQ(nullptr, orphan.Get());
}

}  // namespace
