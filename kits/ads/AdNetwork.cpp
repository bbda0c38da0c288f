/*
 * Simulates an ad service with a private clock and a queue of timed steps. Requests such as Load,
 * Initialize and SetAppState queue a step; Advance moves the clock, runs what has fallen due in
 * time order, and the steps pass results to callers through Emit. The queue, views and chains have
 * no lock, so they belong to the main thread; in threaded mode only the callbacks run on workers.
 */
#include "kits/ads/AdNetwork.h"

#include <algorithm>

namespace kits {

// The seed is read from m_settings because the parameter has been moved from by then; this relies
// on m_settings being declared before m_random.
AdNetwork::AdNetwork(AdNetworkSettings settings) : m_settings(std::move(settings)), m_random(m_settings.seed) {}

AdNetwork::~AdNetwork() {
    // Destroying a joinable std::thread terminates the program, so the workers are joined here as
    // well. After an earlier shutdown this finds nothing left to do.
    BeforeShutdown();
}

void AdNetwork::BeforeShutdown() {
    // Set first so that Schedule takes no more steps. Queued steps are then dropped without
    // calling back, while threads already started are waited for.
    m_shutDown = true;
    m_steps.clear();
    JoinFinishedThreads(true);
}

void AdNetwork::Initialize(InitCallback done) {
    double slowest = 0;
    for (const auto& adapter : m_settings.adapters) slowest = std::max(slowest, adapter.latency);
    // The adapter list is copied now, so later changes to the settings don't alter this report.
    // Latencies of 0.2 and 0.5 make it due in 0.5 s.
    Schedule(slowest, [this, done = std::move(done), report = m_settings.adapters] {
        m_initialized = true;
        if (done) Emit(this, [done, report] { done(report); });
    });
}

int AdNetwork::AddAppStateListener(std::function<void(AppState)> listener) {
    const int id = m_nextListener++;
    m_appListeners[id] = std::move(listener);
    return id;
}

void AdNetwork::RemoveAppStateListener(int id) {
    m_appListeners.erase(id);
}

void AdNetwork::SetAppState(AppState state) {
    m_appState = state;
    // Queued even with no delay, so listeners are called from Advance and not inside this call.
    // The state is captured by value, so two quick moves are both reported, in order.
    Schedule(0, [this, state] {
        for (const auto& entry : m_appListeners)
            if (const auto& listener = entry.second)
                Emit(&m_appListeners, [listener, state] { listener(state); });
    });
}

std::shared_ptr<BannerView> AdNetwork::CreateBannerView(std::string adUnitId, AdSize size, AdPosition position) {
    auto view = std::make_shared<BannerView>(*this, std::move(adUnitId), size, position);
    std::erase_if(m_views, [](const std::weak_ptr<BannerView>& v) { return v.expired(); });
    m_views.push_back(view);
    return view;
}

void AdNetwork::Load(AdFormat format, std::string adUnitId, LoadCallback done, ScreenOrientation /*orientation*/) {
    CountLoad(format);
    // Fill and error code are settled at the request, so later settings changes don't affect it.
    // Fills draws before LoadDelay; swapping them would change seeded runs.
    const bool filled = Fills(format);
    const LoadError::Code code = m_settings.loadErrorCode;
    Schedule(LoadDelay(), [this, format, filled, code, adUnitId = std::move(adUnitId), done = std::move(done)] {
        if (!done) return;
        if (!filled) {
            LoadError error{code, code == LoadError::Code::NoFill ? "No fill." : "Request failed."};
            Emit(this, [done, error] { done(nullptr, error); });
            return;
        }
        // Created when the step runs, so it receives the clock time of the finished load, not of
        // the request.
        auto ad = std::make_shared<FullScreenAd>(*this, format, adUnitId, m_now);
        Emit(this, [done, ad] { done(ad, std::nullopt); });
    });
}

std::vector<std::shared_ptr<BannerView>> AdNetwork::bannerViews() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& weak : m_views)
        if (auto view = weak.lock(); view && !view->destroyed()) out.push_back(view);
    return out;
}

const BannerView* AdNetwork::VisibleView(AdFormat format) const {
    for (const auto& weak : m_views)
        if (auto view = weak.lock(); view && !view->destroyed() && view->visible() && view->format() == format)
            return view.get();  // the network keeps no view alive; its owner does, for this frame at least
    return nullptr;
}

bool AdNetwork::IsOnScreen(AdFormat format) const {
    if (format == AdFormat::Banner || format == AdFormat::MediumRectangle) return VisibleView(format) != nullptr;
    const FullScreenAd* ad = onScreen();
    return ad != nullptr && ad->format() == format;
}

void AdNetwork::WatchOnScreen() {
    // The locked pointer keeps the ad alive during the call, even if its owner releases it
    // meanwhile.
    if (auto ad = m_onScreen.lock()) ad->Watch();
}

void AdNetwork::CloseOnScreen() {
    if (auto ad = m_onScreen.lock()) ad->Close();
}

bool AdNetwork::Quiet(double seconds) const {
    // A step due exactly at the end of the window still counts as pending.
    for (const Step& step : m_steps)
        if (step.due <= m_now + seconds) return false;
    for (const auto& [source, chain] : m_chains)
        if (!chain.done || !chain.done->load(std::memory_order_acquire)) return false;
    return true;
}

void AdNetwork::Schedule(double delay, std::function<void()> step) {
    if (m_shutDown) return;
    m_steps.push_back({m_now + std::max(0.0, delay), m_order++, std::move(step)});
}

void AdNetwork::Advance(double seconds) {
    // A view counts as shown when it is still visible a frame after it loaded: one that its owner
    // hides as soon as it has loaded never reached the screen.
    for (const auto& weak : m_views)
        if (auto view = weak.lock(); view && view->TakeFirstSight()) CountShown(view->format());
    m_now += std::max(0.0, seconds);
    // A step may schedule more steps; those that are already due run in this pass too.
    for (int round = 0; round < 64 && !m_shutDown; ++round) {
        // Due steps leave the queue before any of them runs, because a step may call Schedule and
        // so reallocate m_steps.
        std::vector<Step> due;
        for (auto it = m_steps.begin(); it != m_steps.end();) {
            // The tolerance absorbs rounding: ten advances of 0.1 sum to slightly under 1.0, yet a
            // step due at 1.0 must run then.
            if (it->due <= m_now + 1e-9) {
                due.push_back(std::move(*it));
                it = m_steps.erase(it);
            } else {
                ++it;
            }
        }
        if (due.empty()) break;
        std::sort(due.begin(), due.end(),
                  [](const Step& a, const Step& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        for (auto& step : due) step.run();
    }
    JoinFinishedThreads(false);
}

void AdNetwork::Emit(const void* source, std::function<void()> callback) {
    if (!m_settings.threaded) {
        callback();
        return;
    }
    // A new thread per event, as a real SDK does; each waits for the previous event of its source so
    // that an ad's events keep their order.
    Chain& chain = m_chains[source];
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread previous = std::move(chain.tail);
    // Each thread joins its predecessor before calling back, so a finished tail means the whole
    // chain has finished. Moving the old thread out also matters because assigning over a joinable
    // std::thread terminates the program.
    chain.tail = std::thread([previous = std::move(previous), callback = std::move(callback), done]() mutable {
        if (previous.joinable()) previous.join();
        callback();
        done->store(true, std::memory_order_release);
    });
    chain.done = done;
}

void AdNetwork::JoinFinishedThreads(bool all) {
    for (auto it = m_chains.begin(); it != m_chains.end();) {
        Chain& chain = it->second;
        if (all || (chain.done && chain.done->load(std::memory_order_acquire))) {
            if (chain.tail.joinable()) chain.tail.join();
            it = m_chains.erase(it);
        } else {
            ++it;
        }
    }
}

double AdNetwork::LoadDelay() {
    // Latency 0.5 with jitter 0.2 gives 0.5 to 0.7 s. Without jitter no random number is drawn.
    double delay = m_settings.latency;
    if (m_settings.latencyJitter > 0)
        delay += std::uniform_real_distribution<double>(0, m_settings.latencyJitter)(m_random);
    return delay;
}

bool AdNetwork::Fills(AdFormat format) {
    // Certain outcomes use no random number. At a rate of 0.3, a draw of 0.25 fills and 0.6 does
    // not.
    const double rate = m_settings.fill[static_cast<size_t>(format)];
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(m_random) < rate;
}

}  // namespace kits
