#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

/// Takes the game through its scenes as a player would, by tapping the buttons on screen: the logo
/// and the splash, the menu's garage (buying the next truck when the balance allows and driving the
/// best one owned), the career mode panel, the level selection, and the result panel's next-level and
/// menu buttons. Each step runs frames on the virtual clock until the screen it leads to shows, and
/// fails with a line saying where it got stuck. Main thread only; lives for one autoplay run.
class PlayerTrip {
public:
    explicit PlayerTrip(engine::Engine& engine);

    /// Boots at the first scene and reaches the menu: logo, "Splash" after 6 s, the continue tap and
    /// the menu 10 s later.
    bool BootToMenu();
    /// From the menu: garage, truck, career, level `level`, until its gameplay scene has loaded.
    bool EnterLevel(int level);
    /// From a result panel: the next level's button, until the next level has loaded.
    bool NextLevel();
    /// From a gameplay scene (result panel, or the pause panel otherwise): back to the menu.
    bool BackToMenu();
    /// In the menu: the balance shown is the saved one and exactly the unlocked level buttons are open.
    bool MenuAgreesWithTheSavedState();
    /// Whether the first truck not owned yet costs no more than the balance, by the garage's prices as
    /// last seen (then the way to the next level goes through the menu and the garage).
    bool NextTruckAffordable() const;

    const std::string& failure() const { return m_failure; }
    /// Counts scene loads; the executable's scene listener calls it.
    void SceneLoaded() { ++m_loads; }

private:
    bool Tap(std::string_view name);
    template <typename Done>
    bool RunUntil(Done done, double seconds, std::string_view what);
    bool VisitGarage();

    engine::Engine& m_engine;
    int m_loads = 0;
    std::vector<int> m_prices;
    std::string m_failure;
};

}  // namespace app
