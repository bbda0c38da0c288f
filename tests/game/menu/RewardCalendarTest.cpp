/*
 * Drives the daily reward calendar through the loaded menu scene and checks what it saves, logs,
 * pays and shows. A test sets the device clock and the saved claim first, then loads the menu,
 * lets frames run and reads the result from the calendar, its window and the store. Both parts
 * share that store: the calendar works out the claimable day from the saved time and day, and the
 * window turns it into rows, buttons and a countdown. Settings such as the instance number, the
 * debug flag or the service address go in between loading the menu and the first frame, because
 * the start reads them. Later tests replace the device clock with a local HTTP server, and one
 * checks the parsing of its answers alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/LocalHttpServer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "game/gameplay/SoundMngr.h"
#include "game/menu/RewardCalendar.h"
#include "game/menu/RewardCalendarWindow.h"
#include "game/menu/WorldClockAnswer.h"
#include "game/scenes/GameSounds.h"
#include "tests/game/menu/MenuTestSupport.h"

namespace game::test {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using State = RewardCalendarDay::State;

/// The moment the tests' claims are made at.
DateTime ClaimTime() {
    return *DateTime::ParseRoundTrip("2026-12-20T09:30:00.0000000+01:00");
}

/// The menu with its calendar, on the device clock.
class RewardCalendarTest : public MenuTest {
protected:
    // Moving the device clock doesn't reach the calendar by itself: a frame or a direct
    // StepClock() has to follow before its time changes.
    void SetClock(const DateTime& at) { e.platform().deviceClock().Set(at); }
    /// A claim of `day` saved as if made at ClaimTime().
    void SaveClaim(int day, const std::string& suffix = "") {
        // The suffix goes on both keys alike, so "_2" would give "LastRewardTime_2" and
        // "LastReward_2", the form KeyName() builds for instance 2.
        store().SetString("LastRewardTime" + suffix, ClaimTime().ToRoundTrip());
        store().SetInt("LastReward" + suffix, day);
    }
    // Searches the running engine on each call, so the menu must already be loaded.
    RewardCalendar& Calendar() {
        auto* c = dynamic_cast<RewardCalendar*>(e.FindComponentByType("RewardCalendar"));
        EXPECT_NE(c, nullptr);
        return *c;
    }
    RewardCalendarWindow& Window() {
        auto* w = RewardCalendarWindow::instance.Get();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    /// Starts the menu and runs until the window has decided whether to open (2 s and a little).
    void StartAndSettle() {
        StartMenu();
        Run(2.2);
    }
    // Collects the states in row order, so index 0 is day 1 and a whole table can be compared in
    // one expectation.
    std::vector<State> RowStates() {
        std::vector<State> states;
        for (auto& row : Window().dailyRewardsUI) states.push_back(row->state);
        return states;
    }
    bool Logged(const std::string& line) { return e.log().Contains(line); }
    size_t LinesStartingWith(const std::string& prefix) {
        size_t n = 0;
        // rfind with position 0 can match only at the start of the text, which makes it a prefix
        // test; the comparison adds 1 for a match and 0 otherwise.
        for (const auto& l : e.log().Lines()) n += l.text.rfind(prefix, 0) == 0;
        return n;
    }
};

// One row of the claim rule: hours since ClaimTime() and the saved day go in, the claimable day (0
// for none) and the calendar's last day after the check come out.
struct CheckCase {
    double hours;
    int lastDay;
    int available;
    int lastAfter;
    const char* line;  // what the log must also hold, or nullptr
};

// Below 24 hours nothing is claimable, from 24 up to 48 the next day is, and from 48 on the streak
// is lost and day 1 is offered again with the last day set to 0.
TEST_F(RewardCalendarTest, CheckRewardsFollowsTheHoursSinceTheLastClaim) {
    SetClock(ClaimTime());
    SaveClaim(1);
    StartMenu();
    RewardCalendar& calendar = Calendar();
    ASSERT_TRUE(calendar.isInitialized);
    ASSERT_EQ(calendar.rewards.size(), 7u);
    // The rows sit on both sides of each limit: 23.9 hours after day 1 gives 0, 24 gives day 2,
    // 47.9 still gives day 2, and 48 gives day 1 with the last day back at 0. The logged hours are
    // cut to whole numbers, so 23.9 reads as 23.
    const CheckCase cases[] = {
        {0, 1, 0, 1, "ID 0 Last claim was 0 hours ago."},
        {23.9, 1, 0, 1, "ID 0 Last claim was 23 hours ago."},
        {24, 1, 2, 1, "ID 0 Player can claim prize 2"},
        {30, 1, 2, 1, "ID 0 Last claim was 30 hours ago."},
        {47.9, 1, 2, 1, "ID 0 Player can claim prize 2"},
        {48, 1, 1, 0, "ID 0 Prize reset "},
        {50, 1, 1, 0, "ID 0 Prize reset "},
        // A clock set back by more than a day counts as a day gone by, as the rule reads.
        {-30, 1, 2, 1, "ID 0 Last claim was -30 hours ago."},
        {30, 6, 7, 6, "ID 0 Player can claim prize 7"},
        // After the last day of the table it starts again, with no line of its own.
        {30, 7, 1, 0, "ID 0 Last claim was 30 hours ago."},
        {10, 7, 0, 7, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << " h after day " << c.lastDay);
        // Without this, a line logged by an earlier row would satisfy the search for this one.
        e.log().Clear();
        // Only the day is rewritten. The saved time stays at ClaimTime() for the whole loop, so
        // the hours of each row count from the same moment.
        store().SetInt("LastReward", c.lastDay);
        SetClock(ClaimTime() + TimeSpan::FromHours(c.hours));
        // No frame runs inside the loop, so the new device time has to be taken over by hand
        // before the check uses it.
        calendar.StepClock();
        calendar.CheckRewards();
        EXPECT_EQ(calendar.availableReward, c.available);
        EXPECT_EQ(calendar.lastReward, c.lastAfter);
        if (c.line != nullptr) {
            EXPECT_TRUE(Logged(c.line)) << c.line;
        }
        // The reset line must appear exactly when a streak was broken. Day 1 after 48 hours ends
        // at 0 and logs it; day 7 after 30 hours also ends at 0, but that is the table starting
        // over, so the line must be absent.
        EXPECT_EQ(Logged("ID 0 Prize reset "), c.lastAfter == 0 && c.lastDay != 7);
    }
}

// Follows one claim from an empty store to the closed window: no saved time means day 1 is
// offered, and claiming it saves the time and day, which leaves nothing to claim.
TEST_F(RewardCalendarTest, FreshStoreOpensWithDayOneAndAClaimPaysOnce) {
    SetClock(ClaimTime());
    LoadMenu();
    // Added after the scene is loaded and before its first frame, so the sound manager is there
    // when the menu starts and its voices can be inspected after the claim.
    SoundMngr& sound = scenes::AddSoundMngr(*e.activeScene());
    e.RunFrame();
    // 1.9 s stops just short of the 2 s delay and the next 0.3 s passes it, so the two checks pin
    // the opening between 1.9 and 2.2 s.
    Run(1.9);
    EXPECT_FALSE(Active(Window().canvas)) << "opens 2 s after the menu starts, not before";
    Run(0.3);
    ASSERT_TRUE(Active(Window().canvas));
    EXPECT_EQ(Calendar().availableReward, 1);
    EXPECT_TRUE(Window().readyToClaim);
    EXPECT_EQ(Label(Window().textTimeDue), "You can claim your reward!");
    EXPECT_TRUE(Active(Window().buttonClaim));
    EXPECT_FALSE(Active(Window().buttonClose));

    Window().Claim();
    // The menu gives a new player 500, and the day 1 reward adds 100.
    EXPECT_EQ(store().GetInt("TotalCash"), 600);
    EXPECT_TRUE(Active(Window().panelReward));
    EXPECT_EQ(Label(Window().textReward), "You got 100 Coins!");
    EXPECT_TRUE(Logged("ID 0 Reward [100 Coins] Claimed!"));
    // The claim may start several voices, so one clip with "reward" in its name is enough. Voices
    // without a clip are skipped before the name is read.
    bool rewardSounds = false;
    for (const auto& voice : sound.audioSource->Voices())
        rewardSounds |= voice.clip && voice.clip->name.find("reward") != std::string::npos;
    EXPECT_TRUE(rewardSounds);
    EXPECT_EQ(store().GetInt("LastReward"), 1);
    // No frame runs between the claim and this line, so the calendar's time is still the one that
    // was saved and the two texts match exactly.
    EXPECT_EQ(store().GetString("LastRewardTime"), Calendar().CurrentTime().ToRoundTrip());
    EXPECT_TRUE(store().HasKey("DebugTime"));
    EXPECT_EQ(Calendar().availableReward, 0);
    EXPECT_FALSE(Active(Window().buttonClaim));
    EXPECT_TRUE(Active(Window().buttonClose));

    // A second claim pays nothing and changes nothing saved.
    const std::string savedTime = store().GetString("LastRewardTime");
    // Goes to the calendar directly, past the window, to show that the calendar itself refuses
    // when availableReward is 0.
    Calendar().ClaimPrize();
    EXPECT_TRUE(Logged("Error! The player is trying to claim the same reward twice."));
    EXPECT_EQ(store().GetInt("TotalCash"), 600);
    EXPECT_EQ(store().GetString("LastRewardTime"), savedTime);
    EXPECT_EQ(store().GetInt("LastReward"), 1);

    Window().CloseReward();
    EXPECT_FALSE(Active(Window().panelReward));
    EXPECT_FALSE(Active(Window().canvas));  // keepOpen is off
}

TEST_F(RewardCalendarTest, OnScreenTheWindowCoversTheMenuAndItsClaimButtonPays) {
    SetClock(ClaimTime());
    StartAndSettle();
    engine::CanvasLayout layout;
    layout.Update(e, {1280, 720});
    // Gives the rectangle of the first laid out element with that name, or nullopt when there is
    // none, so a missing element fails an expectation instead of yielding an empty rectangle.
    const auto rectOf = [&](const std::string& name) -> std::optional<engine::UiRect> {
        for (const auto& element : layout.elements())
            if (element.object && element.object->name() == name) return element.rect;
        return std::nullopt;
    };
    const auto claim = rectOf("ClaimButton");
    ASSERT_TRUE(claim);
    // The window lies over the menu: a click on the middle of the screen reaches no menu button.
    engine::Button* middle = layout.ButtonAt({640, 360});
    // Having no button at all in the middle is fine too; only the menu's play button showing
    // through would be wrong.
    EXPECT_TRUE(middle == nullptr || middle->gameObject().name() != "PlayButton");
    // The button hit at the centre has to be the drawn claim button itself, which rules out
    // another button lying on top of it.
    EXPECT_EQ(layout.ButtonAt(claim->center()), layout.FindDrawnButton("ClaimButton"));
    ASSERT_TRUE(layout.Click(claim->center()));
    EXPECT_EQ(store().GetInt("TotalCash"), 600);
    EXPECT_TRUE(Active(Window().panelReward));
    EXPECT_TRUE(rectOf("Day")) << "the rows are drawn";
}

// A claim of day 3 made 30 hours ago leaves days 1 to 3 claimed, day 4 claimable and days 5 to 7
// still locked.
TEST_F(RewardCalendarTest, RowsShowTheirStateInTheirColours) {
    SetClock(ClaimTime() + TimeSpan::FromHours(30));
    SaveClaim(3);
    StartAndSettle();
    ASSERT_EQ(Window().dailyRewardsUI.size(), 7u);
    EXPECT_EQ(RowStates(), (std::vector<State>{State::CLAIMED, State::CLAIMED, State::CLAIMED,
                                               State::UNCLAIMED_AVAILABLE, State::UNCLAIMED_UNAVAILABLE,
                                               State::UNCLAIMED_UNAVAILABLE, State::UNCLAIMED_UNAVAILABLE}));
    for (auto& handle : Window().dailyRewardsUI) {
        RewardCalendarDay& row = *handle;
        // The expected colour is derived from the row's own state and colour fields, so changing
        // the palette doesn't break the test, while a row painted for another state does.
        const glm::vec4 want = row.state == State::CLAIMED               ? row.colorClaimed
                               : row.state == State::UNCLAIMED_AVAILABLE ? row.colorClaim
                                                                         : row.colorUnclaimed;
        EXPECT_EQ(row.imageRewardBackground->color, want) << "day " << row.day;
    }
    RewardCalendarDay& first = *Window().dailyRewardsUI[0];
    EXPECT_EQ(Label(first.textDay), "Day 1");
    EXPECT_EQ(Label(first.textReward), "100 Coins");
    RewardCalendarDay& truck = *Window().dailyRewardsUI[6];
    EXPECT_EQ(Label(truck.textReward), "Longhorn");
    EXPECT_EQ(truck.imageReward->sprite, "truck_longhorn");
    // The flag takes effect when Initialize() fills in the labels again: "100 Coins" becomes
    // "100".
    first.showRewardName = false;
    first.Initialize();
    EXPECT_EQ(Label(first.textReward), "100");
    // Claimable day 4: the step control brings the list to stop 3.
    Run(0.1);
    // Stops count from 0, so day 4 belongs to stop 3. The small tolerance allows for a scroll that
    // ends close to the stop.
    EXPECT_NEAR(Window().scrollRect->normalizedPosition(), ScrollbarIncrementer::kStops[3], 0.006);
}

TEST_F(RewardCalendarTest, SnapBringsTheRowAfterTheLastClaimIntoView) {
    SetClock(ClaimTime());
    StartAndSettle();
    RewardCalendar& calendar = Calendar();
    // The position is the last claimed day over the 7 rows, held at 6/7: day 3 gives 3/7, while 7
    // and even 12 stay at 6/7, the start of the last row's share.
    const struct {
        int lastReward;
        float position;
    } cases[] = {{0, 0.0f}, {1, 1 / 7.0f}, {3, 3 / 7.0f}, {6, 6 / 7.0f}, {7, 6 / 7.0f}, {12, 6 / 7.0f}};
    for (const auto& c : cases) {
        // Sets the field and leaves the store alone, since SnapToReward() works from the
        // calendar's current value.
        calendar.lastReward = c.lastReward;
        Window().SnapToReward();
        EXPECT_FLOAT_EQ(Window().scrollRect->normalizedPosition(), c.position)
            << "last reward " << c.lastReward;
    }
}

TEST_F(RewardCalendarTest, TenHoursAfterAClaimTheCountdownRunsAndTheWindowStaysShut) {
    SetClock(ClaimTime() + TimeSpan::FromHours(10));
    SaveClaim(1);
    StartAndSettle();
    EXPECT_FALSE(Active(Window().canvas));
    EXPECT_FALSE(Window().readyToClaim);
    // Settling let the clock run on for about 2 s. Setting it back to exactly 10 hours makes the
    // remaining time 24 - 10 = 14 hours to the second.
    SetClock(ClaimTime() + TimeSpan::FromHours(10));
    Calendar().StepClock();
    // Called by hand because a frame would move the clock on before the text could be read.
    Window().CheckTimeDifference();
    EXPECT_EQ(Label(Window().textTimeDue), "Come back in 14:00:00 for your next reward");
    Run(1.0);
    EXPECT_EQ(Label(Window().textTimeDue), "Come back in 13:59:59 for your next reward");
    // The menu's button still opens it.
    MenuMngr::instance->OpenDailyReward();
    EXPECT_TRUE(Active(Window().canvas));
    EXPECT_TRUE(Active(Window().buttonClose));
    EXPECT_FALSE(Active(Window().buttonClaim));
    // The countdown reaching 0 makes the window claimable again.
    SetClock(ClaimTime() + TimeSpan::FromHours(24));
    Run(0.1);
    EXPECT_TRUE(Window().readyToClaim);
    EXPECT_EQ(Calendar().availableReward, 2);
    EXPECT_EQ(Label(Window().textTimeDue), "You can claim your reward!");
}

TEST_F(RewardCalendarTest, KeysOfInstanceZeroAreBareAndOtherInstancesAddTheirNumber) {
    SetClock(ClaimTime());
    LoadMenu();
    RewardCalendar& calendar = Calendar();
    EXPECT_EQ(calendar.KeyName("LastRewardTime"), "LastRewardTime");
    EXPECT_EQ(calendar.KeyName("LastReward"), "LastReward");
    EXPECT_EQ(calendar.KeyName("DebugTime"), "DebugTime");
    // Has to be set before the first frame, since the start reads the saved values under the keys
    // of this number.
    calendar.instanceId = 2;
    EXPECT_EQ(calendar.KeyName("LastReward"), "LastReward_2");
    // The saved debug shift is a whole number of hours, so 5 comes back as a shift of 5.0 hours.
    store().SetInt("DebugTime_2", 5);
    e.RunFrame();
    EXPECT_DOUBLE_EQ(calendar.debugTime.TotalHours(), 5.0);
    calendar.ClaimPrize();
    EXPECT_EQ(store().GetInt("LastReward_2"), 1);
    EXPECT_EQ(store().GetString("LastRewardTime_2"), calendar.CurrentTime().ToRoundTrip());
    // The calendar's current time is its clock plus the debug shift, and that shifted time is what
    // a claim saves.
    EXPECT_EQ((calendar.CurrentTime() - calendar.now).TotalHours(), 5.0);
    EXPECT_EQ(store().GetInt("DebugTime_2"), 5);
    // The bare keys belong to instance 0, so a claim by instance 2 must leave them absent.
    EXPECT_FALSE(store().HasKey("LastReward"));
    EXPECT_FALSE(store().HasKey("LastRewardTime"));
    // A reset removes the three keys of this instance and also clears the shift held in memory;
    // otherwise the next claim would still be dated 5 hours ahead.
    calendar.ResetSavedClaim();
    EXPECT_FALSE(store().HasKey("LastReward_2"));
    EXPECT_FALSE(store().HasKey("LastRewardTime_2"));
    EXPECT_FALSE(store().HasKey("DebugTime_2"));
    EXPECT_EQ(calendar.debugTime.ticks, 0);
}

// Without a readable time the saved day 4 means nothing, so the calendar offers day 1 as it does
// for a new player.
TEST_F(RewardCalendarTest, ADamagedClaimTimeIsReportedOnceAndCountsAsNoClaim) {
    SetClock(ClaimTime());
    store().SetString("LastRewardTime", "23/12/2026 14:05");
    store().SetInt("LastReward", 4);
    StartAndSettle();
    EXPECT_EQ(Calendar().availableReward, 1);
    EXPECT_TRUE(Active(Window().canvas));
    // A further check meets the same damaged text again, yet the count below stays at 1, so a bad
    // value can't fill the log frame after frame.
    Calendar().CheckRewards();
    EXPECT_EQ(LinesStartingWith("ID 0 saved \"LastRewardTime\" is not a date and time"), 1u);
    // Claiming writes a good time over it.
    Window().Claim();
    EXPECT_TRUE(DateTime::ParseRoundTrip(store().GetString("LastRewardTime")));
    EXPECT_EQ(store().GetInt("LastReward"), 1);
}

// Loading the menu again brings a second calendar with it. The first must stay, with its window
// and claim state, and the newcomer must go.
TEST_F(RewardCalendarTest, TheCalendarSurvivesTheMenuAndItsCopyRemovesItself) {
    SetClock(ClaimTime());
    StartAndSettle();
    RewardCalendar* first = &Calendar();
    Window().Claim();
    Window().CloseReward();
    e.LoadScene("Menu");
    // Two frames give the scene load and the removal of the copy time to finish before the
    // components are counted.
    e.RunFrame();
    e.RunFrame();
    int calendars = 0;
    for (engine::Component* c : e.AllComponents()) calendars += dynamic_cast<RewardCalendar*>(c) != nullptr;
    EXPECT_EQ(calendars, 1);
    // Compares addresses, because a fresh calendar that had read the same store would show the
    // same values.
    EXPECT_EQ(&Calendar(), first);
    EXPECT_EQ(RewardCalendarWindow::instance.Get(), &Window());
    // Still 7 and not 14: the surviving window must not build its rows a second time.
    EXPECT_EQ(Window().dailyRewardsUI.size(), 7u);
    EXPECT_EQ(Calendar().lastReward, 1);
    // Longer than the 2 s opening delay, so an opening set off by the second menu would have
    // happened by now.
    Run(3);
    EXPECT_FALSE(Active(Window().canvas)) << "does not open again by itself";
}

TEST_F(RewardCalendarTest, TheDebugPanelShowsOnlyWithIsDebugAndMovesTheClock) {
    SetClock(ClaimTime());
    SaveClaim(2);
    LoadMenu();
    // Set before the first frame so that the window's start already finds the flag.
    Window().isDebug = true;
    e.RunFrame();
    Run(2.2);
    ASSERT_TRUE(ActiveSelf(Window().panelDebug));
    EXPECT_EQ(Calendar().availableReward, 0);
    // A day forward puts the shifted time 24 hours after the claim of day 2, which makes day 3
    // claimable at once. The hour added below brings the shift to 25, and the claim then saves
    // that number.
    Window().AdvanceDay();
    EXPECT_EQ(Calendar().availableReward, 3);
    EXPECT_TRUE(Window().readyToClaim);
    Window().AdvanceHour();
    EXPECT_DOUBLE_EQ(Calendar().debugTime.TotalHours(), 25.0);
    Window().Claim();
    EXPECT_EQ(store().GetInt("DebugTime"), 25);
    Window().ResetCalendar();
    EXPECT_FALSE(store().HasKey("LastRewardTime"));
    EXPECT_EQ(Calendar().lastRewardTime.ToRoundTrip(), DateTime::MinValue().ToRoundTrip());
    // The reset leaves the smallest date as the claim time, which stands for no claim; the
    // following frames work out day 1 from it.
    Run(0.1);
    EXPECT_EQ(Calendar().availableReward, 1);  // claimable again from day 1
}

TEST(WorldClockAnswerTest, ReadsTheServiceAnswerWithItsFormat) {
    const char* fmt = "yyyy-MM-dd'T'HH:mmzzz";
    // The answer may be a JSON object with "currentDateTime" or the bare time with white space
    // around it. The format asks for an offset, so a time without one is an error, and a "Z"
    // counts only in upper case with nothing after it. A number, another key, an unclosed object
    // or an array is refused as well.
    const struct {
        const char* body;
        const char* want;  // round-trip form, or nullptr for an error
    } cases[] = {
        {R"({"$id":"1","currentDateTime":"2026-12-23T14:05+01:00","utcOffset":"01:00:00"})",
         "2026-12-23T14:05:00.0000000+01:00"},
        {"  2026-12-23T14:05-03:00\r\n", "2026-12-23T14:05:00.0000000-03:00"},
        // The public service behind the default address answers in UTC with a "Z".
        {R"({"$id":"1","currentDateTime":"2026-12-23T13:05Z","utcOffset":"00:00:00"})",
         "2026-12-23T13:05:00.0000000+00:00"},
        {R"({"currentDateTime":"2026-12-23T13:05z"})", nullptr},
        {R"({"currentDateTime":"2026-12-23T13:05Z+01:00"})", nullptr},
        {R"({"currentDateTime":"2026-12-23T14:05"})", nullptr},
        {R"({"currentDateTime":20261223})", nullptr},
        {R"({"time":"2026-12-23T14:05+01:00"})", nullptr},
        {R"({"currentDateTime":"2026-12-23T14:05+01:00")", nullptr},
        {"<html>Service unavailable</html>", nullptr},
        {"", nullptr},
        {R"(["2026-12-23T14:05+01:00"])", nullptr},
    };
    for (const auto& c : cases) {
        // A new string for each body, so that a message left by an earlier failure can't pass for
        // this one's.
        std::string error;
        auto t = ParseWorldClockAnswer(c.body, fmt, error);
        if (c.want == nullptr) {
            EXPECT_FALSE(t) << c.body;
            EXPECT_FALSE(error.empty()) << c.body;
        } else {
            ASSERT_TRUE(t) << c.body << ": " << error;
            EXPECT_EQ(t->ToRoundTrip(), c.want);
        }
    }
    // The format carries no seconds, so only a time on a full minute, such as 14:05:00, can come
    // back unchanged.
    const DateTime at = *DateTime::ParseRoundTrip("2026-12-23T14:05:00.0000000+01:00");
    std::string error;
    auto back = ParseWorldClockAnswer(WorldClockAnswerFor(at, fmt), fmt, error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->SameAs(at));
}

// ---- the network time service --------------------------------------------------------------------

class NetworkTimeTest : public RewardCalendarTest {
protected:
    /// Loads the menu with its calendar on the runner-style service at /time, not yet started.
    RewardCalendar& LoadOnService(int retries = 3) {
        // Loading creates the calendar but doesn't start it. The service settings have to be in
        // place before the caller's first RunFrame(), which sends the request.
        LoadMenu();
        RewardCalendar& calendar = Calendar();
        calendar.useWorldClockApi = true;
        calendar.worldClockUrl = server.baseUrl() + "time";
        calendar.maxRetries = retries;
        return calendar;
    }
    // Builds the body with the program's own writer, so tests can state times in round-trip form;
    // the seconds are lost on the way.
    std::string Answer(const char* roundTrip) {
        return WorldClockAnswerFor(*DateTime::ParseRoundTrip(roundTrip), "yyyy-MM-dd'T'HH:mmzzz");
    }
    /// The error the calendar logged when its start failed, or "".
    std::string InitError() {
        for (const auto& l : e.log().Lines())
            if (l.text.rfind("ID 0 no network time", 0) == 0) return l.text;
        return {};
    }

    app::LocalHttpServer server;
};

// The saved claim of day 2 is 24 hours and 5 minutes older than the service's time, so day 3 is
// claimable. Going by the device clock, a year ahead, the streak would be broken and day 1
// offered.
TEST_F(NetworkTimeTest, AGoodAnswerSetsTheClockAndTheWindowOpens) {
    // The device clock is a year off; the service's time is what counts.
    SetClock(ClaimTime() + TimeSpan::FromHours(24 * 365));
    store().SetString("LastRewardTime", "2026-12-22T14:00:00.0000000+01:00");
    store().SetInt("LastReward", 2);
    server.Serve("/time", Answer("2026-12-23T14:05:00.0000000+01:00"));
    RewardCalendar& calendar = LoadOnService();
    e.RunFrame();
    Run(0.1);
    ASSERT_TRUE(calendar.isInitialized);
    EXPECT_EQ(server.RequestCount("/time"), 1);
    EXPECT_LT((calendar.now - *DateTime::ParseRoundTrip("2026-12-23T14:05:00.0000000+01:00")).TotalSeconds(),
              1.0);
    EXPECT_EQ(calendar.availableReward, 3);
    Run(2.2);
    EXPECT_TRUE(Active(Window().canvas));
    // The clock then moves with real time.
    const DateTime before = calendar.now;
    Run(10);
    EXPECT_NEAR((calendar.now - before).TotalSeconds(), 10.0, 0.1);
}

struct FailureCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas given here can't capture anything and get the
    // server as their argument.
    void (*serve)(app::LocalHttpServer&);
    const char* said;  // part of the reported message
};

// The base is already a test fixture, so only the parameter interface is added to it.
class NetworkTimeFailureTest : public NetworkTimeTest, public testing::WithParamInterface<FailureCase> {};

// Three tries, then a single error: the calendar stays uninitialized, the window stays shut and
// claiming changes neither the cash nor the store.
TEST_P(NetworkTimeFailureTest, IsRetriedAndThenReportedWithoutOpening) {
    GetParam().serve(server);
    RewardCalendar& calendar = LoadOnService();
    e.RunFrame();
    Run(4);
    EXPECT_FALSE(calendar.isInitialized);
    // maxRetries counts all attempts, the first one included: 3 means three requests and not four.
    EXPECT_EQ(server.RequestCount("/time"), 3);
    const std::string reported = InitError();
    EXPECT_NE(reported.find("after 3 attempt(s)"), std::string::npos) << reported;
    EXPECT_NE(reported.find(GetParam().said), std::string::npos) << reported;
    EXPECT_EQ(testing_support::ErrorsBesidesAdapterLines(e.log()), 1u);
    EXPECT_EQ(calendar.availableReward, 0) << "nothing is claimable without a clock";
    EXPECT_FALSE(Active(Window().canvas));
    EXPECT_EQ(Label(Window().textTimeDue), "The time could not be checked. Try again later.");
    // A claim button press now pays nothing.
    Window().Claim();
    // 500 is the starting cash, so nothing was added.
    EXPECT_EQ(store().GetInt("TotalCash"), 500);
    EXPECT_FALSE(store().HasKey("LastRewardTime"));
}

// Each case breaks the answer at another stage: no reply, a reply whose time can't be read, a body
// of 65,536 characters that is over the size limit, and a path the server doesn't know.
INSTANTIATE_TEST_SUITE_P(
    Answers, NetworkTimeFailureTest,
    testing::Values(
        FailureCase{"down", [](app::LocalHttpServer& s) { s.Down("/time"); }, "time"},
        FailureCase{"malformed",
                    [](app::LocalHttpServer& s) { s.Serve("/time", R"({"currentDateTime":"soon"})"); },
                    "does not read as"},
        FailureCase{"huge", [](app::LocalHttpServer& s) { s.Serve("/time", std::string(64 * 1024, '7')); },
                    "larger than"},
        FailureCase{"missing", [](app::LocalHttpServer&) {}, "HTTP status 404"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(NetworkTimeTest, ASlowServicePastTheTimeOutFailsAndComingBackTriesAgain) {
    SetClock(ClaimTime());
    server.Serve("/time", Answer("2026-12-23T14:05:00.0000000+01:00"));
    server.Hold("/time");
    // A single attempt, so the first time-out already ends the start in failure and the recovery
    // below can't come from a retry.
    RewardCalendar& calendar = LoadOnService(1);
    calendar.worldClockTimeout = 0.5;
    e.RunFrame();
    Run(0.5);
    EXPECT_FALSE(calendar.isInitialized);
    EXPECT_NE(InitError().find("timed out"), std::string::npos) << InitError();
    // The service is back: returning to the app gets the time and the window opens.
    server.Serve("/time", Answer("2026-12-23T14:05:00.0000000+01:00"));
    // Coming back from a pause is what sets off the new request; the pause alone isn't enough. The
    // window's 2 s delay still applies after the time has arrived, hence the longer run before the
    // last check.
    e.SetApplicationPaused(true);
    e.SetApplicationPaused(false);
    Run(0.2);
    EXPECT_TRUE(calendar.isInitialized);
    Run(2.2);
    EXPECT_TRUE(Active(Window().canvas));
}

}  // namespace
}  // namespace game::test
