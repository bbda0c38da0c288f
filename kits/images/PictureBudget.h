#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace engine {
class Engine;
}

namespace kits {

/// Bounds the memory of downloaded pictures: each is capped by the decoder, and their sum by this budget.
/// A picture admitted for an image widget counts until no widget holds it any more. To make room for a
/// new one, the oldest pictures that only their own widget holds (not shown anywhere else) are taken out
/// of their widgets, which then show none, as after a failed download. A picture that alone exceeds the
/// budget, or one there is no room for because every older one is in use, is refused. One per engine
/// (Of), on the main thread.
class PictureBudget : public engine::EngineSystem {
public:
    static constexpr size_t kDefaultBytes = 64u << 20;

    explicit PictureBudget(size_t bytes = kDefaultBytes) : budgetBytes(bytes) {}

    /// The engine's budget, made on first use.
    static PictureBudget& Of(engine::Engine& engine);

    /// Makes room for `picture`, which `holder` is about to show, and counts it. False, with `error` set
    /// to a phrase for the log, when it is refused; the caller then leaves the widget as it was.
    bool Admit(const std::shared_ptr<const engine::Picture>& picture, engine::Handle<engine::Image> holder,
               std::string& error);

    /// Bytes of the admitted pictures still held by some widget.
    size_t HeldBytes();

    /// The budget in bytes of decoded pixels.
    size_t budgetBytes;

private:
    struct Entry {
        std::weak_ptr<const engine::Picture> picture;
        engine::Handle<engine::Image> holder;
        size_t bytes = 0;
    };
    std::deque<Entry> m_entries;  // oldest first
};

}  // namespace kits
