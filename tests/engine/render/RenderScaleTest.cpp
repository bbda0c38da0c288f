#include "engine/render/RenderScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

/// Feeds `seconds` worth of frames of `ms` each; returns how many times the scale changed.
int Feed(engine::RenderScale& s, float ms, float seconds) {
    int changes = 0;
    for (float t = 0; t < seconds; t += ms / 1000.0f) changes += s.Frame(ms) ? 1 : 0;
    return changes;
}

TEST(RenderScale, SlowFramesStepDownToTheFloorAndQuickOnesBringItBackToFull) {
    engine::RenderScale s;
    Feed(s, 30.0f, 0.6f);
    EXPECT_LT(s.scale(), 1.0f);
    EXPECT_GT(s.scale(), 0.8f);  // one step for half a second of slow frames
    Feed(s, 40.0f, 20.0f);
    EXPECT_FLOAT_EQ(s.scale(), s.minScale);  // never below the floor however slow
    Feed(s, 8.0f, 30.0f);
    EXPECT_FLOAT_EQ(s.scale(), 1.0f);  // and never above full resolution
    EXPECT_EQ(Feed(s, 8.0f, 10.0f), 0);
}

TEST(RenderScale, FramesBetweenTheBandsHoldTheScaleAndQuickOnesStopAtTheCeiling) {
    engine::RenderScale s;
    s.Reset(0.7f);
    EXPECT_EQ(Feed(s, 19.0f, 20.0f), 0);  // neither slow (> 20 ms) nor quick (< 18 ms)
    EXPECT_FLOAT_EQ(s.scale(), 0.7f);
    // A lower ceiling holds too: quick frames bring the scale back only up to it.
    s.maxScale = 0.7f;
    s.Reset(0.9f);
    EXPECT_FLOAT_EQ(s.scale(), 0.7f);
    Feed(s, 40.0f, 3.0f);
    EXPECT_LT(s.scale(), 0.7f);
    Feed(s, 8.0f, 60.0f);
    EXPECT_FLOAT_EQ(s.scale(), 0.7f);
}

TEST(RenderScale, OneStallIsNotALoadAndBadTimesAreIgnored) {
    engine::RenderScale s;
    Feed(s, 10.0f, 0.4f);
    EXPECT_FALSE(s.Frame(5000.0f));  // a scene loading: not counted
    Feed(s, 10.0f, 0.4f);
    EXPECT_FLOAT_EQ(s.scale(), 1.0f);
    Feed(s, 2000.0f, 6.0f);  // but a phone that stalls frame after frame is slow
    EXPECT_LT(s.scale(), 1.0f);
    s.Reset(1.0f);
    EXPECT_FALSE(s.Frame(-3.0f));
    EXPECT_FALSE(s.Frame(std::numeric_limits<float>::quiet_NaN()));
    s.Reset(0.1f);
    EXPECT_FLOAT_EQ(s.scale(), s.minScale);
}

}  // namespace
