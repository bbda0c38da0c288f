/*
 * Runs a banner's load and refresh cycle on the network's timers. Each load takes a new generation
 * number, settles its outcome at once and delivers it after the load delay. A filled load shows
 * the view unless it is hidden and schedules the next, uncounted load. Scheduled work holds the
 * view weakly and carries its generation, so a newer load or Destroy makes it void.
 */
#include "kits/ads/BannerView.h"

#include "kits/ads/AdNetwork.h"

namespace kits {

BannerView::BannerView(AdNetwork& network, std::string adUnitId, AdSize size, AdPosition position)
    : m_network(network), m_adUnitId(std::move(adUnitId)), m_size(size), m_position(position) {}

AdFormat BannerView::format() const {
    return m_size.kind == AdSize::Kind::MediumRectangle ? AdFormat::MediumRectangle : AdFormat::Banner;
}

void BannerView::LoadAd() {
    if (m_destroyed) return;
    StartLoad(true);
}

void BannerView::StartLoad(bool counted) {
    if (counted) {
        m_network.CountLoad(format());
        // A refresh leaves this flag alone, so TakeFirstSight answers true once per LoadAd, not
        // once per refreshed ad.
        m_counted = false;
    }
    const unsigned generation = ++m_generation;
    const bool filled = m_network.Fills(format());
    const LoadError::Code code = m_network.settings().loadErrorCode;
    std::weak_ptr<BannerView> weak = weak_from_this();
    m_network.Schedule(m_network.LoadDelay(), [weak, generation, filled, code] {
        if (auto self = weak.lock())
            self->LoadResult(generation, filled, {code, filled ? "" : "No fill."});
    });
}

void BannerView::LoadResult(unsigned generation, bool filled, LoadError error) {
    if (m_destroyed || generation != m_generation) return;
    // A failed load schedules no refresh, and an ad loaded earlier stays loaded and visible.
    if (!filled) {
        if (auto cb = m_listener.onAdFailedToLoad) m_network.Emit(this, [cb, error] { cb(error); });
        return;
    }
    m_loaded = true;
    if (!m_hidden) m_visible = true;
    if (auto cb = m_listener.onAdLoaded) m_network.Emit(this, cb);
    // An ad that loads while hidden reports no impression, and a later Show does not make up for
    // it.
    if (m_visible)
        if (auto cb = m_listener.onImpressionRecorded) m_network.Emit(this, cb);
    // The view loads a fresh ad at the refresh interval for as long as it lives.
    std::weak_ptr<BannerView> weak = weak_from_this();
    m_network.Schedule(m_network.settings().bannerRefreshSeconds, [weak, generation] {
        if (auto self = weak.lock(); self && !self->m_destroyed && self->m_generation == generation)
            self->StartLoad(false);
    });
}

bool BannerView::TakeFirstSight() {
    if (!m_visible || m_counted) return false;
    m_counted = true;
    return true;
}

void BannerView::Show() {
    if (m_destroyed) return;
    m_hidden = false;
    if (m_loaded) m_visible = true;
}

void BannerView::Hide() {
    m_hidden = true;
    m_visible = false;
}

void BannerView::Destroy() {
    m_destroyed = true;
    m_visible = false;
    ++m_generation;
}

}  // namespace kits
