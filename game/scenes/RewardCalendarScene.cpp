#include "game/scenes/RewardCalendarScene.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutItem.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/StackContainer.h"
#include "game/menu/RewardCalendar.h"
#include "game/menu/RewardCalendarDay.h"
#include "game/menu/RewardCalendarWindow.h"
#include "game/menu/ScrollbarIncrementer.h"
#include "game/scenes/SceneKit.h"

namespace game::scenes {

namespace {

using engine::GameObject;

/// A button the window wires up itself at its start, showing `caption`.
GameObject& WindowButton(GameObject& parent, std::string name, std::string caption) {
    GameObject& g = parent.CreateChild(std::move(name));
    g.AddComponent<engine::Button>();
    Label(g, "Label", std::move(caption));
    return g;
}

constexpr int kDays = 7;

/// The same stretch as Stretch, on a portrait canvas only.
void StretchOnPortrait(engine::RectLayout& layout, glm::vec2 anchorMin, glm::vec2 anchorMax, float left = 0,
                       float bottom = 0, float right = 0, float top = 0) {
    layout.portraitSet = true;
    layout.portrait = {anchorMin, anchorMax, {0.5f, 0.5f}, {-(left + right), -(bottom + top)},
                       {(left - right) * 0.5f, (bottom - top) * 0.5f}};
}

/// One day's card: a coloured background filling it, the day at the top, the reward's picture in the
/// middle and its text at the bottom. The week shows at once, so no day is ever out of sight on a small
/// phone: a row of cards side by side on a landscape screen, a list of rows (day, picture and reward
/// from left to right) on a portrait one.
engine::Prefab DayRow() {
    // The cards are placed in the order they are built (the window builds them in day order).
    auto built = std::make_shared<int>(0);
    return {"DayRow", [built](GameObject& row) {
                const int index = (*built)++ % kDays;
                const float w = 1.0f / kDays;
                StretchOnPortrait(Stretch(row, {index * w, 0}, {(index + 1) * w, 1}, 4, 4, 4, 4),
                                  {0, 1 - (index + 1) * w}, {1, 1 - index * w}, 0, 2, 0, 2);
                auto& day = row.AddComponent<RewardCalendarDay>();
                day.showRewardName = true;
                day.colorClaim = {1.0f, 0.76f, 0.2f, 1.0f};      // amber: claim today
                day.colorClaimed = {0.36f, 0.62f, 0.36f, 1.0f};  // green: done
                day.colorUnclaimed = {0.55f, 0.58f, 0.64f, 1.0f};
                GameObject& background = Child(row, "Background");
                Stretch(background, {0, 0}, {1, 1});
                day.imageRewardBackground = background.AddComponent<engine::Image>();
                day.imageRewardBackground->sprite = "calendar_row";
                day.textDay = Label(row, "Day");
                StretchOnPortrait(Stretch(day.textDay->gameObject(), {0, 0.68f}, {1, 1}, 4, 0, 4, 2), {0, 0},
                                  {0.36f, 1}, 8, 0, 4, 0);
                day.imageReward = Child(row, "Picture").AddComponent<engine::Image>();
                StretchOnPortrait(Stretch(day.imageReward->gameObject(), {0.2f, 0.34f}, {0.8f, 0.66f}),
                                  {0.38f, 0.1f}, {0.5f, 0.9f});
                day.textReward = Label(row, "Reward");
                StretchOnPortrait(Stretch(day.textReward->gameObject(), {0, 0}, {1, 0.34f}, 4, 2, 4, 0),
                                  {0.52f, 0}, {1, 1}, 4, 0, 8, 0);
            }};
}

}  // namespace

RewardCalendar& BuildRewardCalendar(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("DailyRewardCalendar");
    // An explicit tree: a modal layer over the menu whose window and reward card are anchored in
    // the middle and kept inside the screen, however small.
    root.AddComponent<engine::StackContainer>();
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
    canvas.AddComponent<engine::ModalPanel>();  // over the menu: only the window's own buttons take taps
    canvas.AddComponent<engine::StackContainer>().keepInside = true;
    GameObject& panel = Child(canvas, "DailyRewardWindow");
    panel.AddComponent<engine::LayoutItem>().role = engine::SizeRule::Role::Panel;
    // As big as the screen allows (the canvas keeps a card in the room it has), the week in the middle.
    PlacePortrait(Place(panel, {0.5f, 0.5f}, {880, 420}), {0.5f, 0.5f}, {820, 780});
    panel.AddComponent<engine::Image>().sprite = "calendar_window";
    engine::RectLayout& title = Stretch(Label(panel, "Title", "DAILY REWARDS").gameObject(), {0, 1}, {1, 1}, 84, 0, 84);
    title.sizeDelta.y = 56;
    title.anchoredPosition.y = -8 - 28;
    window.buttonCloseWindow = WindowButton(panel, "XButton", "X");
    Place(*window.buttonCloseWindow, {1, 1}, {64, 56}, {-12, -8});

    // The days, in a scroll view, between the title and the controls along the bottom.
    GameObject& view = Child(panel, "DaysView");
    Stretch(view, {0, 0}, {1, 1}, 12, 154, 12, 72);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    GameObject& barObject = Child(panel, "DaysScrollbar");
    auto& bar = barObject.AddComponent<engine::Scrollbar>();
    scroll.scrollbar = bar;
    window.scrollRect = scroll;
    auto& steps = panel.AddComponent<ScrollbarIncrementer>();
    steps.Target = bar;
    window.sbi = steps;
    GameObject& days = Child(view, "Days");
    Stretch(days, {0, 0}, {1, 1});
    window.dailyRewardsGroup = days;

    window.textTimeDue = Label(panel, "TimeDue");
    engine::RectLayout& due = Stretch(window.textTimeDue->gameObject(), {0, 0}, {1, 0}, 12, 0, 12);
    due.sizeDelta.y = 60;
    due.anchoredPosition.y = 86 + 30;
    window.buttonClaim = WindowButton(panel, "ClaimButton", "Claim");
    Place(*window.buttonClaim, {0.5f, 0}, {260, 64}, {0, 16});
    window.buttonClose = WindowButton(panel, "CloseButton", "Close");
    Place(*window.buttonClose, {0.5f, 0}, {260, 64}, {0, 16});

    // What a claim won, over the window.
    GameObject& reward = Child(canvas, "RewardPanel", false);
    Place(reward, {0.5f, 0.5f}, {560, 360});
    reward.AddComponent<engine::Image>().sprite = "calendar_reward";
    reward.AddComponent<engine::LayoutItem>().role = engine::SizeRule::Role::Panel;
    window.panelReward = reward;
    window.imageReward = Child(reward, "RewardPicture").AddComponent<engine::Image>();
    Stretch(window.imageReward->gameObject(), {0.5f, 0.5f}, {0.5f, 1}, -110, 0, -110, 20);
    window.textReward = Label(reward, "RewardText");
    Stretch(window.textReward->gameObject(), {0, 0}, {1, 0.55f}, 16, 96, 16, 0);
    window.buttonCloseReward = WindowButton(reward, "CollectButton", "Collect");
    Place(*window.buttonCloseReward, {0.5f, 0}, {240, 64}, {0, 20});

    // The test offset, shown only with isDebug.
    GameObject& debug = Child(canvas, "DebugPanel");
    debug.AddComponent<engine::LayoutItem>().role = engine::SizeRule::Role::Panel;
    Place(debug, {0, 0}, {220, 300}, {20, 20});
    window.panelDebug = debug;
    window.buttonAdvanceDay = WindowButton(debug, "NextDayButton", "Next Day");
    Place(*window.buttonAdvanceDay, {0.5f, 1}, {200, 60}, {0, -10});
    window.buttonAdvanceHour = WindowButton(debug, "NextHourButton", "Next Hour");
    Place(*window.buttonAdvanceHour, {0.5f, 1}, {200, 60}, {0, -80});
    window.buttonReset = WindowButton(debug, "ResetButton", "Reset");
    Place(*window.buttonReset, {0.5f, 1}, {200, 60}, {0, -150});
    window.buttonReloadScene = WindowButton(debug, "ReloadButton", "Reload");
    Place(*window.buttonReloadScene, {0.5f, 1}, {200, 60}, {0, -220});
    return calendar;
}

}  // namespace game::scenes
