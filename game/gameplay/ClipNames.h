#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/bindings/Bindings.h"

namespace game {

/// A list of clips bound read-only by name: `size` and the clip name at each index (empty for none).
template <typename C>
engine::FieldBinding ClipNames(std::vector<engine::AudioClipRef> C::*member) {
    engine::FieldBinding b;
    b.get = [](engine::Component&) { return engine::Value{}; };
    b.size = [member](engine::Component& c) { return (static_cast<C&>(c).*member).size(); };
    b.getAt = [member](engine::Component& c, size_t i) -> engine::Value {
        auto& list = static_cast<C&>(c).*member;
        return i < list.size() && list[i] ? engine::Value{list[i]->name} : engine::Value{};
    };
    return b;
}

}  // namespace game
