#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/bindings/Bindings.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// The score of a career run: the game time from the level's start to its result panel, against the
/// level's par, and the fuel the truck burnt on the way (a refuel gives nothing back). While the
/// level runs it measures; when the level completes (Score, or at the latest the first frame
/// `completePanel` shows) it fills in `timeText` and the three `stars` and keeps the level's best stars ("LevelStars<level>", never lowered). Paused time
/// does not count (the game clock stands). Stars are shown, never paid. Free drive is not scored.
/// Main thread; on an object that stays active through the level; scene data sets its fields.
class LevelScore : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LevelScore";
    std::string_view TypeName() const override { return kTypeName; }

    /// Share of a full tank a three-star run may burn at most.
    static constexpr float kSpareShare = 0.5f;
    /// The stars a finished run earns: 1; 2 when it took no longer than `par` seconds; 3 when it
    /// also burnt no more than kSpareShare of the truck's full `tank`. A level without a par (0)
    /// gives 1.
    static int Stars(double seconds, double par, float fuelBurnt, float tank);
    /// Minutes and seconds, "1:05" (seconds rounded up, so a run shown at par is within it).
    static std::string Clock(double seconds);

    /// The par of each career level, seconds, by level index.
    std::vector<float> pars;
    /// The result panel whose showing ends the run.
    engine::Handle<engine::GameObject> completePanel;
    /// Says the time against the par.
    engine::Handle<engine::Text> timeText;
    /// Three pictures: filled ("icon:star") for each star earned, outlined for the rest.
    std::vector<engine::Handle<engine::Image>> stars;

    /// What the current run has measured, and its stars once scored (0 before).
    double seconds = 0;
    float fuelBurnt = 0;
    int earned = 0;

    /// Ends the run and gives its score now (the level calls it as it completes); later calls and
    /// the panel's showing change nothing.
    void Score();

    void Update() override;
    static void Bind(engine::BindingRegistry& registry);

private:
    float m_lastFuel = -1;
    float m_tank = 100;
    bool m_scored = false;
};

}  // namespace game
