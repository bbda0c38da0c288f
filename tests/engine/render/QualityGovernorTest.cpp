#include "engine/render/QualityGovernor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using engine::QualityGovernor;
using engine::QualityTier;

/// A made-up clock: frames of `ms` each for `seconds`; how many times the tier changed.
struct Clock {
    double now = 100.0;
    int Run(QualityGovernor& g, double ms, double seconds) {
        int changes = 0;
        for (double t = 0; t < seconds; t += ms / 1000.0) {
            now += ms / 1000.0;
            changes += g.Frame(now) ? 1 : 0;
        }
        return changes;
    }
};

TEST(QualityGovernor, SlowFramesStepDownATierAWindowAtATimeToLowAndNoFurther) {
    QualityGovernor g;
    Clock clock;
    EXPECT_EQ(clock.Run(g, 40, 2.5), 0);  // the window is not full yet
    EXPECT_EQ(g.tier(), QualityTier::High);
    EXPECT_EQ(clock.Run(g, 40, 0.6), 1);
    EXPECT_EQ(g.tier(), QualityTier::Medium);
    EXPECT_EQ(clock.Run(g, 40, 2.7), 0);  // a new window starts after each step
    EXPECT_EQ(clock.Run(g, 40, 0.4), 1);
    EXPECT_EQ(g.tier(), QualityTier::Low);
    EXPECT_EQ(clock.Run(g, 80, 60), 0);
    EXPECT_EQ(g.tier(), QualityTier::Low);
}

TEST(QualityGovernor, QuickFramesStepUpOnlyAfterTheWaitAndFramesBetweenTheBandsHold) {
    QualityGovernor g;
    g.Reset(QualityTier::Low);
    Clock clock;
    EXPECT_EQ(clock.Run(g, 20, 60), 0);  // between quick and slow: held
    EXPECT_EQ(g.tier(), QualityTier::Low);
    // Quick: the window fills with quick frames
    // (the window turns quick once most of it is), then 10 s of quick medians before the step.
    EXPECT_EQ(clock.Run(g, 16.7, 10.5), 0);
    EXPECT_EQ(clock.Run(g, 16.7, 2.0), 1);
    EXPECT_EQ(g.tier(), QualityTier::Medium);
    EXPECT_EQ(clock.Run(g, 16.7, 13.5), 1);
    EXPECT_EQ(g.tier(), QualityTier::High);
    EXPECT_EQ(clock.Run(g, 5, 60), 0);  // nothing above High
}

TEST(QualityGovernor, ATierThatCannotBeHeldIsTriedLessOftenUpToTheLongestWait) {
    QualityGovernor g;
    g.Reset(QualityTier::Medium);
    Clock clock;
    EXPECT_DOUBLE_EQ(g.upWait(), g.upSeconds);
    // A step down long after the step up is the load changing, not the tier failing: no longer wait.
    ASSERT_EQ(clock.Run(g, 16.7, g.upWait() + g.windowSeconds + 0.5), 1);
    EXPECT_EQ(clock.Run(g, 16.7, g.failSeconds + 1), 0);
    EXPECT_EQ(clock.Run(g, 40, g.windowSeconds + 0.5), 1);
    EXPECT_DOUBLE_EQ(g.upWait(), g.upSeconds);
    double wait = g.upWait();
    for (int attempt = 0; attempt < 8; ++attempt) {
        ASSERT_EQ(clock.Run(g, 16.7, g.upWait() + g.windowSeconds + 0.5), 1);  // up to High...
        ASSERT_EQ(g.tier(), QualityTier::High);
        ASSERT_EQ(clock.Run(g, 40, g.windowSeconds + 0.5), 1);  // ...which is too slow: back down
        ASSERT_EQ(g.tier(), QualityTier::Medium);
        EXPECT_DOUBLE_EQ(g.upWait(), std::min(wait * 2, g.maxUpSeconds));
        wait = g.upWait();
    }
    EXPECT_DOUBLE_EQ(g.upWait(), g.maxUpSeconds);
    // Starting over forgets the failures.
    g.Reset(QualityTier::Medium);
    EXPECT_DOUBLE_EQ(g.upWait(), g.upSeconds);
}

TEST(QualityGovernor, OddSlowFramesBreaksAndBadReadingsAreNotALoad) {
    QualityGovernor g;
    double now = 10.0;
    for (int i = 0; i < 2000; ++i) {
        now += i % 4 == 0 ? 0.2 : 0.016;  // one frame in four stutters; the median is quick
        EXPECT_FALSE(g.Frame(now));
    }
    // Breaks over a quarter second, readings that go back and NaN count nothing.
    for (int i = 0; i < 100; ++i) {
        now += 2.0;
        EXPECT_FALSE(g.Frame(now));
        EXPECT_FALSE(g.Frame(now - 1.0));
        EXPECT_FALSE(g.Frame(std::numeric_limits<double>::quiet_NaN()));
    }
    EXPECT_EQ(g.tier(), QualityTier::High);
    // A pause drops what was kept: slow frames must fill a window of their own again.
    g.Pause();
    Clock clock{now};
    EXPECT_EQ(clock.Run(g, 40, 2.0), 0);
    g.Pause();
    EXPECT_EQ(clock.Run(g, 40, 2.5), 0);
    EXPECT_EQ(clock.Run(g, 40, 1.0), 1);
}

TEST(RenderQuality, SavedNumbersAndNamesReadBackAndForeignOnesDrawTheFullLook) {
    struct Case {
        int saved;
        QualityTier tier;
    };
    for (const Case& c : {Case{0, QualityTier::High}, Case{1, QualityTier::Medium}, Case{2, QualityTier::Low},
                          Case{3, QualityTier::High}, Case{-1, QualityTier::High},
                          Case{1 << 30, QualityTier::High}}) {
        EXPECT_EQ(engine::QualityTierFromSaved(c.saved), c.tier) << c.saved;
        EXPECT_EQ(engine::QualityTierFromName(engine::QualityTierName(c.tier)), c.tier);
    }
    EXPECT_FALSE(engine::QualityTierFromName("ultra"));
    EXPECT_FALSE(engine::QualityTierFromName(""));
    // Each tier down costs less: fewer shadow texels, a shorter reach, fewer pixels.
    for (int i = 1; i < engine::kQualityTierCount; ++i) {
        const auto up = engine::RenderQuality::Of(static_cast<QualityTier>(i - 1));
        const auto down = engine::RenderQuality::Of(static_cast<QualityTier>(i));
        EXPECT_LT(down.shadowMapSize, up.shadowMapSize);
        EXPECT_LT(down.drawDistance, up.drawDistance);
        EXPECT_LT(down.renderScale, up.renderScale);
    }
    EXPECT_GE(engine::RenderQuality::Of(QualityTier::Low).renderScale, 0.7f);
}

}  // namespace
