#include "app/QualityControl.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::QualityTier;
namespace keys = game::keys;

/// Two empty scenes over a store of its own; frames on a made-up clock.
class QualityControlTest : public ::testing::Test {
protected:
    QualityControlTest() { Boot(); }
    void Boot() {
        e = std::make_unique<engine::Engine>(engine::EngineConfig{folder.path(), true});
        e->SetBuildOrder({{"Level", [](engine::Scene&) {}}, {"Other", [](engine::Scene&) {}}});
        e->LoadSceneNow("Level");
    }
    /// Frames of `ms` for `seconds`; how many times the tier changed.
    int Run(app::QualityControl& q, double ms, double seconds, bool world = true) {
        int changes = 0;
        for (double t = 0; t < seconds; t += ms / 1000.0) {
            now += ms / 1000.0;
            changes += q.Frame(now, world) ? 1 : 0;
        }
        return changes;
    }
    testing_support::TempFolder folder;
    std::unique_ptr<engine::Engine> e;
    double now = 50.0;
};

TEST_F(QualityControlTest, AutoStepsDownOnSlowFramesSavesTheTierAndTheNextRunStartsThere) {
    {
        app::QualityControl q(*e);
        EXPECT_TRUE(q.automatic());
        EXPECT_EQ(q.tier(), QualityTier::High);
        EXPECT_EQ(Run(q, 45, 10, false), 0);  // a logo or a loading screen measures nothing
        EXPECT_EQ(Run(q, 45, 3.5), 1);
        EXPECT_EQ(q.tier(), QualityTier::Medium);
        EXPECT_EQ(e->store().GetInt(keys::kQualityTier), 1);
        EXPECT_EQ(q.quality().shadowMapSize, engine::RenderQuality::Of(QualityTier::Medium).shadowMapSize);
    }
    e->store().Flush();
    Boot();
    app::QualityControl again(*e);
    EXPECT_EQ(again.tier(), QualityTier::Medium);
    EXPECT_EQ(app::QualityControl::Chosen(e->store()), QualityTier::Medium);
}

TEST_F(QualityControlTest, ANewSceneIsMeasuredAfresh) {
    app::QualityControl q(*e);
    EXPECT_EQ(Run(q, 45, 2.5), 0);
    e->LoadSceneNow("Other");
    EXPECT_EQ(Run(q, 45, 2.5), 0);  // the level's 2.5 s do not count towards the new scene's window
    EXPECT_EQ(Run(q, 45, 1.0), 1);
}

TEST_F(QualityControlTest, APickedTierHoldsWhateverTheFramesAndAutoResumesFromIt) {
    e->store().SetInt(keys::kQualitySetting, 3);
    app::QualityControl q(*e);
    EXPECT_FALSE(q.automatic());
    EXPECT_EQ(q.tier(), QualityTier::Low);
    EXPECT_EQ(Run(q, 5, 30), 0);
    e->store().SetInt(keys::kQualitySetting, 1);  // picked in the settings while playing
    EXPECT_EQ(Run(q, 60, 0.1), 1);
    EXPECT_EQ(q.tier(), QualityTier::High);
    EXPECT_EQ(Run(q, 60, 30), 0);
    EXPECT_EQ(e->store().GetInt(keys::kQualityTier), 0);  // a picked tier is not Auto's to remember
    EXPECT_EQ(app::QualityControl::Chosen(e->store()), QualityTier::High);
    e->store().SetInt(keys::kQualitySetting, 0);
    EXPECT_EQ(Run(q, 60, 3.5), 1);  // Auto again: measured from High
    EXPECT_TRUE(q.automatic());
    EXPECT_EQ(q.tier(), QualityTier::Medium);
}

TEST_F(QualityControlTest, ForeignSavedValuesReadAsAutoAtTheFullLook) {
    for (const auto& [setting, tier] : {std::pair{99, -5}, std::pair{-1, 7}, std::pair{4, 3}}) {
        e->store().SetInt(keys::kQualitySetting, setting);
        e->store().SetInt(keys::kQualityTier, tier);
        app::QualityControl q(*e);
        EXPECT_TRUE(q.automatic()) << setting;
        EXPECT_EQ(q.tier(), QualityTier::High) << tier;
        EXPECT_EQ(app::QualityControl::Chosen(e->store()), QualityTier::High);
    }
}

}  // namespace
