/*
 * Keeps a polyline from this object to the destination, rebuilt when the destination is set and
 * again each time refreshInterval seconds have built up.
 */
#include "kits/nav/PathLine.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace kits {

void PathLine::SetDestination(engine::GameObject& point) {
    destination = point;
    Refresh();
}

void PathLine::ClearDestination() {
    destination.Reset();
    m_points.clear();
}

void PathLine::Refresh() {
    // Reset before the early returns, so a refresh without a destination also starts a new
    // interval and leaves the line empty instead of stale.
    m_sinceRefresh = 0;
    m_points.clear();
    engine::GameObject* d = destination.Get();
    if (d == nullptr) return;
    if (roadGraph != nullptr) {
        roadGraph->Route(gameObject().position(), d->position(), m_scratch, m_points);
        return;
    }
    m_points.push_back(gameObject().position());
    m_points.push_back(d->position());
}

void PathLine::Update() {
    m_sinceRefresh += time().deltaTime();
    if (m_sinceRefresh >= refreshInterval) Refresh();
}

void PathLine::Bind(engine::BindingRegistry& r) {
    r.Type<PathLine>()
        .Field("destination", &PathLine::destination)
        .Getter<PathLine>("pointCount", [](PathLine& p) { return static_cast<int64_t>(p.points().size()); });
}

}  // namespace kits
