// Levels played to their result panels with touch alone (level 0 in each mobile-control mode, the next
// ones with the wheel): a driver (the
// autopilot's judgement of where to steer and how fast to go) works the on-screen controls with
// fingers through SDL's event queue, and taps the checkpoint messages' close buttons where they are
// drawn. The truck gets no input but what the touch controls write.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "game/gameplay/GameMngr.h"
#include "kits/vehicle/Autopilot.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "tests/support/TouchWindowFixture.h"

namespace {

using kits::TouchControl;
enum Fingers : SDL_FingerID { kGas = 1, kBrake = 2, kSteer = 3, kTap = 4 };

class TouchLevelTest : public testing_support::TouchWindowFixture {
protected:
    /// Puts a finger down on or lifts it off `control`, if it is not so already.
    void Hold(SDL_FingerID id, TouchControl control, bool down) {
        if (down == held[id]) return;
        Finger(down ? SDL_FINGERDOWN : SDL_FINGERUP, id, controls.touch().rect(control).center());
        held[id] = down;
    }

    /// Works the controls to give what `want` asks for this frame.
    void Drive(const kits::VehicleInput& want) {
        // Pedals and buttons are on or off: held for a share of the frames as the input asks.
        auto pulse = [](float& acc, float amount) {
            acc += std::clamp(amount, 0.0f, 1.0f);
            if (acc < 1.0f) return false;
            acc -= 1.0f;
            return true;
        };
        Hold(kGas, TouchControl::Gas, !want.reverse && pulse(gasAcc, want.throttle));
        Hold(kBrake, TouchControl::Brake, want.reverse ? pulse(brakeAcc, want.throttle) : pulse(brakeAcc, want.brake));
        switch (GetParam()) {
            case 1: {  // touch buttons
                const bool on = pulse(steerAcc, std::abs(want.steer));
                Hold(kSteer, TouchControl::Left, on && want.steer < 0 && !held[kSteer + 10]);
                if (on && want.steer > 0) {
                    Hold(kSteer + 10, TouchControl::Right, true);
                } else {
                    Hold(kSteer + 10, TouchControl::Right, false);
                }
                break;
            }
            case 0: {  // the wheel: keep a finger on the rim and turn it round to the angle wanted
                const engine::UiRect& w = controls.touch().rect(TouchControl::Wheel);
                const glm::vec2 c = w.center();
                const float r = w.w * 0.4f;
                auto at = [&](float deg) {
                    const float a = glm::radians(deg);
                    return c + glm::vec2(std::sin(a), -std::cos(a)) * r;
                };
                if (!held[kSteer]) {
                    fingerAngle = 0;
                    Finger(SDL_FINGERDOWN, kSteer, at(0));
                    held[kSteer] = true;
                }
                const float delta = std::clamp(want.steer * kits::TouchDriver::kWheelLock - controls.touch().wheelAngle(),
                                               -60.0f, 60.0f);
                fingerAngle += delta;
                Finger(SDL_FINGERMOTION, kSteer, at(fingerAngle));
                break;
            }
            default:  // tilt: the device leans as far as the steering wants
                tilt = want.steer * kits::TouchDriver::kTiltFull;
                break;
        }
    }

    /// Lifts every driving finger: a message over the controls lets go of them all, and a player's
    /// hands come off the glass to tap it.
    void LiftAll() {
        for (auto& [id, down] : held)
            if (down) {
                Finger(SDL_FINGERUP, id, glm::vec2(0));
                down = false;
            }
    }

    /// Taps the drawn button `name`, where it is drawn; false when none shows.
    bool TapDrawn(const char* name) {
        engine::Button* button = layout.FindDrawnButton(name);
        if (button == nullptr) return false;
        for (const auto& el : layout.elements())
            if (el.object.Get() == &button->gameObject()) {
                Finger(SDL_FINGERDOWN, kTap, el.rect.center());
                Finger(SDL_FINGERUP, kTap, el.rect.center());
                return true;
            }
        return false;
    }

    /// Drives the loaded level to its result panel by touch alone: the autopilot's judgement is
    /// worked through the controls, messages are closed and refuels taken by tapping them. Returns
    /// the game seconds it took, or nothing when ten minutes of game time were not enough.
    std::optional<double> PlayToResult() {
        kits::Autopilot judgement(e);
        const double start = e.time().time();
        for (int frame = 0; frame < 60 * 600; ++frame) {
            if (TapDrawn("CloseButton")) ++taps;
            TapDrawn("RefuelButton");
            auto& manager = kits::VehicleSceneManager::Of(e);
            if (kits::VehicleController* truck = manager.activePlayerVehicle.Get();
                truck != nullptr && controls.touchShown()) {
                judgement.Update(kDt);
                const kits::VehicleInput want = truck->input;
                truck->input = {};  // only the fingers drive
                Drive(want);
            } else {
                LiftAll();
            }
            TiltFrame();
            game::GameMngr* gm = game::GameMngr::instance.Get();
            if (gm != nullptr && gm->completePanel && gm->completePanel->activeInHierarchy())
                return e.time().time() - start;
        }
        return std::nullopt;
    }

    /// A frame, with the device leaning as Drive asked in tilt mode.
    void TiltFrame() { Frame(GetParam() == 2 ? std::optional<float>(tilt) : std::nullopt); }

    std::map<SDL_FingerID, bool> held;
    float gasAcc = 0, brakeAcc = 0, steerAcc = 0, fingerAngle = 0, tilt = 0;
    int taps = 0;
};

TEST_P(TouchLevelTest, LevelZeroIsFinishedByTouchAlone) {
    const std::optional<double> took = PlayToResult();
    ASSERT_TRUE(took) << "level 0 not finished by touch in 10 minutes of game time";
    std::printf("level 0 by touch: %.2f s of game time, %d messages closed by a tap\n", *took, taps);
    EXPECT_GT(taps, 0) << "no checkpoint message was closed by a tap";
}

INSTANTIATE_TEST_SUITE_P(Modes, TouchLevelTest, ::testing::Values(0, 1, 2), testing_support::ControlModeName);

// The next levels, each with turns after a checkpoint message: the fingers come off the glass while
// a message covers the controls and go down again when it has been closed. One control mode keeps
// the run short; the modes differ only in how the steering is worked, which level 0 covers.
class TouchCareerTest : public TouchLevelTest {};

TEST_P(TouchCareerTest, LevelsOneToThreeAreFinishedByTouchAlone) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        e.store().SetInt("CurrentMode", 0);
        e.store().SetInt("SelectedLevel", level);
        e.LoadSceneNow("GameMenu");
        taps = 0;
        const std::optional<double> took = PlayToResult();
        EXPECT_TRUE(took) << "not finished by touch in 10 minutes of game time";
        if (took) std::printf("level %d by touch: %.2f s of game time, %d taps\n", level, *took, taps);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TouchCareerTest, ::testing::Values(0), testing_support::ControlModeName);

}  // namespace
