#include "game/scenes/RewardCalendarScene.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "game/menu/RewardCalendar.h"
#include "game/menu/RewardCalendarDay.h"
#include "game/menu/RewardCalendarWindow.h"
#include "game/menu/ScrollbarIncrementer.h"
#include "game/scenes/SceneKit.h"

namespace game::scenes {

namespace {

using engine::GameObject;

/// A button the window wires up itself at its start, captioned from its name.
GameObject& WindowButton(GameObject& parent, std::string name) {
    GameObject& g = parent.CreateChild(name);
    g.AddComponent<engine::Button>();
    Label(g, "Label", ButtonCaption(name));
    return g;
}

constexpr float kRowHeight = 62.0f;

/// One day's row: a coloured background filling the row, the day, the reward's picture and its text.
engine::Prefab DayRow() {
    // Rows are laid out top down in the order they are built (the window builds them in day order).
    auto built = std::make_shared<int>(0);
    return {"DayRow", [built](GameObject& row) {
                const int index = (*built)++;
                Place(row, {0.5f, 1}, {600, kRowHeight - 6}, {0, -index * kRowHeight});
                auto& day = row.AddComponent<RewardCalendarDay>();
                day.showRewardName = true;
                day.colorClaim = {1.0f, 0.76f, 0.2f, 1.0f};      // amber: claim today
                day.colorClaimed = {0.36f, 0.62f, 0.36f, 1.0f};  // green: done
                day.colorUnclaimed = {0.55f, 0.58f, 0.64f, 1.0f};
                GameObject& background = Child(row, "Background");
                auto& backdrop = background.AddComponent<engine::RectLayout>();
                backdrop.anchorMin = {0, 0};
                backdrop.anchorMax = {1, 1};
                backdrop.sizeDelta = {0, 0};
                day.imageRewardBackground = background.AddComponent<engine::Image>();
                day.imageRewardBackground->sprite = "calendar_row";
                day.textDay = Label(row, "Day");
                Place(day.textDay->gameObject(), {0, 0.5f}, {140, 44}, {16, 0});
                day.imageReward = Child(row, "Picture").AddComponent<engine::Image>();
                Place(day.imageReward->gameObject(), {0.5f, 0.5f}, {48, 48}, {-40, 0});
                day.textReward = Label(row, "Reward");
                Place(day.textReward->gameObject(), {1, 0.5f}, {240, 44}, {-16, 0});
            }};
}

}  // namespace

RewardCalendar& BuildRewardCalendar(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("DailyRewardCalendar");
    auto& calendar = root.AddComponent<RewardCalendar>();
    calendar.instanceId = 0;
    calendar.isSingleton = true;
    calendar.keepOpen = false;
    // The build's time service, or none: then the device clock serves and the calendar works offline.
    const std::string& timeServer = scene.engine().platform().timeServerUrl;
    calendar.useWorldClockApi = !timeServer.empty();
    if (!timeServer.empty()) calendar.worldClockUrl = timeServer;
    // A week of coins, rising day by day, and the Longhorn truck on the last day.
    calendar.rewards = {
        {"Coins", 100, "coins_small"},     {"Coins", 150, "coins_small"}, {"Coins", 200, "coins_medium"},
        {"Coins", 300, "coins_medium"},    {"Coins", 400, "coins_large"}, {"Coins", 600, "coins_large"},
        {"Longhorn", 0, "truck_longhorn"},
    };

    auto& window = root.AddComponent<RewardCalendarWindow>();
    window.isDebug = false;
    window.dayRowTemplate = DayRow();

    GameObject& canvas = Child(root, "DailyRewardCanvas");
    window.canvas = canvas;
    GameObject& panel = Child(canvas, "DailyRewardWindow");
    Place(panel, {0.5f, 0.5f}, {820, 660});
    panel.AddComponent<engine::Image>().sprite = "calendar_window";
    Place(Label(panel, "Title", "DAILY REWARDS").gameObject(), {0.5f, 1}, {500, 56}, {0, -14});
    window.buttonCloseWindow = WindowButton(panel, "XButton");
    Place(*window.buttonCloseWindow, {1, 1}, {64, 56}, {-12, -12});

    // The days, in a scroll view, with the step control's buttons beside it.
    GameObject& view = Child(panel, "DaysView");
    Place(view, {0.5f, 1}, {620, 7 * kRowHeight}, {-40, -84});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    GameObject& barObject = Child(panel, "DaysScrollbar");
    Place(barObject, {1, 1}, {16, 7 * kRowHeight}, {-112, -84});
    auto& bar = barObject.AddComponent<engine::Scrollbar>();
    scroll.scrollbar = bar;
    window.scrollRect = scroll;
    auto& steps = panel.AddComponent<ScrollbarIncrementer>();
    steps.Target = bar;
    window.sbi = steps;
    Place(ButtonTo(panel, "UpButton", steps, "Decrement").gameObject(), {1, 1}, {72, 64}, {-24, -84});
    Place(ButtonTo(panel, "DownButton", steps, "Increment").gameObject(), {1, 1}, {72, 64},
          {-24, -84 - 7 * kRowHeight + 64});
    GameObject& days = Child(view, "Days");
    auto& daysRect = days.AddComponent<engine::RectLayout>();
    daysRect.anchorMin = {0, 0};
    daysRect.anchorMax = {1, 1};
    daysRect.sizeDelta = {0, 0};
    window.dailyRewardsGroup = days;

    window.textTimeDue = Label(panel, "TimeDue");
    Place(window.textTimeDue->gameObject(), {0.5f, 0}, {700, 44}, {0, 92});
    window.buttonClaim = WindowButton(panel, "ClaimButton");
    Place(*window.buttonClaim, {0.5f, 0}, {260, 64}, {0, 20});
    window.buttonClose = WindowButton(panel, "CloseButton");
    Place(*window.buttonClose, {0.5f, 0}, {260, 64}, {0, 20});

    // What a claim won, over the window.
    GameObject& reward = Child(canvas, "RewardPanel", false);
    Place(reward, {0.5f, 0.5f}, {560, 360});
    reward.AddComponent<engine::Image>().sprite = "calendar_reward";
    window.panelReward = reward;
    window.imageReward = Child(reward, "RewardPicture").AddComponent<engine::Image>();
    Place(window.imageReward->gameObject(), {0.5f, 1}, {120, 120}, {0, -30});
    window.textReward = Label(reward, "RewardText");
    Place(window.textReward->gameObject(), {0.5f, 0.5f}, {520, 56}, {0, -30});
    window.buttonCloseReward = WindowButton(reward, "CollectButton");
    Place(*window.buttonCloseReward, {0.5f, 0}, {240, 64}, {0, 24});

    // The test offset, shown only with isDebug.
    GameObject& debug = Child(canvas, "DebugPanel");
    Place(debug, {0, 0}, {220, 300}, {20, 20});
    window.panelDebug = debug;
    window.buttonAdvanceDay = WindowButton(debug, "NextDayButton");
    Place(*window.buttonAdvanceDay, {0.5f, 1}, {200, 60}, {0, -10});
    window.buttonAdvanceHour = WindowButton(debug, "NextHourButton");
    Place(*window.buttonAdvanceHour, {0.5f, 1}, {200, 60}, {0, -80});
    window.buttonReset = WindowButton(debug, "ResetButton");
    Place(*window.buttonReset, {0.5f, 1}, {200, 60}, {0, -150});
    window.buttonReloadScene = WindowButton(debug, "ReloadButton");
    Place(*window.buttonReloadScene, {0.5f, 1}, {200, 60}, {0, -220});
    return calendar;
}

}  // namespace game::scenes
