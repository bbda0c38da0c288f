#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/bindings/Bindings.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace game {

/// The stars on a level tile: the best a career level has earned ("LevelStars<level>"), filled
/// ("icon:star") for each star and outlined for the rest, hidden while the tile's `lock` shows.
/// Main thread; scene data sets its fields.
class LevelTileStars : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LevelTileStars";
    std::string_view TypeName() const override { return kTypeName; }

    int level = 0;
    /// The tile's lock overlay.
    engine::Handle<engine::GameObject> lock;
    /// Three pictures, left to right.
    std::vector<engine::Handle<engine::Image>> stars;

    void Update() override;
    static void Bind(engine::BindingRegistry& registry);

private:
    std::string m_key;
    int m_keyLevel = -1;
};

}  // namespace game
