// Levels played to their result panels with touch alone (level 0 in each mobile-control mode, the next
// ones with the wheel): the touch player (the autopilot's judgement of where to steer and how fast to
// go) works the on-screen controls with fingers through SDL's event queue, and taps the checkpoint
// messages' close buttons where they are drawn. The truck gets no input but what the touch controls
// write. `haulroad touchplay` plays every level so in a real window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/TouchPlayer.h"
#include "engine/core/Engine.h"
#include "tests/support/TouchWindowFixture.h"

namespace {

class TouchLevelTest : public testing_support::TouchWindowFixture {
protected:
    /// Drives the loaded level to its result panel by touch alone (app::TouchPlayer, the fingers
    /// pushed into SDL's queue). Returns the game seconds it took, or nothing when ten minutes of game
    /// time were not enough.
    std::optional<double> PlayToResult() {
        app::TouchPlayer player(e, controls, GetParam(), [this](app::TouchPlayer::Action a, long long finger, glm::vec2 pixel) {
            const Uint32 type = a == app::TouchPlayer::Action::Down ? SDL_FINGERDOWN
                                : a == app::TouchPlayer::Action::Up ? SDL_FINGERUP
                                                                    : SDL_FINGERMOTION;
            Finger(type, finger, pixel);
        });
        const double start = e.time().time();
        for (int frame = 0; frame < 60 * 600; ++frame) {
            Frame(player.Step(layout, kDt));
            if (app::TouchPlayer::ResultShown()) {
                taps = player.cardsClosed();
                cows = player.cowsWalked();
                return e.time().time() - start;
            }
        }
        return std::nullopt;
    }

    int taps = 0;
    int cows = 0;
};

TEST_P(TouchLevelTest, LevelZeroIsFinishedByTouchAlone) {
    const std::optional<double> took = PlayToResult();
    ASSERT_TRUE(took) << "level 0 not finished by touch in 10 minutes of game time";
    std::printf("level 0 by touch: %.2f s of game time, %d messages closed by a tap\n", *took, taps);
    EXPECT_GT(taps, 0) << "no checkpoint message was closed by a tap";
}

INSTANTIATE_TEST_SUITE_P(Modes, TouchLevelTest, ::testing::Values(0, 1, 2), testing_support::ControlModeName);

// The next levels, each with turns after a checkpoint message: the fingers come off the glass while
// a message covers the controls and go down again when it has been closed. In the cow level a thumb
// first drags the on-screen joystick's knob to walk the cows into the truck. One control mode keeps
// the run short; the modes differ only in how the steering is worked, which level 0 covers.
class TouchCareerTest : public TouchLevelTest {};

TEST_P(TouchCareerTest, LevelsOneToThreeAndTheCowsAreFinishedByTouchAlone) {
    for (int level : {1, 2, 3, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        e.store().SetInt("CurrentMode", 0);
        e.store().SetInt("SelectedLevel", level);
        e.LoadSceneNow("GameMenu");
        taps = 0;
        const std::optional<double> took = PlayToResult();
        EXPECT_TRUE(took) << "not finished by touch in 10 minutes of game time";
        if (took) std::printf("level %d by touch: %.2f s of game time, %d taps\n", level, *took, taps);
        // The cow level starts on foot: both cows walked in by a thumb on the on-screen joystick.
        if (level == 5) {
            EXPECT_EQ(cows, 2) << "the cows were not walked in with the joystick";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TouchCareerTest, ::testing::Values(0), testing_support::ControlModeName);

}  // namespace
