#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/menu/RewardCalendar.h"
#include "game/menu/RewardCalendarDay.h"
#include "game/menu/ScrollbarIncrementer.h"

namespace game {

/// The daily-reward window, on the same object as its RewardCalendar: one row per day of the table,
/// the claim and close buttons, the countdown to the next reward, the reward panel a claim opens, and
/// the test-offset panel when `isDebug` is set. At start it builds the rows from `dayRowTemplate` under
/// `dailyRewardsGroup`, wires the buttons and refreshes. Two seconds (game time) after the calendar
/// reports a good initialisation it refreshes and shows `canvas` when a reward can be claimed (or
/// `keepOpen` is set), then runs the countdown every frame for as long as it exists. A claim pays
/// through DailyRewardClaim. `instance` is the first window created. Main thread only.
///
/// The window lives as long as its calendar, across scene loads, but shows only in the scene it was
/// made in (its home, the menu): when another scene loads, the window and its reward panel are
/// hidden, an opening that falls due meanwhile is skipped, and each time the home scene loads again
/// the window opens by itself by the same rule as at its first start (2 s later, when a reward can
/// be claimed or `keepOpen` is set).
class RewardCalendarWindow : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RewardCalendarWindow";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    static engine::Handle<RewardCalendarWindow> instance;

    engine::Handle<engine::GameObject> canvas;
    /// Built once per day under `dailyRewardsGroup`; its root carries the RewardCalendarDay.
    engine::Prefab dayRowTemplate;
    bool isDebug = false;
    engine::Handle<engine::GameObject> panelDebug;
    engine::Handle<engine::GameObject> buttonAdvanceDay;
    engine::Handle<engine::GameObject> buttonAdvanceHour;
    engine::Handle<engine::GameObject> buttonReset;
    engine::Handle<engine::GameObject> buttonReloadScene;
    engine::Handle<engine::GameObject> panelReward;
    engine::Handle<engine::Text> textReward;
    engine::Handle<engine::GameObject> buttonCloseReward;
    engine::Handle<engine::Image> imageReward;
    engine::Handle<engine::GameObject> buttonClaim;
    engine::Handle<engine::GameObject> buttonClose;
    engine::Handle<engine::GameObject> buttonCloseWindow;
    engine::Handle<engine::Text> textTimeDue;
    engine::Handle<engine::GameObject> dailyRewardsGroup;
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<ScrollbarIncrementer> sbi;

    // Run time.
    bool readyToClaim = false;
    /// The rows, in day order.
    std::vector<engine::Handle<RewardCalendarDay>> dailyRewardsUI;
    engine::Handle<RewardCalendar> dailyRewards;

    /// Rows, buttons and texts from the calendar's present state.
    void UpdateUI();
    /// Scrolls the list so the row after the last claimed day is in view.
    void SnapToReward();
    /// While not claimable: the time to the next reward, or claimable again once it is 0.
    void CheckTimeDifference();
    /// Its scene is being left (the menu shows its loading screen before a level): the window closes
    /// and does not open by itself until its scene starts again.
    void Leave();

    // Bound to the window's buttons.
    void Claim();
    void CloseReward();
    void CloseWindow();
    void AdvanceDay();
    void AdvanceHour();
    void ResetCalendar();
    void ReloadScene();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene& scene);
    bool InHomeScene() const;
    engine::Routine OpenWhenReady();
    engine::Routine Countdown();
    void OnInitialized(bool failed, const std::string& message);
    void OnClaimed(int day);
    void ButtonClick();
    static void Show(const engine::Handle<engine::GameObject>& object, bool shown);

    int m_claimSubscription = 0;
    int m_initSubscription = 0;
    bool m_initFailed = false;
    /// An opening routine is waiting out its 2 s.
    bool m_opening = false;
    /// Leave was called since its scene last started.
    bool m_leaving = false;
    bool m_countingDown = false;
    std::string m_homeScene;
    int m_sceneLoadListener = 0;
    /// Whole seconds the countdown text shows.
    int64_t m_shownSeconds = -1;
};

}  // namespace game
