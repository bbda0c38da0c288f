#include <gtest/gtest.h>

#include <vector>

#include "game/gameplay/Vibration.h"
#include "tests/support/CareerFixture.h"

namespace {

/// Level 0 with the truck rolling straight at 36 km/h by hand, and the device's motor recorded.
class VibrationTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        StartLevel(0);
        e.platform().vibrate = [this](int ms) {
            buzzes.push_back(ms);
            return true;
        };
        Run(1.5);
        for (auto& c : levelMngr->checkpoints) c->SetActive(false);
        body->isKinematic = true;  // the test says how it moves
        Roll(0.5);
        buzzes.clear();
    }
    /// Moves the truck along at 10 m/s for `seconds`, a physics step at a time.
    void Roll(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            body->velocity = {0, 0, 10};
            truck->SetPosition(truck->position() + glm::vec3(0, 0, 10.0f / 60.0f));
            e.RunFrame();
        }
    }
    void StopDead() {
        body->velocity = {0, 0, 0};
        Run(0.1);
    }
    std::vector<int> buzzes;
};

TEST_F(VibrationTest, ACheckpointAndACrashBuzzOnceEachUnlessSwitchedOff) {
    levelMngr->CheckpointComplete();
    Run(0.05);
    EXPECT_EQ(buzzes, (std::vector<int>{60})) << "a checkpoint";
    Roll(0.5);
    StopDead();
    EXPECT_EQ(buzzes, (std::vector<int>{60, 180})) << "a crash";
    Roll(0.3);
    StopDead();
    EXPECT_EQ(buzzes.size(), 2u) << "not twice within a second";

    // Put somewhere by hand at speed (a zone placing the truck, a rewind): no crash.
    Roll(1.2);
    truck->SetPosition(truck->position() + glm::vec3(40, 0, 0));
    StopDead();
    EXPECT_EQ(buzzes.size(), 2u);

    auto* setting = dynamic_cast<game::Vibration*>(e.FindComponentByType("Vibration"));
    setting->ToggleVibration();
    EXPECT_EQ(store().GetInt("Vibration"), 1);
    Roll(1.2);
    StopDead();
    levelMngr->CheckpointComplete();
    Run(0.05);
    EXPECT_EQ(buzzes.size(), 2u) << "switched off";
}

}  // namespace
