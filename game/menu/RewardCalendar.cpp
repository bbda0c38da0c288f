/*
 * Offers one reward a day from a table, timed by the device clock or by a network time service.
 * Start runs SetClock, which gets a time and reports through Initialized; from then on Update
 * moves `now` forward every frame. CheckRewards compares the saved claim with the current time and
 * sets availableReward, which is 0 for nothing or the day number counted from 1. ClaimPrize tells
 * the listeners, saves the claim and checks again. Until isInitialized is set, nothing can be
 * claimed.
 */
#include "game/menu/RewardCalendar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpTask.h"
#include "engine/store/PersistentStore.h"
#include "engine/time/Time.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/SoundMngr.h"
#include "game/menu/WorldClockAnswer.h"

namespace game {

namespace {

/// What the network time service may send: a small JSON text. Anything bigger is refused.
constexpr size_t kTimeAnswerMaxBytes = 4096;
constexpr double kTimeConnectTimeout = 3;
/// Real seconds between two attempts at the network time.
constexpr double kTimeRetryDelay = 1;

/// A saved text shown in the log: shortened, control characters as '?'.
std::string Shown(std::string text) {
    constexpr size_t kShown = 48;
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

}  // namespace

// Gives each calendar its own saved keys: instance 0 uses the plain name, while instance 2 turns
// "Name" into "Name_2".
std::string RewardCalendar::KeyName(std::string_view name) const {
    if (instanceId == 0) return std::string(name);
    return fmt::format("{0}_{1}", name, instanceId);
}

// Counts down 24 hours from the last claim: 5 hours after it the result is 19 hours, and past the
// full day it turns negative. lastRewardTime is filled from the store by CheckRewards, so that has
// to run first.
engine::TimeSpan RewardCalendar::TimeUntilNextReward() const {
    return (lastRewardTime + engine::TimeSpan{engine::TimeSpan::kTicksPerDay}) - CurrentTime();
}

// Among singletons with the same instanceId the one already present wins, and the newcomer removes
// itself. Calendars with different ids, or not marked as singletons, live side by side.
void RewardCalendar::Awake() {
    if (!isSingleton) return;
    for (engine::Component* c : engine().AllComponents()) {
        auto* other = dynamic_cast<RewardCalendar*>(c);
        if (other == nullptr || other == this || other->instanceId != instanceId) continue;
        // The calendar of an earlier scene lives on; this one's object goes at the end of the frame,
        // and nothing of it starts meanwhile.
        m_duplicate = true;
        engine().Destroy(gameObject());
        return;
    }
    // The topmost ancestor is the one kept across scene loads, so the whole branch above this
    // object survives with it.
    engine::GameObject* root = &gameObject();
    while (root->parent() != nullptr) root = root->parent();
    engine().DontDestroyOnLoad(*root);
}

void RewardCalendar::Start() {
    if (m_duplicate) return;
    StartCoroutine(SetClock());
}

void RewardCalendar::Update() {
    StepClock();
}

// Runs both on leaving and on coming back. On return the clock is stepped before the check, so the
// time spent away counts at once. m_refreshing keeps a quick leave and return from starting a
// second request beside a running one.
void RewardCalendar::OnApplicationPause(bool paused) {
    if (m_duplicate) return;
    if (!isInitialized) {
        // No time yet (the service was unreachable): coming back is a new chance to get one.
        if (!paused && !m_refreshing) StartCoroutine(SetClock());
        return;
    }
    if (!paused) {
        StepClock();
        // The check below does not wait for this answer: it uses the time carried on from the last
        // one, and RefreshNetworkTime checks again when the new time arrives.
        if (m_networkTime && !m_refreshing) StartCoroutine(RefreshNetworkTime());
    }
    CheckRewards();
}

engine::HttpRequest RewardCalendar::TimeRequest() const {
    engine::HttpRequest request;
    request.url = worldClockUrl;
    request.maxBytes = kTimeAnswerMaxBytes;
    // A zero or negative setting still leaves 0.1 for the request, and the connect limit never
    // exceeds the total: a total of 2 gives a connect limit of 2, a total of 10 gives 3.
    request.totalTimeout = std::max(0.1, worldClockTimeout);
    request.connectTimeout = std::min(kTimeConnectTimeout, request.totalTimeout);
    request.maxRedirects = 2;
    return request;
}

// Network time is the last answer plus the real time passed since it came: an answer of 12:00:00
// taken at second 40 reads 12:01:00 at second 100. m_networkBase and m_networkBaseSeconds
// therefore have to be set together.
engine::DateTime RewardCalendar::SourceNow() const {
    if (m_networkTime)
        return m_networkBase +
               engine::TimeSpan::FromSeconds(time().realtimeSinceStartup() - m_networkBaseSeconds);
    return engine().platform().deviceClock().Now();
}

void RewardCalendar::StepClock() {
    // Before initialization `now` is left alone; otherwise a calendar still waiting for network
    // time would show the device's.
    if (isInitialized) now = SourceNow();
}

// Ends in exactly one Initialized call: success at once with the device clock, success on the
// first usable answer, or failure after the last attempt. A failed calendar stays uninitialized
// until OnApplicationPause starts this routine again.
engine::Routine RewardCalendar::SetClock() {
    if (!useWorldClockApi) {
        m_networkTime = false;
        now = SourceNow();
        Initialized(false, {});
        co_return;
    }
    // Stays set through the waits between attempts too, and is cleared before Initialized calls
    // the listeners.
    m_refreshing = true;
    // A setting of 0 or less still makes one attempt.
    const int attempts = std::max(1, maxRetries);
    std::string lastError;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        engine::HttpResponse response = co_await engine::HttpTask(engine().http(), TimeRequest());
        if (response.ok()) {
            std::string why;
            if (auto t = ParseWorldClockAnswer(response.body, worldClockFMT, why)) {
                m_networkTime = true;
                m_networkBase = *t;
                m_networkBaseSeconds = time().realtimeSinceStartup();
                now = *t;
                m_refreshing = false;
                Initialized(false, {});
                co_return;
            }
            lastError = "the answer was " + why;
        } else {
            lastError = response.errorText;
        }
        // No wait follows the last attempt, so 3 attempts have 2 pauses between them.
        if (attempt < attempts) co_await engine::WaitForSecondsRealtime{kTimeRetryDelay};
    }
    m_refreshing = false;
    Initialized(true, fmt::format("no network time from {0} after {1} attempt(s): {2}", worldClockUrl,
                                  attempts, lastError));
}

// Makes a single attempt, and unlike SetClock it leaves isInitialized as it is when that fails. A
// new answer replaces the base, and the rewards are judged again on it.
engine::Routine RewardCalendar::RefreshNetworkTime() {
    m_refreshing = true;
    engine::HttpResponse response = co_await engine::HttpTask(engine().http(), TimeRequest());
    m_refreshing = false;
    std::string why;
    auto t = response.ok() ? ParseWorldClockAnswer(response.body, worldClockFMT, why) : std::nullopt;
    if (!t) {
        // The clock goes on from the last answer; one failed refresh is no reason to stop the calendar.
        log().LogWarning(fmt::format("ID {0} network time not refreshed: {1}", instanceId,
                                     response.ok() ? "the answer was " + why : response.errorText));
        co_return;
    }
    m_networkBase = *t;
    m_networkBaseSeconds = time().realtimeSinceStartup();
    StepClock();
    CheckRewards();
}

void RewardCalendar::Initialized(bool failed, const std::string& message) {
    if (failed) {
        isInitialized = false;
        log().LogError(fmt::format("ID {0} {1}", instanceId, message));
    } else {
        isInitialized = true;
        // The debug offset is restored before CheckRewards so that the first check already sees
        // it.
        debugTime = engine::TimeSpan::FromHours(store().GetInt(KeyName(keys::kDebugTime)));
        CheckRewards();
    }
    auto listeners = m_initListeners;  // a listener may unsubscribe
    for (auto& [id, listener] : listeners) listener(failed, message);
}

// Judges by whole days since the last claim. With day 3 of 7 claimed last, 20 hours later nothing
// is due, 30 hours later day 4 is, and 50 hours later the streak is broken and day 1 is offered.
// It writes nothing to the store, so it can be called at any time.
void RewardCalendar::CheckRewards() {
    if (!isInitialized) {
        // Without a clock nothing can be judged, so nothing is claimable.
        availableReward = 0;
        return;
    }
    const std::string timeKey = KeyName(keys::kLastRewardTime);
    const std::string text = store().GetString(timeKey);
    lastReward = store().GetInt(KeyName(keys::kLastReward));
    const int days = static_cast<int>(rewards.size());
    // Checks run often, so a bad value is logged once and again only when a different bad value
    // turns up.
    if ((lastReward < 0 || lastReward > days) && lastReward != m_reportedBadReward) {
        m_reportedBadReward = lastReward;
        log().LogError(
            fmt::format("ID {0} saved \"{1}\" is {2}, outside the {3}-day table: the table starts again",
                        instanceId, KeyName(keys::kLastReward), lastReward, days));
    }
    // Corrected in the field only; the saved number stays until the next claim overwrites it.
    if (lastReward < 0 || lastReward > days) lastReward = 0;
    // No saved time means no claim yet, which makes day 1 due at once.
    if (text.empty()) {
        availableReward = 1;
        return;
    }
    const auto parsed = engine::DateTime::ParseRoundTrip(text);
    if (!parsed) {
        // A damaged or edited store: counted as no claim yet, said once.
        if (text != m_reportedBadTime) {
            log().LogError(
                fmt::format("ID {0} saved \"{1}\" is not a date and time (\"{2}\"): no claim counted",
                            instanceId, timeKey, Shown(text)));
            m_reportedBadTime = text;
        }
        availableReward = 1;
        return;
    }
    lastRewardTime = *parsed;
    const engine::TimeSpan since = CurrentTime() - lastRewardTime;
    log().Log(fmt::format("ID {0} Last claim was {1} hours ago.", instanceId, since.WholeHours()));
    // The division drops the remainder: 47 hours still count as 1 day, 48 hours as 2.
    const int64_t wholeDays = std::llabs(since.ticks) / engine::TimeSpan::kTicksPerDay;
    if (wholeDays == 0) {
        availableReward = 0;
    } else if (wholeDays == 1) {
        // After the last day of the table the streak goes round to day 1 instead of stepping past
        // the end.
        if (lastReward == days) {
            availableReward = 1;
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
            log().Log(fmt::format("ID {0} Player can claim prize {1}", instanceId, availableReward));
        }
    } else {
        availableReward = 1;
        lastReward = 0;
        log().Log(fmt::format("ID {0} Prize reset ", instanceId));
    }
}

// Pays out the day that the last CheckRewards found. The listeners hear of it before anything is
// saved, and every refusal checks again so that availableReward matches the store.
void RewardCalendar::ClaimPrize() {
    if (availableReward == 0) {
        log().LogError("Error! The player is trying to claim the same reward twice.");
        CheckRewards();
        return;
    }
    if (availableReward < 0) {
        CheckRewards();
        return;
    }
    // Kept in a local because a listener may call CheckRewards and change availableReward before
    // the day is saved.
    const int day = availableReward;
    // CheckRewards offers day 1 even for an empty table, so this test is what keeps rewards[day -
    // 1] within bounds.
    if (day > static_cast<int>(rewards.size())) {
        log().LogError(fmt::format("ID {0} has no day {1} in its {2}-day table: nothing claimed", instanceId,
                                   day, rewards.size()));
        CheckRewards();
        return;
    }
    auto listeners = m_claimListeners;  // a listener may unsubscribe
    for (auto& [id, listener] : listeners) listener(day);
    if (SoundMngr* sound = SoundMngr::Live()) sound->Reward();
    log().Log(fmt::format("ID {0} Reward [{1}] Claimed!", instanceId, rewards[day - 1].ToString()));
    store().SetInt(KeyName(keys::kLastReward), day);
    store().SetString(KeyName(keys::kLastRewardTime), CurrentTime().ToRoundTrip());
    // Only whole hours are kept: an offset of 1.5 hours is saved as 1, and Initialized restores 1
    // hour.
    store().SetInt(KeyName(keys::kDebugTime), static_cast<int32_t>(debugTime.WholeHours()));
    // Reads back the claim just saved, which is less than a day old, so availableReward drops to 0
    // and a second press is refused.
    CheckRewards();
}

void RewardCalendar::AddDebugHours(int hours) {
    // Widened to 64 bits before multiplying, since the tick count of even a few hours would
    // overflow an int. Rewards are not judged again until the next CheckRewards.
    debugTime = debugTime + engine::TimeSpan{int64_t{hours} * engine::TimeSpan::kTicksPerHour};
}

// Deletes the keys of this instance only. The next CheckRewards finds no saved time and offers day
// 1.
void RewardCalendar::ResetSavedClaim() {
    for (std::string_view key : {keys::kLastRewardTime, keys::kLastReward, keys::kDebugTime}) store().DeleteKey(KeyName(key));
    debugTime = {};
    lastRewardTime = engine::DateTime::MinValue();
}

// The returned id is what UnsubscribeClaim needs. Both listener lists draw from one counter, so an
// id is never shared between them.
int RewardCalendar::SubscribeClaim(ClaimListener listener) {
    m_claimListeners.emplace_back(m_nextListenerId, std::move(listener));
    return m_nextListenerId++;
}

// An id that is not in the list removes nothing.
void RewardCalendar::UnsubscribeClaim(int id) {
    std::erase_if(m_claimListeners, [id](const auto& entry) { return entry.first == id; });
}

int RewardCalendar::SubscribeInitialized(InitListener listener) {
    m_initListeners.emplace_back(m_nextListenerId, std::move(listener));
    return m_nextListenerId++;
}

void RewardCalendar::UnsubscribeInitialized(int id) {
    std::erase_if(m_initListeners, [id](const auto& entry) { return entry.first == id; });
}

void RewardCalendar::Bind(engine::BindingRegistry& r) {
    using C = RewardCalendar;
    // The table has no setter here and its plain read gives an empty value; entries are read one
    // by one as text, and an index past the end gives an empty value too.
    engine::FieldBinding table;
    table.get = [](engine::Component&) { return engine::Value{}; };
    table.size = [](engine::Component& c) { return static_cast<C&>(c).rewards.size(); };
    table.getAt = [](engine::Component& c, size_t i) -> engine::Value {
        auto& list = static_cast<C&>(c).rewards;
        return i < list.size() ? engine::Value{list[i].ToString()} : engine::Value{};
    };
    engine::FieldBinding debugHours;
    debugHours.get = [](engine::Component& c) -> engine::Value {
        return static_cast<C&>(c).debugTime.TotalHours();
    };
    debugHours.set = [](engine::Component& c, const engine::Value& v) {
        double hours = 0;
        // A value that is not a number is refused, and the old offset stays.
        if (!engine::binding_detail::FromValue(v, hours)) return false;
        static_cast<C&>(c).debugTime = engine::TimeSpan::FromHours(hours);
        return true;
    };
    r.Type<C>()
        .Field("instanceId", &C::instanceId)
        .Field("isSingleton", &C::isSingleton)
        .Field("useWorldClockApi", &C::useWorldClockApi)
        .Field("worldClockUrl", &C::worldClockUrl)
        .Field("worldClockFMT", &C::worldClockFMT)
        .Field("maxRetries", &C::maxRetries)
        .Field("worldClockTimeout", &C::worldClockTimeout)
        .Custom("rewards", std::move(table))
        .Getter<C>("now", [](C& c) { return c.now.ToRoundTrip(); })
        .Field("isInitialized", &C::isInitialized)
        .Getter<C>("lastRewardTime", [](C& c) { return c.lastRewardTime.ToRoundTrip(); })
        .Field("availableReward", &C::availableReward)
        .Field("lastReward", &C::lastReward)
        .Field("keepOpen", &C::keepOpen)
        .Custom("debugTime", std::move(debugHours))
        .Op("CheckRewards", &C::CheckRewards)
        .Op("ClaimPrize", &C::ClaimPrize);
}

}  // namespace game
