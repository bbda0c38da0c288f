// Level 0 played to its result panel with touch alone, in each mobile-control mode: a driver (the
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

    /// A frame, with the device leaning as Drive asked in tilt mode.
    void TiltFrame() { Frame(GetParam() == 2 ? std::optional<float>(tilt) : std::nullopt); }

    std::map<SDL_FingerID, bool> held;
    float gasAcc = 0, brakeAcc = 0, steerAcc = 0, fingerAngle = 0, tilt = 0;
};

TEST_P(TouchLevelTest, LevelZeroIsFinishedByTouchAlone) {
    kits::Autopilot judgement(e);
    bool complete = false;
    int taps = 0;
    for (int frame = 0; frame < 60 * 600 && !complete; ++frame) {
        // A message's close button, tapped where it is drawn.
        if (engine::Button* close = layout.FindDrawnButton("CloseButton"); close != nullptr && !held[kTap]) {
            const glm::vec2 at = [&] {
                for (const auto& el : layout.elements())
                    if (el.object.Get() == &close->gameObject()) return el.rect.center();
                return glm::vec2(0);
            }();
            Finger(SDL_FINGERDOWN, kTap, at);
            Finger(SDL_FINGERUP, kTap, at);
            ++taps;
        }
        if (engine::Button* refuel = layout.FindDrawnButton("RefuelButton")) refuel->Click();
        auto& manager = kits::VehicleSceneManager::Of(e);
        if (kits::VehicleController* truck = manager.activePlayerVehicle.Get();
            truck != nullptr && controls.touchShown()) {
            judgement.Update(kDt);
            const kits::VehicleInput want = truck->input;
            truck->input = {};  // only the fingers drive
            Drive(want);
        }
        TiltFrame();
        game::GameMngr* gm = game::GameMngr::instance.Get();
        complete = gm != nullptr && gm->completePanel && gm->completePanel->activeInHierarchy();
    }
    EXPECT_TRUE(complete) << "level 0 not finished by touch in 10 minutes of game time";
    std::printf("level 0 by touch: %.2f s of game time, %d messages closed by a tap\n", e.time().time(), taps);
    EXPECT_GT(taps, 0) << "no checkpoint message was closed by a tap";
}

INSTANTIATE_TEST_SUITE_P(Modes, TouchLevelTest, ::testing::Values(0, 1, 2), testing_support::ControlModeName);

}  // namespace
