/*
 * Takes a loaded ad through its single showing. Show claims the network's screen slot, Watch or
 * Close ends the showing through Finish, and Destroy may cut in at any moment. Show, Watch and
 * Close leave their events to tasks scheduled on the network. Such a task holds the ad weakly and
 * the state is checked again when it runs, because the ad may be finished, destroyed or freed by
 * then.
 */
#include "kits/ads/FullScreenAd.h"

#include <algorithm>

#include "kits/ads/AdNetwork.h"

namespace kits {

FullScreenAd::FullScreenAd(AdNetwork& network, AdFormat format, std::string adUnitId, double loadedAt)
    : m_network(network), m_format(format), m_adUnitId(std::move(adUnitId)), m_loadedAt(loadedAt) {}

bool FullScreenAd::CanShowAd() const {
    if (m_state != State::Loaded) return false;
    // The age must be strictly below the limit: with an expiry of 100 seconds, an app-open ad
    // loaded at 20 can be shown at 119 but not at 120.
    return m_format != AdFormat::AppOpen ||
           m_network.now() - m_loadedAt < m_network.settings().appOpenExpirySeconds;
}

double FullScreenAd::countdownLeft() const {
    if (m_state != State::Showing) return 0;
    return std::max(0.0, m_network.settings().countdownSeconds - (m_network.now() - m_shownAt));
}

void FullScreenAd::Show(std::function<void(const AdReward&)> onReward) {
    if (!CanShowAd()) return;
    AdNetworkSettings& settings = m_network.settings();
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    // A simulated failure uses up the ad as well: it ends as Done, is not counted as shown, and
    // `onReward` is dropped.
    if (settings.failingShows > 0) {
        --settings.failingShows;
        m_state = State::Done;
        m_network.Schedule(0, [weak] {
            auto self = weak.lock();
            if (!self || self->m_state == State::Destroyed) return;
            if (auto cb = self->m_listener.onFullScreenFailedToShow)
                self->m_network.Emit(self.get(), [cb] { cb("The ad could not be shown."); });
        });
        return;
    }
    m_state = State::Showing;
    m_shownAt = m_network.now();
    m_onReward = std::move(onReward);
    // The slot is a weak pointer, so being on screen does not keep the ad alive.
    m_network.m_onScreen = weak;
    m_network.CountShown(m_format);
    m_network.Schedule(0, [weak] {
        auto self = weak.lock();
        if (!self || self->m_state != State::Showing) return;
        for (auto* cb : {&self->m_listener.onFullScreenOpened, &self->m_listener.onImpressionRecorded,
                         &self->m_listener.onPaid})
            if (*cb) self->m_network.Emit(self.get(), *cb);
    });
    if (settings.clickThrough && m_format == AdFormat::Interstitial) {
        m_network.Schedule(0.5, [weak] {
            auto self = weak.lock();
            if (!self || self->m_state != State::Showing) return;
            if (auto cb = self->m_listener.onClicked) self->m_network.Emit(self.get(), cb);
            self->m_network.SetAppState(AppState::Background);
        });
        m_network.Schedule(1.5, [weak] {
            if (auto self = weak.lock(); self && self->m_state == State::Showing)
                self->m_network.SetAppState(AppState::Foreground);
        });
    }
    if (settings.autoWatch)
        m_network.Schedule(settings.countdownSeconds, [weak] {
            if (auto self = weak.lock()) self->Watch();
        });
}

void FullScreenAd::Watch() {
    if (m_state != State::Showing) return;
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    // Watch and Close can both be called before either task runs. The second state check lets only
    // the first task finish the ad, so closed is not reported twice.
    m_network.Schedule(0, [weak] {
        if (auto self = weak.lock(); self && self->m_state == State::Showing) self->Finish(true);
    });
}

void FullScreenAd::Close() {
    if (m_state != State::Showing) return;
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    m_network.Schedule(0, [weak] {
        if (auto self = weak.lock(); self && self->m_state == State::Showing) self->Finish(false);
    });
}

void FullScreenAd::Finish(bool watched) {
    m_state = State::Done;
    // The slot is given up before the closed event goes out, and only if this ad still holds it,
    // so another ad's showing is left alone.
    if (m_network.m_onScreen.lock().get() == this) m_network.m_onScreen.reset();
    const AdNetworkSettings& settings = m_network.settings();
    const bool pays = watched && m_format == AdFormat::Rewarded && m_onReward && !settings.loseReward;
    // Emits the default reward, 1 of type "coins". The event carries its own copy of the callback
    // and so does not reach back into the ad.
    auto reward = [this] {
        auto cb = m_onReward;
        m_network.Emit(this, [cb] { cb(AdReward{}); });
    };
    // With `rewardTwice` set the order is reward, reward, closed; with `rewardAfterClosed` as well
    // it is closed, reward, reward.
    if (pays && !settings.rewardAfterClosed) {
        reward();
        if (settings.rewardTwice) reward();
    }
    if (auto cb = m_listener.onFullScreenClosed) m_network.Emit(this, cb);
    if (pays && settings.rewardAfterClosed) {
        reward();
        if (settings.rewardTwice) reward();
    }
}

void FullScreenAd::Destroy() {
    if (m_state == State::Showing && m_network.m_onScreen.lock().get() == this) m_network.m_onScreen.reset();
    // Tasks still pending find this state and stop, which is why neither closed nor a reward
    // follows.
    m_state = State::Destroyed;
}

}  // namespace kits
