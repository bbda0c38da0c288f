/*
 * Publishes a truck's attachment references by name and has no run-time logic of its own. Scene
 * data looks fields up by these strings, so spellings such as "PointLIne" and "ArrowsDric" must
 * stay unchanged.
 */
#include "game/core/PlayerMngr.h"

#include "engine/bindings/Bindings.h"
#include "kits/nav/PathLine.h"

namespace game {

void PlayerMngr::Bind(engine::BindingRegistry& r) {
    using P = PlayerMngr;
    r.Type<P>()
        .Field("wood", &P::wood)
        .Field("rocks", &P::rocks)
        .Field("barrels", &P::barrels)
        .Field("haystacks", &P::haystacks)
        .Field("pipes", &P::pipes)
        .Field("cows", &P::cows)
        .Field("PointLIne", &P::PointLIne)
        .Field("HeadLightRight", &P::HeadLightRight)
        .Field("HeadLightLeft", &P::HeadLightLeft)
        .Field("ArrowsDric", &P::ArrowsDric);
}

}  // namespace game
