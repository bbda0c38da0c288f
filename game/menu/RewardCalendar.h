#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/net/HttpRequest.h"
#include "engine/routines/Routine.h"
#include "engine/time/DateTime.h"
#include "game/menu/RewardCalendarEntry.h"

namespace game {

/// The daily-reward calendar's logic: which day of the reward table can be claimed now, the claim, the
/// calendar's clock and its saved keys. One reward per calendar day, in table order; a claim becomes
/// possible 24 h after the last one and stays so until 48 h after it, later the table starts again at
/// day 1, and after the last day it starts again too.
///
/// The clock is set at start from the device clock, or with `useWorldClockApi` from the network time
/// service at `worldClockUrl` (an HTTP GET on the engine's client, up to `maxRetries` attempts, the
/// answer read with `worldClockFMT`); from then on it moves with real time, and it is taken again when
/// the application returns from the background. Start ends with the initialisation notification, with
/// an error and its message when no time could be had.
///
/// With `isSingleton` the calendar's object survives scene loads (it must be a root object), and a
/// second calendar with the same `instanceId` destroys its own object when it is created. Saved keys:
/// "LastRewardTime", "LastReward", "DebugTime", with "_" and the instance number appended for every
/// instance but 0. Main thread only; the notifications are called synchronously.
class RewardCalendar : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RewardCalendar";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    int instanceId = 0;
    bool isSingleton = true;
    bool useWorldClockApi = true;
    std::string worldClockUrl = "https://worldclockapi.com/api/json/utc/now";
    std::string worldClockFMT = "yyyy-MM-dd'T'HH:mmzzz";
    int maxRetries = 3;
    /// Real seconds one attempt at the network time may take, connecting included.
    double worldClockTimeout = 5;
    /// The reward table; day d uses entry d - 1.
    std::vector<RewardCalendarEntry> rewards;
    engine::DateTime now;
    bool isInitialized = false;
    engine::DateTime lastRewardTime;
    /// Day that can be claimed now; 0 = none.
    int availableReward = 0;
    /// Day claimed last; 0 = none in the current run of the table.
    int lastReward = 0;
    bool keepOpen = false;
    /// Test offset added to the clock; whole hours.
    engine::TimeSpan debugTime;

    /// The saved key `name` of this instance: `name` itself for instance 0, else "{0}_{1}".
    std::string KeyName(std::string_view name) const;
    /// The calendar's present: `now` + `debugTime`.
    engine::DateTime CurrentTime() const { return now + debugTime; }
    /// Time left until the next claim: `lastRewardTime` + 24 h - the present.
    engine::TimeSpan TimeUntilNextReward() const;

    /// Works out `availableReward` (and `lastReward`) from the saved keys and the present.
    void CheckRewards();
    /// Claims `availableReward`: notifies the claim listeners (who pay), plays the reward sound, saves
    /// the claim. With nothing claimable only an error line is logged and nothing saved changes.
    void ClaimPrize();
    /// Moves the clock on to its source's present (kept while not initialised).
    void StepClock();
    /// The test offset: one more day or hour; and the reset (saved keys deleted, offset 0, no claim).
    void AddDebugHours(int hours);
    void ResetSavedClaim();
    /// A second calendar of an instance that already lives: its object is on its way out.
    bool duplicate() const { return m_duplicate; }

    using ClaimListener = std::function<void(int day)>;
    using InitListener = std::function<void(bool failed, const std::string& message)>;
    /// Listeners are kept until unsubscribed by the id returned; never 0.
    int SubscribeClaim(ClaimListener listener);
    void UnsubscribeClaim(int id);
    int SubscribeInitialized(InitListener listener);
    void UnsubscribeInitialized(int id);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine SetClock();
    engine::HttpRequest TimeRequest() const;
    /// The source's present: the device clock, or the last network time moved on by real time since.
    engine::DateTime SourceNow() const;
    void Initialized(bool failed, const std::string& message);
    /// Takes the network time again without holding anything up (the return from the background).
    engine::Routine RefreshNetworkTime();

    bool m_networkTime = false;
    engine::DateTime m_networkBase;
    double m_networkBaseSeconds = 0;
    bool m_refreshing = false;
    /// The last saved claim time that did not read, and the last day out of the table, reported once.
    std::string m_reportedBadTime;
    int m_reportedBadReward = 0;
    /// A second calendar of the same instance, destroying itself.
    bool m_duplicate = false;
    int m_nextListenerId = 1;
    std::vector<std::pair<int, ClaimListener>> m_claimListeners;
    std::vector<std::pair<int, InitListener>> m_initListeners;
};

}  // namespace game
