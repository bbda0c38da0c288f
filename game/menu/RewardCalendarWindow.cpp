/*
 * Shows the reward calendar as a window with one row per day, a claim button, a countdown text and
 * a panel for the reward just paid. Awake finds the calendar on the same object, OnEnable
 * subscribes to it, and its initialisation notice leads to OpenWhenReady, which may show the
 * canvas and starts Countdown. UpdateUI derives row states and buttons from the calendar, and
 * CheckTimeDifference calls it when the wait runs out. m_homeScene, m_opening and m_leaving decide
 * whether a window that outlived its scene may open again.
 */
#include "game/menu/RewardCalendarWindow.h"

#include <fmt/format.h>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/gameplay/SoundMngr.h"
#include "game/menu/DailyRewardClaim.h"

namespace game {

engine::Handle<RewardCalendarWindow> RewardCalendarWindow::instance;

namespace {

void BindButton(const engine::Handle<engine::GameObject>& object, RewardCalendarWindow& window,
                const char* op) {
    engine::GameObject* g = object.Get();
    if (g == nullptr) return;
    engine::Button* button = g->GetComponent<engine::Button>();
    // An object without a Button gets one, so scene data may name a plain object. The click is
    // tied to an operation name, which has to match one registered in Bind.
    if (button == nullptr) button = &g->AddComponent<engine::Button>();
    button->AddListener(engine::Handle<engine::Component>(window), op);
}

}  // namespace

void RewardCalendarWindow::Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* g = object.Get()) g->SetActive(shown);
}

void RewardCalendarWindow::ButtonClick() {
    if (SoundMngr* sound = SoundMngr::Live()) sound->ButtonClick();
}

void RewardCalendarWindow::Awake() {
    // A handle that still holds is kept, so a second window does not displace the first.
    if (!instance) instance = *this;
    Show(canvas, false);
    dailyRewards = gameObject().GetComponent<RewardCalendar>();
    const RewardCalendar* calendar = dailyRewards.Get();
    // The duplicate flag is set in the calendar's own Awake, so the calendar has to wake before
    // the window for this exit to apply. A duplicate's window then registers no scene listener.
    if (calendar == nullptr || calendar->duplicate()) return;
    // The calendar may outlive its scene: it watches the loads so that the window never shows over
    // another scene, and opens by itself again each time its own scene starts again.
    if (const engine::Scene* scene = engine().activeScene()) m_homeScene = scene->name();
    const engine::Handle<RewardCalendarWindow> self(*this);
    // The listener captures a handle instead of `this`, so a load that comes after the window has
    // gone finds nothing to call.
    m_sceneLoadListener = engine().AddSceneLoadListener([self](engine::Scene& loaded) {
        if (RewardCalendarWindow* w = self.Get()) w->OnSceneLoaded(loaded);
    });
}

void RewardCalendarWindow::OnDestroy() {
    // 0 means that no listener was registered, as after an early return from Awake.
    if (m_sceneLoadListener != 0) engine().RemoveSceneLoadListener(m_sceneLoadListener);
    m_sceneLoadListener = 0;
}

bool RewardCalendarWindow::InHomeScene() const {
    const engine::Scene* scene = engine().activeScene();
    return scene != nullptr && scene->name() == m_homeScene;
}

void RewardCalendarWindow::OnSceneLoaded(engine::Scene& scene) {
    // Scenes are compared by name, so a reload of the home scene counts as coming home.
    if (scene.name() != m_homeScene) {
        Show(panelReward, false);
        Show(canvas, false);
        return;
    }
    // Back in its own scene: it opens by itself as at that scene's first start.
    m_leaving = false;
    const RewardCalendar* calendar = dailyRewards.Get();
    // If the calendar has no clock yet, OnInitialized will open the window later. An opening
    // already under way is not started twice.
    if (calendar == nullptr || !calendar->isInitialized || m_opening) return;
    m_opening = true;
    StartCoroutine(OpenWhenReady());
}

void RewardCalendarWindow::OnEnable() {
    RewardCalendar* calendar = dailyRewards.Get();
    if (calendar == nullptr) return;
    const engine::Handle<RewardCalendarWindow> self(*this);
    // With the device clock the calendar notifies from its Start without waiting, so the
    // subscriptions have to exist by then.
    m_claimSubscription = calendar->SubscribeClaim([self](int day) {
        if (RewardCalendarWindow* w = self.Get()) w->OnClaimed(day);
    });
    m_initSubscription = calendar->SubscribeInitialized([self](bool failed, const std::string& message) {
        if (RewardCalendarWindow* w = self.Get()) w->OnInitialized(failed, message);
    });
}

void RewardCalendarWindow::OnDisable() {
    if (RewardCalendar* calendar = dailyRewards.Get()) {
        calendar->UnsubscribeClaim(m_claimSubscription);
        calendar->UnsubscribeInitialized(m_initSubscription);
    }
    // The calendar does not hand out 0 as an id, so unsubscribing with it removes nothing.
    m_claimSubscription = m_initSubscription = 0;
}

void RewardCalendarWindow::Start() {
    RewardCalendar* calendar = dailyRewards.Get();
    if (calendar == nullptr || calendar->duplicate()) return;
    engine::GameObject* group = dailyRewardsGroup.Get();
    // Rows are added in table order, so index i holds day i + 1; SnapToReward relies on this.
    // Without a group or template no rows are built.
    for (size_t i = 0; i < calendar->rewards.size() && group != nullptr && dayRowTemplate; ++i) {
        engine::GameObject& row = engine().Instantiate(dayRowTemplate, group->pose());
        row.SetParent(group);
        row.transform().localScale = {1.0f, 1.0f, 0.0f};
        auto* day = row.GetComponent<RewardCalendarDay>();
        if (day == nullptr) {
            log().LogError("the daily-reward row template carries no RewardCalendarDay");
            // Every row comes from the same template, so the remaining ones would lack the
            // component too.
            break;
        }
        day->day = static_cast<int>(i) + 1;
        day->reward = calendar->rewards[i];
        day->Initialize();
        dailyRewardsUI.emplace_back(*day);
    }
    Show(panelDebug, isDebug);
    Show(buttonClose, false);
    BindButton(buttonClaim, *this, "Claim");
    BindButton(buttonCloseReward, *this, "CloseReward");
    BindButton(buttonClose, *this, "CloseWindow");
    BindButton(buttonCloseWindow, *this, "CloseWindow");
    BindButton(buttonAdvanceDay, *this, "AdvanceDay");
    BindButton(buttonAdvanceHour, *this, "AdvanceHour");
    BindButton(buttonReset, *this, "ResetCalendar");
    BindButton(buttonReloadScene, *this, "ReloadScene");
    // While a network time is still pending the calendar offers no day, so the claim button stays
    // hidden and CheckTimeDifference shows the checking message.
    UpdateUI();
    CheckTimeDifference();
}

void RewardCalendarWindow::UpdateUI() {
    RewardCalendar* calendar = dailyRewards.Get();
    if (calendar == nullptr) return;
    // The calendar is judged again first, so the rows follow the saved keys and the present
    // instead of an earlier result.
    calendar->CheckRewards();
    const int available = calendar->availableReward;
    const int last = calendar->lastReward;
    bool claimable = false;
    for (auto& handle : dailyRewardsUI) {
        RewardCalendarDay* row = handle.Get();
        if (row == nullptr) continue;
        // With day 3 claimed last and day 4 open, rows 1 to 3 show as claimed, row 4 as available
        // and the rest as unavailable. When the table starts again `last` is 0, so no row shows as
        // claimed.
        if (row->day == available) {
            row->state = RewardCalendarDay::State::UNCLAIMED_AVAILABLE;
            claimable = true;
            if (ScrollbarIncrementer* steps = sbi.Get()) {
                // Day 5 sets index 3 and steps up. The same rule would give day 1 an index of -1,
                // so it sets 1 and steps down instead. Days above 8 leave the stepper alone.
                if (available == 1) {
                    steps->index = 1;
                    steps->Decrement();
                } else if (available >= 2 && available <= 8) {
                    steps->index = available - 2;
                    steps->Increment();
                }
            }
        } else if (row->day <= last) {
            row->state = RewardCalendarDay::State::CLAIMED;
        } else {
            row->state = RewardCalendarDay::State::UNCLAIMED_UNAVAILABLE;
        }
        row->Refresh();
    }
    // `claimable` needs a row for the open day, not just a day in the calendar, so without rows
    // the claim button stays hidden and the close button shows.
    Show(buttonClaim, claimable);
    Show(buttonClose, !claimable);
    if (claimable) {
        SnapToReward();
        if (engine::Text* t = textTimeDue.Get()) t->text = "You can claim your reward!";
    }
    readyToClaim = claimable;
}

void RewardCalendarWindow::SnapToReward() {
    RewardCalendar* calendar = dailyRewards.Get();
    engine::ScrollRect* scroll = scrollRect.Get();
    if (calendar == nullptr || scroll == nullptr || dailyRewardsUI.empty()) return;
    // The layout is worked out when it is drawn, so the rows' order is all there is to bring up to date.
    const size_t count = dailyRewardsUI.size();
    // Counted from 1, lastReward is also the zero-based index of the following row: after day 3,
    // index 3 is the row of day 4. After the final day it equals the count, so the last row is
    // used.
    const size_t at = calendar->lastReward >= 0 && static_cast<size_t>(calendar->lastReward) < count
                          ? static_cast<size_t>(calendar->lastReward)
                          : count - 1;
    RewardCalendarDay* row = dailyRewardsUI[at].Get();
    if (row == nullptr) return;
    // The group may hold other children before the rows, so the row's real place among its
    // siblings is looked up, with the list index as the fallback.
    size_t sibling = at;
    if (engine::GameObject* parent = row->gameObject().parent())
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (parent->GetChild(i) == &row->gameObject()) sibling = i;
    // In a group of seven rows and nothing else, day 4 is sibling 3 and gives 3 / 7, about 0.43.
    scroll->SetNormalizedPosition(static_cast<float>(sibling) / static_cast<float>(count));
}

void RewardCalendarWindow::CheckTimeDifference() {
    // While a reward is ready the text is UpdateUI's. Claim and ResetCalendar lower the flag,
    // which lets the countdown text return.
    if (readyToClaim) return;
    RewardCalendar* calendar = dailyRewards.Get();
    if (calendar == nullptr) return;
    engine::Text* due = textTimeDue.Get();
    if (!calendar->isInitialized) {
        // No clock, so no countdown: say so rather than count from the year 1.
        const char* say =
            m_initFailed ? "The time could not be checked. Try again later." : "Checking the time...";
        if (due != nullptr && due->text != say) due->text = say;
        return;
    }
    const engine::TimeSpan left = calendar->TimeUntilNextReward();
    if (left.ticks <= 0) {
        // UpdateUI overwrites this flag with what the rows show, so it stays set only if a row can
        // be claimed.
        readyToClaim = true;
        UpdateUI();
        SnapToReward();
        return;
    }
    // The text changes once a second; it is written only then, so most frames cost no allocation.
    const int64_t seconds = left.ticks / engine::TimeSpan::kTicksPerSecond;
    // The prefix test covers a text replaced in the meantime, such as the claim message, when the
    // number of seconds happens to be unchanged.
    if (due != nullptr && (seconds != m_shownSeconds || due->text.rfind("Come back in ", 0) != 0)) {
        m_shownSeconds = seconds;
        // With 3725 seconds left the time reads 01:02:05.
        due->text = fmt::format(
            "Come back in {0} for your next reward",
            fmt::format("{0:02}:{1:02}:{2:02}", left.HoursPart(), left.MinutesPart(), left.SecondsPart()));
    }
}

void RewardCalendarWindow::OnInitialized(bool failed, const std::string& /*message*/) {
    m_initFailed = failed;
    // A failure does not open the window. If a later attempt succeeds after a return from the
    // background, the calendar notifies again and the opening starts then.
    if (failed) {
        CheckTimeDifference();  // says the time could not be had
        return;
    }
    if (m_opening) return;
    m_opening = true;
    StartCoroutine(OpenWhenReady());
}

engine::Routine RewardCalendarWindow::OpenWhenReady() {
    co_await engine::WaitForSeconds{2};
    // Lowered before the exits below; otherwise an opening that was called off would block all
    // later ones.
    m_opening = false;
    RewardCalendar* calendar = dailyRewards.Get();
    if (calendar == nullptr) co_return;
    // Left, or being left, for another scene meanwhile: the window waits for its own scene's next start.
    if (!InHomeScene() || m_leaving) co_return;
    const bool keepOpen = calendar->keepOpen;
    const int available = calendar->availableReward;
    UpdateUI();
    // With nothing to claim the canvas stays hidden unless keepOpen is set, yet the countdown
    // below starts in either case.
    Show(canvas, available > 0 || keepOpen);
    SnapToReward();
    CheckTimeDifference();
    // Countdown has no end of its own, so the flag keeps a reopened window from starting a second
    // loop.
    if (m_countingDown) co_return;
    m_countingDown = true;
    StartCoroutine(Countdown());
}

engine::Routine RewardCalendarWindow::Countdown() {
    for (;;) {
        co_await engine::NextFrame{};
        // StepClock sets the time from its source instead of adding to it, so calling it here as
        // well as in the calendar's Update does not make the clock run fast.
        if (RewardCalendar* calendar = dailyRewards.Get()) calendar->StepClock();
        CheckTimeDifference();
    }
}

void RewardCalendarWindow::OnClaimed(int day) {
    RewardCalendar* calendar = dailyRewards.Get();
    // The range test protects the index day - 1 below, where day 1 is entry 0.
    if (calendar == nullptr || day < 1 || static_cast<size_t>(day) > calendar->rewards.size()) return;
    // This runs inside ClaimPrize, before the claim is saved.
    DailyRewardClaim::Claim(engine(), calendar->rewards[static_cast<size_t>(day) - 1], day,
                            {panelReward, imageReward, textReward});
}

void RewardCalendarWindow::Claim() {
    // For an open day, OnClaimed has run and the claim is saved when this returns, so UpdateUI
    // below marks the row as claimed and swaps the claim button for the close button.
    if (RewardCalendar* calendar = dailyRewards.Get()) calendar->ClaimPrize();
    readyToClaim = false;
    UpdateUI();
    ButtonClick();
}

void RewardCalendarWindow::CloseReward() {
    Show(panelReward, false);
    const RewardCalendar* calendar = dailyRewards.Get();
    Show(canvas, calendar != nullptr && calendar->keepOpen);
    ButtonClick();
}

void RewardCalendarWindow::Leave() {
    // Calls off an opening that is still in its two-second wait; OnSceneLoaded lowers the flag
    // when the home scene is loaded again.
    m_leaving = true;
    Show(panelReward, false);
    Show(canvas, false);
}

void RewardCalendarWindow::CloseWindow() {
    Show(canvas, false);
    ButtonClick();
}

void RewardCalendarWindow::AdvanceDay() {
    // The offset alone changes nothing on screen; UpdateUI judges it and repaints. Right after
    // claiming day 3, one press opens day 4, and a second press without a claim starts the table
    // again at day 1.
    if (RewardCalendar* calendar = dailyRewards.Get()) calendar->AddDebugHours(24);
    UpdateUI();
}

void RewardCalendarWindow::AdvanceHour() {
    if (RewardCalendar* calendar = dailyRewards.Get()) calendar->AddDebugHours(1);
    UpdateUI();
}

void RewardCalendarWindow::ResetCalendar() {
    if (RewardCalendar* calendar = dailyRewards.Get()) calendar->ResetSavedClaim();
    // The rows keep their look for now. With the last claim back at the earliest date, a running
    // countdown finds the wait over at its next step and calls UpdateUI.
    readyToClaim = false;
}

void RewardCalendarWindow::ReloadScene() {
    if (engine::Scene* scene = engine().activeScene()) engine().LoadScene(scene->name());
}

void RewardCalendarWindow::Bind(engine::BindingRegistry& r) {
    using W = RewardCalendarWindow;
    engine::FieldBinding rows;
    // The row list can be read by index but not replaced; asked for as a whole it gives an empty
    // value.
    rows.get = [](engine::Component&) { return engine::Value{}; };
    rows.size = [](engine::Component& c) { return static_cast<W&>(c).dailyRewardsUI.size(); };
    rows.getAt = [](engine::Component& c, size_t i) -> engine::Value {
        auto& list = static_cast<W&>(c).dailyRewardsUI;
        return i < list.size() ? engine::binding_detail::ToValue(list[i]) : engine::Value{};
    };
    r.Type<W>()
        .StaticField("instance", &W::instance)
        .Field("canvas", &W::canvas)
        .Field("isDebug", &W::isDebug)
        .Field("panelDebug", &W::panelDebug)
        .Field("buttonAdvanceDay", &W::buttonAdvanceDay)
        .Field("buttonAdvanceHour", &W::buttonAdvanceHour)
        .Field("buttonReset", &W::buttonReset)
        .Field("buttonReloadScene", &W::buttonReloadScene)
        .Field("panelReward", &W::panelReward)
        .Field("textReward", &W::textReward)
        .Field("buttonCloseReward", &W::buttonCloseReward)
        .Field("imageReward", &W::imageReward)
        .Field("buttonClaim", &W::buttonClaim)
        .Field("buttonClose", &W::buttonClose)
        .Field("buttonCloseWindow", &W::buttonCloseWindow)
        .Field("textTimeDue", &W::textTimeDue)
        .Field("dailyRewardsGroup", &W::dailyRewardsGroup)
        .Field("scrollRect", &W::scrollRect)
        .Field("sbi", &W::sbi)
        .Field("readyToClaim", &W::readyToClaim)
        .Custom("dailyRewardsUI", std::move(rows))
        .Field("dailyRewards", &W::dailyRewards)
        .Op("UpdateUI", &W::UpdateUI)
        .Op("SnapToReward", &W::SnapToReward)
        .Op("CheckTimeDifference", &W::CheckTimeDifference)
        .Op("Claim", &W::Claim)
        .Op("CloseReward", &W::CloseReward)
        .Op("CloseWindow", &W::CloseWindow)
        .Op("AdvanceDay", &W::AdvanceDay)
        .Op("AdvanceHour", &W::AdvanceHour)
        .Op("ResetCalendar", &W::ResetCalendar)
        .Op("ReloadScene", &W::ReloadScene);
}

}  // namespace game
