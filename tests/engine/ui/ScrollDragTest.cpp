// Drag-to-scroll: the content follows the finger, a flick coasts and slows to a stop within the
// ends, and a press that barely moves is still a tap.
#include "engine/ui/ScrollDrag.h"

#include <gtest/gtest.h>

namespace {

engine::ScrollDrag List(float range = 1000.0f, float offset = 0.0f) {
    engine::ScrollDrag d;
    d.SetRange(range);
    d.SetOffset(offset);
    return d;
}

TEST(ScrollDragTest, TheContentFollowsTheFingerOncePastTheTapSlop) {
    engine::ScrollDrag d = List(1000, 100);
    d.Press(500, 0.0);
    EXPECT_FALSE(d.Move(490, 0.01));  // inside the slop: still a tap, nothing moves
    EXPECT_FLOAT_EQ(d.offset(), 100);
    EXPECT_TRUE(d.Move(400, 0.02));  // up a list by 100 px: the content comes up by 100
    EXPECT_FLOAT_EQ(d.offset(), 200);
    EXPECT_TRUE(d.Move(520, 0.03));  // once a drag, even small moves count, both ways
    EXPECT_FLOAT_EQ(d.offset(), 80);
}

TEST(ScrollDragTest, TapOrDragIsDecidedByHowFarTheFingerWent) {
    struct Case {
        float lift;
        bool tap;
    };
    for (const Case c : {Case{500, true}, Case{512, true}, Case{485, true}, Case{484, false}, Case{530, false}, Case{450, false}}) {
        SCOPED_TRACE(c.lift);
        engine::ScrollDrag d = List();
        d.Press(500, 0.0);
        d.Move(c.lift, 0.05);
        EXPECT_EQ(d.Release(c.lift, 0.06), c.tap);
        if (c.tap) {
            EXPECT_FALSE(d.flinging());
        }
    }
}

TEST(ScrollDragTest, AFlickCoastsAndSlowsToAStop) {
    engine::ScrollDrag d = List(100000, 0);
    d.Press(800, 0.0);
    for (int i = 1; i <= 5; ++i) d.Move(800.0f - 40.0f * static_cast<float>(i), 0.016 * i);  // 2500 px/s
    EXPECT_FALSE(d.Release(600, 0.09));
    ASSERT_TRUE(d.flinging());
    EXPECT_GT(d.velocity(), 1500.0f);
    float last = d.offset(), lastSpeed = d.velocity();
    int frames = 0;
    while (d.flinging() && frames < 1000) {
        d.Step(1.0f / 60.0f);
        EXPECT_GE(d.offset(), last);  // keeps going the same way
        EXPECT_LE(d.velocity(), lastSpeed);
        last = d.offset();
        lastSpeed = d.velocity();
        ++frames;
    }
    EXPECT_LT(frames, 1000) << "the fling never stops";
    EXPECT_GT(d.offset(), 400.0f);  // it coasted well past where the finger left it (200)
    const float stopped = d.offset();
    d.Step(0.5f);
    EXPECT_FLOAT_EQ(d.offset(), stopped);
}

TEST(ScrollDragTest, MovesReportedAtOneMomentStillGiveTheFlickItsWholeSpeed) {
    // A window hands over a frame's moves with one time stamp: two of 20 px each per 1/60 s frame.
    engine::ScrollDrag d = List(100000, 0);
    d.Press(800, 0.0);
    float at = 800;
    for (int frame = 1; frame <= 6; ++frame) {
        for (int k = 0; k < 2; ++k) d.Move(at -= 20.0f, frame / 60.0);
    }
    EXPECT_FALSE(d.Release(at, 6 / 60.0));
    EXPECT_NEAR(d.velocity(), 2400.0f, 150.0f);  // 40 px a frame, not the 20 of the last move alone
}

TEST(ScrollDragTest, TheEndsHoldTheContentWhetherDraggedOrFlung) {
    engine::ScrollDrag d = List(300, 250);
    d.Press(500, 0.0);
    d.Move(100, 0.05);  // 400 px up from 250: held at the end
    EXPECT_FLOAT_EQ(d.offset(), 300);
    d.Move(1200, 0.1);  // and down past the start
    EXPECT_FLOAT_EQ(d.offset(), 0);
    // A fast flick towards the end stops dead there.
    d.Release(1200, 0.11);
    d.Press(900, 1.0);
    d.Move(700, 1.02);
    d.Move(500, 1.04);
    d.Release(450, 1.05);
    for (int i = 0; i < 120; ++i) d.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(d.offset(), 300);
    EXPECT_FALSE(d.flinging());
    // A range that shrinks under the content pulls it back inside.
    d.SetRange(120);
    EXPECT_FLOAT_EQ(d.offset(), 120);
}

TEST(ScrollDragTest, AFingerThatStopsBeforeLiftingOrIsCancelledLeavesNoFling) {
    engine::ScrollDrag d = List();
    d.Press(800, 0.0);
    d.Move(600, 0.05);
    EXPECT_FALSE(d.Release(600, 0.5));  // held still for 0.45 s
    EXPECT_FALSE(d.flinging());
    d.Press(800, 1.0);
    d.Move(600, 1.05);
    d.Cancel();
    EXPECT_FALSE(d.flinging());
    EXPECT_FALSE(d.pressed());
    const float at = d.offset();
    d.Step(0.1f);
    EXPECT_FLOAT_EQ(d.offset(), at);
}

}  // namespace
