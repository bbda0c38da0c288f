#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Image.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// A single promotion picture: when its scene starts it downloads the picture at `pictureUrl` (the
/// publisher's server + "img_cp/256-android2.png", a build setting) and shows it in `CPIcon`, the
/// whole image with its pivot at the centre. A failed download (or a picture that does not decode)
/// writes one error line with the reason and leaves `CPIcon` as it was; nothing retries. The download
/// routine belongs to this component: deactivating its object drops it. Main thread.
class CrossPromotionReloaded : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CrossPromotionReloaded";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<engine::Image> CPIcon;
    std::string pictureUrl;

protected:
    void Start() override;

private:
    engine::Routine Download(std::string url);
};

}  // namespace game
